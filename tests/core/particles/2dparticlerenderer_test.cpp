// The 2D particle renderer through the recording back end: quads, colours, blend modes,
// the shared arrays, animated frames; and effects that load their textures through it.

#include "core/particles/2dparticlerenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/render/animatedtexture.h"
#include "core/render/recording_handler.h"
#include "core/render/texture.h"
#include "support/image_files.h"

namespace {

using Record = std::array<float, T2dParticleRenderer::kPrototypeSize>;

// What every particle starts with: position (0, 0), up (0, -1), scale 1, opaque white,
// frame 0.
const Record kPrototype = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};

// A particle with the starting values at (x, y).
Record At(float x, float y) {
    Record r = kPrototype;
    r[T2dParticleRenderer::kPosition] = x;
    r[T2dParticleRenderer::kPosition + 1] = y;
    return r;
}

// One corner of a drawn quad.
struct Corner {
    float x, y, u, v;
    // Exact comparison works because the expected values are halves, whole numbers and multiples
    // of 1/128, which a float holds without rounding.
    bool operator==(const Corner&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Corner& c) {
    return o << "(" << c.x << ", " << c.y << " uv " << c.u << ", " << c.v << ")";
}

// The corners of quad i (top left, top right, bottom left, bottom right of the texture)
// of an indexed or unindexed draw.
std::array<Corner, 4> QuadOf(const TRecordedDraw& d, size_t i) {
    // Four vertices a quad when indices share them, six without. The six are corners 0, 1, 2 and
    // 1, 3, 2, so the bottom right corner, number 3, sits at place 4.
    static const int kIndexed[4] = {0, 1, 2, 3}, kUnindexed[4] = {0, 1, 2, 4};
    const bool indexed = !d.indices.empty();
    std::array<Corner, 4> out;
    for (int k = 0; k < 4; ++k) {
        const TTransformedLitVert& v = d.verts.at(indexed ? 4 * i + kIndexed[k] : 6 * i + kUnindexed[k]);
        out[k] = Corner{v.pos.x, v.pos.y, v.uv.x, v.uv.y};
    }
    return out;
}

struct ParticleRenderTest : RecordingAssetTest {
    void SetUp() override {
        RecordingAssetTest::SetUp();
        Put("p32x16.png", kxtest::EncodePng(kxtest::RgbaPng(32, 16, 255, 255, 255, 255)));
        Put("anim/sheet.png", kxtest::EncodePng(kxtest::RgbaPng(80, 20, 1, 2, 3, 255)));
        Put("anim/walk.xml",
            "<sequence><img w=\"80\" h=\"20\" name=\"sheet.png\"/><framelist>"
            "<frame x=\"0\" y=\"0\" w=\"40\" h=\"20\"/><frame x=\"40\" y=\"0\" w=\"40\" h=\"20\"/>"
            "</framelist></sequence>");
    }

    // Draws the records in a 2D block (pool size count, 0: as many as the records) and
    // returns the draws it made.
    std::vector<TRecordedDraw> DrawRecords(T2dParticleRenderer& renderer, std::vector<Record> records,
                                           TVec3 offset = TVec3(0, 0, 0), float alpha = 1, int count = 0) {
        // The records back to back, as a pool holds them.
        std::vector<float> block;
        for (const Record& r : records) block.insert(block.end(), r.begin(), r.end());
        const int stride = records.empty() ? 0 : int(records[0].size());
        draws.clear();
        In2d([&] {
            // A negative count is not zero and goes through unchanged, which the test of an empty
            // pool relies on.
            renderer.Draw(offset, alpha, block.data(), int(records.size()), stride,
                          count ? count : int(records.size()));
        });
        return draws;
    }
    // Reports a wrong number of draws as a failure and hands back an empty draw when there was
    // none, so that the caller does not index an empty list.
    TRecordedDraw DrawOne(T2dParticleRenderer& renderer, const Record& record, TVec3 offset = TVec3(0, 0, 0),
                          float alpha = 1) {
        std::vector<TRecordedDraw> d = DrawRecords(renderer, {record}, offset, alpha);
        EXPECT_EQ(d.size(), 1u);
        return d.empty() ? TRecordedDraw{} : d[0];
    }
};

TEST_F(ParticleRenderTest, StartsWithItsMembersAndNoTexture) {
    T2dParticleRenderer renderer;
    EXPECT_EQ(kxtest::Std(renderer.GetLuaInitString()),
              "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
              "pFrame = Allocate(1);\n");
    // 2 + 2 + 1 + 4 + 1 floats. The check is fatal because the comparison below reads that many
    // values from a bare pointer.
    ASSERT_EQ(renderer.GetPrototypeParticleSize(), 10);
    const float* p = renderer.GetPrototypeParticle();
    EXPECT_TRUE(std::equal(kPrototype.begin(), kPrototype.end(), p));
    EXPECT_EQ(renderer.GetBlendMode(), 0u);
    EXPECT_FALSE(renderer.UsesUnindexedVerts());

    // Untextured, a particle of scale 1 is one pixel, shifted by half a pixel.
    TRecordedDraw d = DrawOne(renderer, At(100, 50));
    EXPECT_EQ(d.texture, nullptr);
    EXPECT_EQ(d.type, TRenderer::kDrawTriangles);
    EXPECT_EQ(d.indices, (std::vector<unsigned short>{0, 1, 2, 1, 3, 2}));
    // The size is 1 x 1, so the left edge is 100 - 0.5 - 0.5 = 99: half the width and the
    // half-pixel shift. The right edge is 100 + 0.5 - 0.5 = 100.
    EXPECT_EQ(QuadOf(d, 0), (std::array<Corner, 4>{Corner{99, 49, 0, 0}, Corner{100, 49, 1, 0},
                                                   Corner{99, 50, 0, 1}, Corner{100, 50, 1, 1}}));
}

TEST_F(ParticleRenderTest, QuadsFollowPositionOffsetScaleAndUpDirection) {
    T2dParticleRenderer renderer;
    std::shared_ptr<TTexture> texture = TTexture::Get("p32x16.png");
    ASSERT_NE(texture, nullptr) << dbg.Joined();
    renderer.SetTexture(texture);
    // The scale is the picture's size in pixels, not that of the larger memory surface.
    EXPECT_EQ(renderer.GetScale().x, 32);
    EXPECT_EQ(renderer.GetScale().y, 16);
    renderer.SetTexture(nullptr);  // no texture keeps the size
    EXPECT_EQ(renderer.GetScale().x, 32);
    renderer.SetTexture(texture);

    // The memory surface of a 32 x 16 picture is 32 x 32: the corners span its upper half.
    Record turned = At(100, 50);
    turned[T2dParticleRenderer::kUp] = 1;
    turned[T2dParticleRenderer::kUp + 1] = 0;
    Record doubled = At(100, 50);
    doubled[T2dParticleRenderer::kScale] = 2;
    struct Case {
        const char* name;
        Record record;
        TVec3 offset;
        std::array<Corner, 4> corners;
    };
    // With 32 x 16 pixels the half sizes are 16 and 8: left 100 - 16 - 0.5 = 83.5, top 50 - 8 -
    // 0.5 = 41.5. The v coordinate ends at 16 / 32 = 0.5. In the turned case the picture's top
    // left corner lies half a height to the right, 100 + 8 - 0.5 = 107.5, and half a width up, 50
    // - 16 - 0.5 = 33.5.
    const Case cases[] = {
        {"prototype", At(100, 50), TVec3(0, 0, 0),
         {Corner{83.5f, 41.5f, 0, 0}, {115.5f, 41.5f, 1, 0}, {83.5f, 57.5f, 0, 0.5f}, {115.5f, 57.5f, 1, 0.5f}}},
        {"offset", At(100, 50), TVec3(10, -20, 0),
         {Corner{93.5f, 21.5f, 0, 0}, {125.5f, 21.5f, 1, 0}, {93.5f, 37.5f, 0, 0.5f}, {125.5f, 37.5f, 1, 0.5f}}},
        {"scale 2", doubled, TVec3(0, 0, 0),
         {Corner{67.5f, 33.5f, 0, 0}, {131.5f, 33.5f, 1, 0}, {67.5f, 65.5f, 0, 0.5f}, {131.5f, 65.5f, 1, 0.5f}}},
        // Up to the right: a quarter turn clockwise; the picture's top edge is on the right.
        {"up (1, 0)", turned, TVec3(0, 0, 0),
         {Corner{107.5f, 33.5f, 0, 0}, {107.5f, 65.5f, 1, 0}, {91.5f, 33.5f, 0, 0.5f}, {91.5f, 65.5f, 1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordedDraw d = DrawOne(renderer, c.record, c.offset);
        EXPECT_EQ(d.texture, texture.get());
        EXPECT_EQ(QuadOf(d, 0), c.corners);
    }
    TRecordedDraw d = DrawOne(renderer, At(0, 0), TVec3(0, 0, 0.25f));
    for (const TTransformedLitVert& v : d.verts) {
        EXPECT_EQ(v.pos.z, 0.25f);
        EXPECT_EQ(v.rhw, 0.5f);
        EXPECT_EQ(v.specular.argb, 0xFFFFFFFFu);
    }
}

TEST_F(ParticleRenderTest, ColoursAndAlphaAreClampedBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::array<float, 4> color;
        float alpha;
        uint32_t argb;
    };
    // A colour is given as red, green, blue, alpha and packed as alpha, red, green, blue. So {2,
    // -1, 0.5, 1} becomes FF, then FF, 00 and 7F, since 0.5 x 255 = 127.5 loses its fraction. NaN
    // has to be caught before the conversion, because turning it into an integer is undefined in
    // C++.
    const Case cases[] = {
        {{1, 1, 1, 1}, 0.5f, 0x7FFFFFFF},        // 255 x 0.5 truncated
        {{2, -1, 0.5f, 1}, 1, 0xFFFF007F},       // components above 1 stay 255
        {{1, 0, 0, 3}, 1, 0xFFFF0000},           // alpha above 1 too
        {{0, 1, 0, 1}, 3, 0xFF00FF00},           // a draw alpha above 1 keeps the byte
        {{0, 0, 1, 1}, -1, 0x000000FF},          // a negative one gives 0
        {{0, 0, 1, 1}, nan, 0x000000FF},         // so does NaN
        {{nan, 0, 0, nan}, 1, 0x00000000},
    };
    T2dParticleRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color[0] << " " << c.color[3] << " alpha " << c.alpha);
        Record r = At(10, 10);
        std::copy(c.color.begin(), c.color.end(), r.begin() + T2dParticleRenderer::kColor);
        TRecordedDraw d = DrawOne(renderer, r, TVec3(0, 0, 0), c.alpha);
        ASSERT_EQ(d.verts.size(), 4u);
        for (const TTransformedLitVert& v : d.verts) EXPECT_EQ(v.diffuse.argb, c.argb);
    }
}

TEST_F(ParticleRenderTest, BlendModeOptionIsClampedAndResetAfterDrawing) {
    struct Case {
        float value;
        unsigned mode;
    };
    // Fractions are cut off, so 2.9 is mode 2. The negative value and NaN give 0, and so does 9,
    // which is also reported in the log.
    const Case cases[] = {{-3, 0}, {2.9f, 2}, {4, 4}, {1, 1}, {9, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    T2dParticleRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const float values[4] = {c.value, 0, 0, 0};
        renderer.SetRendererOption("blendmode", values);
        EXPECT_EQ(renderer.GetBlendMode(), c.mode);
        Record one = At(1, 1);
        draws.clear();
        In2d([&] {
            renderer.Draw(TVec3(0, 0, 0), 1, one.data(), 1, int(one.size()), 1);
            // A second draw within the same 2D block shows which blend mode the renderer left
            // behind. The contents of the vertices do not matter, as only the mode is checked.
            TTransformedLitVert after[3];
            TVertexSet set(after, 3);
            r->DrawVertices(TRenderer::kDrawTriangles, set);
        });
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].blend, int(c.mode));
        EXPECT_EQ(draws[1].blend, TRenderer::kBlendNormal);
    }
    EXPECT_TRUE(dbg.Contains("unknown blend mode 9"));
    // 3 lies between the accepted modes 2 and 4, so a mode that stays 0 shows that the option's
    // name was checked.
    const float other[4] = {3, 0, 0, 0};
    renderer.SetRendererOption("texturemode", other);  // unknown names change nothing
    EXPECT_EQ(renderer.GetBlendMode(), 0u);
}

TEST_F(ParticleRenderTest, SharedArraysGrowToTwiceTheNeedAndNeverShrink) {
    {
        T2dParticleRenderer first;
        // Creating a renderer allocates no arrays; the first draw does.
        EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 0u);
        EXPECT_TRUE(DrawRecords(first, {At(1, 1)}, TVec3(), 1, 10).size() == 1);
        EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 80u);  // 10 particles x 4 x 2
        {
            // second lives in a block of its own: after it is gone the arrays have to remain,
            // since first still draws from them.
            T2dParticleRenderer second;
            DrawRecords(second, {At(1, 1)}, TVec3(), 1, 30);
            EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 240u);
            const unsigned short* indices = T2dParticleRenderer::GetIndices();
            // 240 vertices make 60 quads, so 59 is the last; its indices are 236, 237, 238, 237,
            // 239, 238.
            for (unsigned q : {0u, 1u, 59u})
                EXPECT_EQ(std::vector<unsigned short>(indices + 6 * q, indices + 6 * q + 6),
                          (std::vector<unsigned short>{static_cast<unsigned short>(4 * q),
                                                       static_cast<unsigned short>(4 * q + 1),
                                                       static_cast<unsigned short>(4 * q + 2),
                                                       static_cast<unsigned short>(4 * q + 1),
                                                       static_cast<unsigned short>(4 * q + 3),
                                                       static_cast<unsigned short>(4 * q + 2)}));
        }
        const TTransformedLitVert* array = T2dParticleRenderer::GetVertBuffer();
        // A pool of 10 needs 80 with the doubling, which the 240 cover, so neither the size nor
        // the address may change.
        DrawRecords(first, {At(1, 1)}, TVec3(), 1, 10);
        EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 240u);
        EXPECT_EQ(T2dParticleRenderer::GetVertBuffer(), array);
        // More records than the pool size it comes with is still drawn within the arrays.
        std::vector<Record> many(300, At(2, 2));
        std::vector<TRecordedDraw> d = DrawRecords(first, many, TVec3(), 1, 10);
        ASSERT_EQ(d.size(), 1u);
        // The need is taken from the 300 records, not the pool of 10: 300 x 4 = 1200, doubled to
        // 2400.
        EXPECT_EQ(d[0].verts.size(), 1200u);
        EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 2400u);
    }
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 0u);  // freed with the last renderer
    EXPECT_EQ(T2dParticleRenderer::GetVertBuffer(), nullptr);
}

TEST_F(ParticleRenderTest, EffectsBeyondSixteenBitIndicesAreDrawnInSeveralCalls) {
    T2dParticleRenderer renderer;
    // A 16-bit index reaches 65536 vertices, so a larger effect has to be split; the 100 extra
    // quads make a second draw of 400 vertices and 600 indices.
    const size_t n = T2dParticleRenderer::kQuadsPerCall + 100;
    std::vector<Record> records;
    for (size_t i = 0; i < n; ++i) records.push_back(At(float(i % 700), float(i / 700)));
    std::vector<TRecordedDraw> d = DrawRecords(renderer, records);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].verts.size(), 4u * T2dParticleRenderer::kQuadsPerCall);
    EXPECT_EQ(d[1].verts.size(), 400u);
    EXPECT_EQ(d[1].indices.size(), 600u);
    for (const TRecordedDraw& draw : d)
        for (unsigned short i : draw.indices) ASSERT_LT(i, draw.verts.size());
    // The last particle is where it belongs.
    const Record& last = records.back();
    // Quad 99 of the second draw is the last of the 100. Untextured it is one pixel wide, so its
    // left edge is x - 0.5 - 0.5.
    EXPECT_EQ(QuadOf(d[1], 99)[0].x, last[0] - 1);
    EXPECT_EQ(QuadOf(d[1], 99)[0].y, last[1] - 1);
}

TEST_F(ParticleRenderTest, UnindexedFormDrawsTheSameCorners) {
    std::shared_ptr<TTexture> texture = TTexture::Get("p32x16.png");
    ASSERT_NE(texture, nullptr);
    std::vector<Record> records = {At(100, 50), At(200, 60)};
    records[1][T2dParticleRenderer::kUp] = 1;
    records[1][T2dParticleRenderer::kUp + 1] = 0;

    T2dParticleRenderer indexed;
    indexed.SetTexture(texture);
    std::vector<TRecordedDraw> a = DrawRecords(indexed, records);
    // Changed between the two constructions, so that one test holds a renderer of each form.
    TPlatform::SetConfig("brokenindexedverts", "1");
    T2dParticleRenderer unindexed;
    unindexed.SetTexture(texture);
    EXPECT_TRUE(unindexed.UsesUnindexedVerts());
    std::vector<TRecordedDraw> b = DrawRecords(unindexed, records);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].verts.size(), 12u);
    EXPECT_TRUE(b[0].indices.empty());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(QuadOf(a[0], i), QuadOf(b[0], i));
    // The second triangle repeats the right-top and left-bottom corners.
    EXPECT_EQ(b[0].verts[3].pos.x, b[0].verts[1].pos.x);
    EXPECT_EQ(b[0].verts[5].pos.y, b[0].verts[2].pos.y);
    // Both share one array: drawing the indexed one again gives its corners back.
    std::vector<TRecordedDraw> again = DrawRecords(indexed, records);
    EXPECT_EQ(QuadOf(again[0], 1), QuadOf(a[0], 1));
}

TEST_F(ParticleRenderTest, AnimatedTexturesTakeEachParticlesFrame) {
    std::shared_ptr<TAnimatedTexture> walk = TAnimatedTexture::Get("anim/walk.xml");
    ASSERT_NE(walk, nullptr) << dbg.Joined();
    T2dParticleRenderer animated;
    animated.SetTexture(walk);
    EXPECT_EQ(animated.GetScale().x, 40);  // the current frame's size
    EXPECT_EQ(animated.GetScale().y, 20);

    std::vector<Record> records = {At(50, 50), At(50, 50), At(50, 50)};
    records[1][T2dParticleRenderer::kFrame] = 1.7f;  // truncated to frame 1
    records[2][T2dParticleRenderer::kFrame] = 5;     // no such frame: an empty rectangle
    std::vector<TRecordedDraw> d = DrawRecords(animated, records);
    ASSERT_EQ(d.size(), 1u);
    // The 80 x 20 sheet sits in a 128 x 128 memory surface.
    const float s = 1.0f / 128;
    // A frame is 40 x 20, so the left edge is 50 - 20 - 0.5 = 29.5 and the top 50 - 10 - 0.5 =
    // 39.5. Frames 0 and 1 differ in their texture coordinates alone: frame 1 starts at 40 / 128.
    EXPECT_EQ(QuadOf(d[0], 0)[0], (Corner{29.5f, 39.5f, 0, 0}));
    EXPECT_EQ(QuadOf(d[0], 0)[3], (Corner{69.5f, 59.5f, 40 * s, 20 * s}));
    EXPECT_EQ(QuadOf(d[0], 1)[0], (Corner{29.5f, 39.5f, 40 * s, 0}));
    EXPECT_EQ(QuadOf(d[0], 1)[3], (Corner{69.5f, 59.5f, 80 * s, 20 * s}));
    // The quad for a frame that does not exist is still drawn in full size, with its far corner at
    // texture coordinate (0, 0).
    EXPECT_EQ(QuadOf(d[0], 2)[3], (Corner{69.5f, 59.5f, 0, 0}));

    // A plain effect drawn next, into the same shared array, has its own corners again.
    T2dParticleRenderer plain;
    std::vector<TRecordedDraw> p = DrawRecords(plain, records);
    ASSERT_EQ(p.size(), 1u);
    for (size_t i = 0; i < records.size(); ++i) {
        // The animated draw left part-sheet coordinates such as 40 / 128 in the array, so the
        // plain renderer has to write its own range of 0 to 1 again.
        EXPECT_EQ(QuadOf(p[0], i)[1].u, 1);
        EXPECT_EQ(QuadOf(p[0], i)[3].v, 1);
    }
}

TEST_F(ParticleRenderTest, NothingIsDrawnForAnEmptyPoolOrList) {
    T2dParticleRenderer renderer;
    // The first call has a record but a negative pool size, the second a pool of 5 but no records.
    // Either is enough to stop before the arrays are allocated.
    EXPECT_TRUE(DrawRecords(renderer, {At(1, 1)}, TVec3(), 1, -1).empty());
    EXPECT_TRUE(DrawRecords(renderer, {}, TVec3(), 1, 5).empty());
    EXPECT_EQ(T2dParticleRenderer::GetVertBufferSize(), 0u);
}

// Effects with their own 2D renderer, loading textures from the effect's folder.
TEST_F(ParticleRenderTest, EffectsLoadTexturesFromTheirFolder) {
    Put("fx/sheet.png", kxtest::EncodePng(kxtest::RgbaPng(80, 20, 1, 2, 3, 255)));
    Put("fx/spark.png", kxtest::EncodePng(kxtest::RgbaPng(8, 4, 255, 255, 255, 255)));
    Put("fx/walk.xml",
        "<sequence><img w=\"80\" h=\"20\" name=\"sheet.png\"/><framelist>"
        "<frame x=\"0\" y=\"0\" w=\"20\" h=\"10\"/></framelist></sequence>");
    // The pool has room for 4 but 2 particles are created, and the draw below has 8 vertices: live
    // particles count, not the pool.
    Put("fx/sparks.lua",
        "SetTexture('spark.png'); SetBlendMode(kBlendAdditiveAlpha); SetNumParticles(4)\n"
        "pPosition:Init(Vec2(10, 20)); CreateParticles(2)");
    Put("fx/walker.lua", "SetTexture('walk.xml')");
    Put("fx/lost.lua", "SetTexture('nothing.png')");

    TLuaParticleSystem sparks;
    // Taken before Init: the particle system brings its own renderer, and the script then sets the
    // texture and blend mode on that same object.
    auto* renderer = dynamic_cast<T2dParticleRenderer*>(sparks.GetRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(sparks.Init("fx/sparks.lua"));
    ASSERT_NE(renderer->GetTexture(), nullptr) << dbg.Joined();
    // The script names spark.png alone; the folder of the script is put in front, and the result
    // is the same object that TTexture::Get returns for the full path.
    EXPECT_EQ(renderer->GetTexture(), TTexture::Get("fx/spark.png"));
    EXPECT_EQ(renderer->GetScale().x, 8);
    EXPECT_EQ(renderer->GetBlendMode(), unsigned(TRenderer::kBlendAdditive));
    draws.clear();
    In2d([&] { sparks.Draw(TVec3(100, 100, 0)); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, renderer->GetTexture().get());
    EXPECT_EQ(draws[0].verts.size(), 8u);
    // Position and offset add up to (110, 120); half of the 8 x 4 picture and the half pixel give
    // 110 - 4 - 0.5 = 105.5 and 120 - 2 - 0.5 = 117.5.
    EXPECT_EQ(QuadOf(draws[0], 0)[0], (Corner{105.5f, 117.5f, 0, 0}));

    TLuaParticleSystem walker;
    ASSERT_TRUE(walker.Init("fx/walker.lua"));
    auto* walking = static_cast<T2dParticleRenderer*>(walker.GetRenderer());
    ASSERT_NE(walking->GetTexture(), nullptr) << dbg.Joined();
    EXPECT_TRUE(walking->GetTexture()->IsKindOf(TAnimatedTexture::ClassId()));
    EXPECT_EQ(walking->GetScale().x, 20);

    TLuaParticleSystem lost;
    // A picture that cannot be loaded does not fail the effect: Init succeeds, the texture stays
    // null and the log names the full path.
    EXPECT_TRUE(lost.Init("fx/lost.lua"));
    EXPECT_EQ(static_cast<T2dParticleRenderer*>(lost.GetRenderer())->GetTexture(), nullptr);
    EXPECT_TRUE(dbg.Contains("cannot load fx/nothing.png"));
}

}  // namespace
