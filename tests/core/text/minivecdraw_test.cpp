#include "core/text/minivecdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/text/mvecfont.h"
#include "core/text/roundhalf.h"
#include "support/mvec_builder.h"
#include "support/test_support.h"

using kxtest::BuildMvec;
using kxtest::GlyphProgram;

namespace {

// Pixels in memory, cleared to transparent black.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0) {}
    TKxPixelTarget Target() { return {px.data(), w, h, w * 4, nullptr}; }
    uint8_t* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    int Alpha(int x, int y) { return At(x, y)[3]; }
    int Red(int x, int y) { return At(x, y)[2]; }
    // Pixels with any colour or alpha.
    int InkCount() {
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2] | px[i + 3]) != 0;
        return n;
    }
};

// A one-glyph font: code 'A' with the given program.
std::unique_ptr<TMvecFont> OneGlyph(const std::vector<uint8_t>& program) {
    return std::make_unique<TMvecFont>(BuildMvec({{'A', 0, 8, -8, 0, 8, program}}));
}

// Collects what reaches the line output.
struct Lines {
    std::vector<TKxLineVertex> v;
    TKxMiniVecDraw::TLineOutput Output() {
        return [this](const TKxLineVertex* p, unsigned n) { v.insert(v.end(), p, p + n); };
    }
};

}  // namespace

// A 2 x 2 pixel square (8 x 8 quarter pixels, one font unit a quarter pixel) drawn at each
// sub-pixel phase: each pixel gets the area it has inside the square, in sixteenths rounded
// (halves up), split between the pixels by quarter columns; the pixel grid lies half a
// quarter row below the glyph's quarter rows, so the three pixel rows hold 3.5, 4 and 0.5
// quarter rows of it.
TEST(MiniVecDraw, SquareCoverageAtTheFourPhases) {
    auto font = OneGlyph(GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    TKxMiniVecDraw draw;
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    draw.SetCopy(true);
    const double rowQuarters[3] = {3.5, 4, 0.5};
    for (int phase = 0; phase < 4; ++phase) {
        Canvas c(16, 16);
        draw.Start(4 + phase / 4.0f, 10, c.Target());
        draw.Draw(*font, 0, 0, 0);
        draw.Stop();
        const int colQuarters[4] = {4 - phase, 4, phase, 0};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                int covered = int(rowQuarters[row] * colQuarters[col] + 0.5);
                int expected = covered ? (255 * 16 * covered) >> 8 : 0;
                EXPECT_EQ(c.Alpha(4 + col, 8 + row), expected)
                    << "phase " << phase << " pixel " << col << "," << row;
            }
        EXPECT_EQ(c.InkCount(), phase ? 9 : 6) << phase;
    }
    EXPECT_EQ(draw.GetCacheEntryCount(), 4u);
}

TEST(MiniVecDraw, QuarterCoveredPixelAlpha) {
    // One quarter column of one quarter row (half a quarter row up, where the pixel grid
    // lies): 1/16 of the pixel, alpha A x 16 / 256.
    auto font = OneGlyph(GlyphProgram().Box(0, -0.5f, 1, 0.5f).End().Bytes());
    for (float a : {1.0f, 0.5f}) {
        TKxMiniVecDraw draw;
        draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 0, 0, a));
        draw.SetCopy(true);
        Canvas c(4, 4);
        draw.Start(1, 2, c.Target());
        draw.Draw(*font, 0, 0, 0);
        draw.Stop();
        int A = TColor32(TColor(1, 0, 0, a)).Alpha();
        EXPECT_EQ(c.Alpha(1, 2), (A * 16) >> 8) << a;
        EXPECT_EQ(c.InkCount(), 1);
    }
}

TEST(MiniVecDraw, CachedGlyphReplaysInTheNewColour) {
    auto font = OneGlyph(GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    TKxMiniVecDraw draw;
    Lines lines;
    draw.SetLineOutput(lines.Output());
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 0, 0, 1));
    draw.Start(0, 0);
    draw.Draw(*font, 0, 0, 0);
    draw.Flush();
    auto red = lines.v;
    lines.v.clear();
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(0, 0, 1, 1));
    draw.Draw(*font, 0, 0, 0);
    draw.Stop();
    EXPECT_EQ(draw.GetRasterisedCount(), 1u);
    ASSERT_EQ(lines.v.size(), red.size());
    ASSERT_FALSE(red.empty());
    for (size_t i = 0; i < red.size(); ++i) {
        EXPECT_EQ(lines.v[i].x, red[i].x);
        EXPECT_EQ(lines.v[i].y, red[i].y);
        EXPECT_EQ(red[i].color.Red(), 255);
        EXPECT_EQ(lines.v[i].color.Blue(), 255);
        EXPECT_EQ(lines.v[i].color.Red(), 0);
    }
    // Another pen position with the same phases replays too, moved by whole pixels.
    lines.v.clear();
    draw.Start(0, 0);
    draw.Draw(*font, 0, 8, 4);
    draw.Stop();
    EXPECT_EQ(draw.GetRasterisedCount(), 1u);
    ASSERT_EQ(lines.v.size(), red.size());
    EXPECT_EQ(lines.v[0].x, red[0].x + 2);
    EXPECT_EQ(lines.v[0].y, red[0].y + 1);
}

TEST(MiniVecDraw, EmptyProgramAndSingleTable) {
    TKxMiniVecDraw draw;
    Lines lines;
    draw.SetLineOutput(lines.Output());
    const unsigned char space[] = {0x08};
    draw.Start(0, 0);
    draw.DrawProgram(space, 1, 0, 0);
    draw.DrawProgram(space, 1, 0, 0);
    draw.Stop();
    EXPECT_TRUE(lines.v.empty());
    EXPECT_EQ(draw.GetCacheEntryCount(), 1u);
    EXPECT_EQ(draw.GetRasterisedCount(), 1u);

    // Without outlines a single-coloured glyph only uses the text colour's table.
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(0, 1, 0, 1));
    draw.SetColor(TKxMiniVecDraw::kOutlineSlot0, TColor(1, 0, 0, 1));
    auto box = GlyphProgram().Box(0, -8, 8, 0).End().Bytes();
    draw.Start(0, 0);
    draw.DrawProgram(box.data(), box.size(), 0, 0);
    draw.Stop();
    ASSERT_FALSE(lines.v.empty());
    for (const auto& v : lines.v) EXPECT_EQ(v.color.Red(), 0);

    // An outline puts its own colour round the glyph, under it.
    lines.v.clear();
    draw.SetOutlineWidth(0, 1.0f);
    draw.Start(0, 0);
    draw.DrawProgram(box.data(), box.size(), 0, 0);
    draw.Stop();
    int outlineSpans = 0;
    for (const auto& v : lines.v) outlineSpans += v.color.Red() == 255;
    EXPECT_GT(outlineSpans, 0);
}

TEST(MiniVecDraw, PixelTargetBlending) {
    struct Case {
        const char* what;
        bool copy, accumulate;
        uint8_t before[4];  // blue, green, red, alpha
        uint8_t after[4];
    };
    // Source: full coverage of red at alpha 0.5 (127 after truncation).
    const Case cases[] = {
        {"blend", false, false, {200, 0, 0, 255}, {100, 0, 127, 255}},
        {"copy", true, false, {200, 0, 0, 255}, {0, 0, 255, 127}},
        {"accumulate", false, true, {200, 0, 0, 128}, {100, 0, 127, 255}},
        {"accumulate onto nothing", false, true, {0, 0, 0, 0}, {0, 0, 255, 127}},
    };
    auto font = OneGlyph(GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    for (const auto& c : cases) {
        TKxMiniVecDraw draw;
        draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 0, 0, 0.5f));
        draw.SetCopy(c.copy);
        draw.SetAccumulate(c.accumulate);
        Canvas canvas(4, 4);
        std::memcpy(canvas.At(1, 2), c.before, 4);
        draw.Start(1, 3, canvas.Target());
        draw.Draw(*font, 0, 0, 0);  // covers pixel (1, 2) fully
        draw.Stop();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(canvas.At(1, 2)[k], c.after[k]) << c.what << " " << k;
    }
}

TEST(MiniVecDraw, SpansReachTheLastColumnAndAreCutAtTheEdges) {
    auto font = OneGlyph(GlyphProgram().Box(-40, -8, 40, 0).End().Bytes());
    TKxMiniVecDraw draw;
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    Canvas c(6, 3);
    bool released = false;
    auto target = c.Target();
    target.release = [&] { released = true; };
    draw.Start(3, 2, target);
    draw.Draw(*font, 0, 0, 0);
    draw.Stop();
    EXPECT_TRUE(released);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.Red(x, 1), 255) << x;
    // A target that could not be locked discards what is drawn.
    TKxPixelTarget none;
    draw.Start(0, 0, none);
    draw.Draw(*font, 0, 0, 0);
    draw.Stop();
}

TEST(MiniVecDraw, CacheIsKeyedByFontNotAddress) {
    TKxMiniVecDraw draw;
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    std::vector<int> ink;
    for (float size : {8.0f, 16.0f}) {
        // Fonts made and destroyed in turn may share an address; each draws its own shape.
        auto font = OneGlyph(GlyphProgram().Box(0, -size, size, 0).End().Bytes());
        Canvas c(16, 16);
        draw.Start(0, 8, c.Target());
        draw.Draw(*font, 0, 0, 0);
        draw.Stop();
        ink.push_back(c.InkCount());
    }
    EXPECT_EQ(draw.GetRasterisedCount(), 2u);
    EXPECT_NE(ink[0], ink[1]);
}

TEST(MiniVecDraw, CacheIsBounded) {
    auto font = OneGlyph(GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    TKxMiniVecDraw draw;
    draw.SetLineOutput([](const TKxLineVertex*, unsigned) {});  // not the renderer
    draw.Start(0, 0);
    // An animated scale makes a new entry on every frame.
    for (size_t i = 0; i < TKxMiniVecDraw::kMaxCacheEntries + 100; ++i) {
        float s = 1.0f + float(i) * 1e-4f;
        draw.SetScale(s, s);
        draw.Draw(*font, 0, 0, 0);
    }
    draw.Stop();
    EXPECT_EQ(draw.GetCacheEntryCount(), TKxMiniVecDraw::kMaxCacheEntries);
    // The most recent entries stay.
    uint64_t before = draw.GetRasterisedCount();
    draw.Start(0, 0);
    draw.Draw(*font, 0, 0, 0);
    EXPECT_EQ(draw.GetRasterisedCount(), before);
    draw.Stop();
}

TEST(MiniVecDraw, RotatedAndHugeGlyphsStayInBounds) {
    // A tall, thin glyph turned a quarter: its rows come from x, far beyond the row grid
    // that the vertical scale asks for.
    auto wide = GlyphProgram().Box(-250, -100, 250, 0).End().Bytes();
    TKxMiniVecDraw draw;
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    Canvas c(64, 600);
    draw.SetScale(4, 0.04f);
    draw.SetRotation(0, 1);
    draw.Start(32, 300, c.Target());
    draw.DrawProgram(wide.data(), wide.size(), 0, 0);
    draw.Stop();
    // 500 units x 4 quarter pixels: 500 pixel rows, one pixel wide (the first and last
    // partly covered, as the sample rows fall a quarter pixel down).
    int full = 0, inked = 0;
    for (int y = 0; y < 600; ++y) {
        full += c.Red(32, y) == 255;
        inked += c.Red(32, y) != 0;
    }
    EXPECT_EQ(full, 499);
    EXPECT_EQ(inked, 501);

    // A scale beyond any grid drops edges with a debug line instead of writing anywhere.
    kxtest::DbgCapture log;
    draw.SetRotation(1, 0);
    for (float s : {1e6f, 1e30f, -1e30f}) {
        draw.SetScale(s, s);
        draw.Start(0, 0, c.Target());
        draw.DrawProgram(wide.data(), wide.size(), 0, 0);
        draw.Stop();
    }
    EXPECT_TRUE(log.Contains("too large"));
}

TEST(MiniVecDraw, ProgramsEndingEarlyOrMalformed) {
    auto box = GlyphProgram().Box(0, -8, 8, 0).Bytes();  // no end byte
    struct Case {
        const char* what;
        std::vector<uint8_t> program;
        bool ink;
    };
    std::vector<Case> cases = {
        {"no end byte: what is there is drawn", box, true},
        {"cut inside the closing edge", std::vector<uint8_t>(box.begin(), box.end() - 3), false},
        {"move cut short", {0x04, 0x00}, false},
        {"fill without operand", {0x02}, false},
        {"colour cut short", {0x07, 0x10}, false},
        {"unknown opcode ends the glyph", {0x04, 0, 0, 0, 0, 0x00, 0x05, 0, 4, 0, 4}, false},
    };
    // Many shapes: more than the four ids of a plain glyph.
    GlyphProgram shapes;
    for (int i = 0; i < 300; ++i) shapes.NewShape().Box(float(i % 8), -8, float(i % 8) + 1, 0);
    cases.push_back({"hundreds of shapes", shapes.End().Bytes(), true});

    for (const auto& c : cases) {
        // Each program sits at the very end of its font image, so reading on would be
        // caught by the address sanitizer.
        auto image = BuildMvec({{'A', 0, 8, -8, 0, 8, c.program}});
        TMvecFont font(image);
        TKxMiniVecDraw draw;
        draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
        Canvas canvas(8, 8);
        draw.Start(2, 4, canvas.Target());
        draw.Draw(font, 0, 0, 0);
        draw.Stop();
        EXPECT_EQ(canvas.InkCount() > 0, c.ink) << c.what;
    }
}

TEST(MiniVecDraw, CalibrationPatternAndMeasurement) {
    TKxMiniVecDraw draw;
    Lines lines;
    draw.SetLineOutput(lines.Output());
    draw.SetColor(0, TColor(1, 1, 1, 1));
    draw.Start(0, 0);
    draw.DrawCalibrationPattern();
    draw.Stop();
    // 128 pairs of one-pixel lines, pair i at pixels (1 + 4i, 1) and (2 + 4i, 2), each with
    // its trial offsets (start, end from -1 in quarters; row from 0).
    ASSERT_EQ(lines.v.size(), 128u * 4);
    const TKxLineVertex* pair37 = &lines.v[37 * 4];
    EXPECT_FLOAT_EQ(pair37[0].x, 1 + 4 * 37 + 0.0f - 1.0f);   // (37 % 32) / 8 = 0
    EXPECT_FLOAT_EQ(pair37[1].x, 2 + 4 * 37 + 1.25f - 1.0f);  // 37 % 8 = 5
    EXPECT_FLOAT_EQ(pair37[0].y, 1 + 0.25f);                  // 37 / 32 = 1
    EXPECT_FLOAT_EQ(pair37[2].x, 2 + 4 * 37 - 1.0f);

    // Read-back: 512 x 4 pixels. Light the wanted pixels of some pairs.
    std::vector<uint8_t> px(512 * 4 * 4, 0);
    auto light = [&](int x, int y, uint8_t v) { px[(size_t(y) * 512 + x) * 4 + 2] = v; };
    auto lightPair = [&](int i, uint8_t v) {
        light(1 + 4 * i, 1, v);
        light(2 + 4 * i, 2, v);
    };
    lightPair(10, 200);
    lightPair(70, 200);   // tie with 10
    lightPair(90, 100);   // lower score
    lightPair(100, 255);  // highest, but a third pixel lit spoils it
    light(100 * 4, 1, 255);
    auto last = TKxMiniVecDraw::MeasureCalibration(px.data(), 512 * 4, false);
    auto first = TKxMiniVecDraw::MeasureCalibration(px.data(), 512 * 4, true);
    ASSERT_TRUE(last.found);
    EXPECT_EQ(last.emptyCount, 128 - 4);
    // Pair 70: start ((70 % 32) / 8) = 0 -> -1.0, end 70 % 8 = 6 -> 0.5, row 70 / 32 = 2.
    EXPECT_FLOAT_EQ(last.startOffset, -1.0f);
    EXPECT_FLOAT_EQ(last.endOffset, 0.5f);
    EXPECT_FLOAT_EQ(last.rowOffset, 0.5f);
    // Pair 10: start 1 -> -0.75, end 2 -> -0.5, row 0.
    EXPECT_FLOAT_EQ(first.startOffset, -0.75f);
    EXPECT_FLOAT_EQ(first.endOffset, -0.5f);
    EXPECT_FLOAT_EQ(first.rowOffset, 0.0f);

    EXPECT_FALSE(draw.ApplyCalibration(last));
    EXPECT_FLOAT_EQ(draw.GetEndOffset(), 0.5f);

    // Nothing lit: the fallback offsets, and once a second try with the small batch.
    std::vector<uint8_t> dark(512 * 4 * 4, 0);
    auto none = TKxMiniVecDraw::MeasureCalibration(dark.data(), 512 * 4, false);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.emptyCount, 128);
    EXPECT_TRUE(draw.ApplyCalibration(none));
    EXPECT_EQ(draw.GetBatchCapacity(), TKxMiniVecDraw::kSmallBatchCapacity);
    EXPECT_FALSE(draw.ApplyCalibration(none));
    EXPECT_FLOAT_EQ(draw.GetStartOffset(), -0.75f);
    EXPECT_FLOAT_EQ(draw.GetEndOffset(), -0.75f);
    EXPECT_FLOAT_EQ(draw.GetRowOffset(), 0.25f);
}

TEST(MiniVecDraw, EdgeCrossingsRoundHalfAwayFromZero) {
    // The rasteriser's inline rounding agrees with lround where a float can go either way.
    const float cases[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                           0.50000006f, 8388607.5f, -8388607.5f, 16777215.0f, 1.0e-30f, -1.0e-30f, 99999999.0f};
    for (float v : cases) EXPECT_EQ(RoundHalfAway(v), int(std::lround(v))) << v;
    EXPECT_EQ(RoundHalfAway(3.0e9f), 100000000);  // clamped to the range every caller can take
    EXPECT_EQ(RoundHalfAway(-INFINITY), 0);
    EXPECT_EQ(RoundHalfAway(NAN), 0);
}

// Outlines of one shape fill even-odd, so where two overlap they leave a gap; shapes of one
// colour are drawn as their union, the overlap filled once.
TEST(MiniVecDraw, OverlapWithinAShapeAndAcrossShapes) {
    struct Case {
        const char* what;
        bool newShape;
        int overlapAlpha;
    };
    const Case cases[] = {{"one shape", false, 0}, {"two shapes", true, 255}};
    for (const Case& c : cases) {
        GlyphProgram program;
        program.Box(0, -16, 16, 0);
        if (c.newShape) program.NewShape();
        program.Box(8, -16, 24, 0);
        auto bytes = program.End().Bytes();
        for (bool exact : {true, false}) {
            TKxMiniVecDraw draw;
            draw.SetExactCoverage(exact);
            draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
            draw.SetCopy(true);
            Canvas canvas(8, 12);
            draw.Start(0, 8, canvas.Target());
            draw.DrawProgram(bytes.data(), bytes.size(), 0, 0);
            draw.Stop();
            SCOPED_TRACE(std::string(c.what) + (exact ? ", exact" : ", sampled"));
            EXPECT_EQ(canvas.Alpha(0, 6), 255);
            EXPECT_EQ(canvas.Alpha(5, 6), 255);
            EXPECT_EQ(canvas.Alpha(2, 6), c.overlapAlpha);
            EXPECT_EQ(canvas.Alpha(3, 6), c.overlapAlpha);
        }
    }
}

// A glyph taller than the rows worked on at once is done band by band without a seam:
// 300 pixels square, every row but the partly covered top and bottom ones full.
TEST(MiniVecDraw, TallGlyphsAreDoneInBands) {
    auto box = GlyphProgram().Box(0, -100, 100, 0).End().Bytes();
    ASSERT_GT(300 * 302, TKxMiniVecDraw::kBandCells);
    TKxMiniVecDraw draw;
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    draw.SetCopy(true);
    draw.SetScale(12, 12);
    Canvas c(310, 310);
    draw.Start(2, 304, c.Target());
    draw.DrawProgram(box.data(), box.size(), 0, 0);
    draw.Stop();
    int full = 0;
    for (int y = 0; y < 310; ++y)
        for (int x = 0; x < 310; ++x) full += c.Alpha(x, y) == 255;
    EXPECT_EQ(full, 300 * 299);
    for (int y = 5; y < 304; ++y) ASSERT_EQ(c.Alpha(150, y), 255) << y;
    EXPECT_EQ(c.Alpha(150, 4), (255 * 16 * 14) >> 8);  // 3.5 of 4 quarter rows
}
