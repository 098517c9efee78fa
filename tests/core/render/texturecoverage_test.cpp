#include "core/render/texturecoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A width x height surface of clear texels with the given ones opaque.
std::vector<TColor32> Surface(unsigned width, unsigned height, std::initializer_list<std::pair<unsigned, unsigned>> set) {
    std::vector<TColor32> px(static_cast<size_t>(width) * height, TColor32(0u));
    for (auto [x, y] : set) px[static_cast<size_t>(y) * width + x] = TColor32(255, 255, 255, 255);
    return px;
}

// A quad over the whole surface of w x h, drawn in place at (x, y).
void Quad(TTransformedLitVert (&q)[4], float x, float y, float w, float h) {
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        q[i].pos = TVec3(xs[i], ys[i], 0.1f);
        q[i].uv = TVec2(us[i], vs[i]);
        q[i].diffuse = TColor32(255, 255, 255, 255);
    }
}

}  // namespace

TEST(TextureCoverageTest, TilesShowWithTheirRingAndTexelsBeyondThePixelsAreClear) {
    const unsigned T = TTextureCoverage::kTile;
    // 3 x 2 tiles; texel (T - 1, 0) marks its own tile and the next one, (2T, T + 3) only its own.
    std::vector<TColor32> px = Surface(3 * T, 2 * T, {{T - 1, 0}, {2 * T + 5, T + 3}});
    TTextureCoverage c(px.data(), 3 * T, 3 * T, 2 * T, 3 * T, 2 * T);
    const bool shows[2][3] = {{true, true, false}, {false, false, true}};
    for (unsigned ty = 0; ty < 2; ++ty)
        for (unsigned tx = 0; tx < 3; ++tx) EXPECT_EQ(c.Shows(tx, ty), shows[ty][tx]) << tx << "," << ty;
    EXPECT_TRUE(c.HasClearTiles());
    EXPECT_FALSE(c.Opaque());

    std::vector<TColor32> solid(4 * 4, TColor32(1, 2, 3, 255));
    EXPECT_TRUE(TTextureCoverage(solid.data(), 4, 4, 4, 4, 4).Opaque());
    // An odd picture's extra column is clear: not opaque.
    EXPECT_FALSE(TTextureCoverage(solid.data(), 4, 3, 4, 4, 4).Opaque());
}

TEST(TextureCoverageTest, OnlyUprightParallelogramsOfOneColourAreCut) {
    const unsigned T = TTextureCoverage::kTile;
    std::vector<TColor32> px = Surface(2 * T, 2 * T, {{1, 1}});
    TTextureCoverage c(px.data(), 2 * T, 2 * T, 2 * T, 2 * T, 2 * T);
    TTransformedLitVert q[4];
    std::vector<TTransformedLitVert> parts;
    Quad(q, 10, 20, 2 * T, 2 * T);
    ASSERT_TRUE(c.ShowingParts(q, &parts));
    // One tile shows: one rectangle over the top-left quarter, its corner the quad's own.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].pos.x, 10.0f);
    EXPECT_EQ(parts[0].pos.y, 20.0f);
    EXPECT_FLOAT_EQ(parts[2].pos.x, 10.0f + T);
    EXPECT_FLOAT_EQ(parts[2].uv.y, 0.5f);

    struct Case {
        const char* name;
        void (*spoil)(TTransformedLitVert (&)[4]);
    };
    const Case refused[] = {
        {"not a parallelogram", [](TTransformedLitVert (&v)[4]) { v[2].pos.x += 5; }},
        {"two colours", [](TTransformedLitVert (&v)[4]) { v[3].diffuse = TColor32(255, 0, 0, 255); }},
        {"wrapped coordinates", [](TTransformedLitVert (&v)[4]) { v[1].uv.x = v[2].uv.x = 2; }},
        {"coordinates not upright", [](TTransformedLitVert (&v)[4]) { v[1].uv = TVec2(1, 0.5f); }},
    };
    for (const Case& r : refused) {
        Quad(q, 10, 20, 2 * T, 2 * T);
        r.spoil(q);
        parts.clear();
        EXPECT_FALSE(c.ShowingParts(q, &parts)) << r.name;
        EXPECT_TRUE(parts.empty()) << r.name;
    }
}
