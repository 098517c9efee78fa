// Glyph drawing speed: the engine's rasteriser with its span cache cold and warm, against
// FreeType loading and rendering the same glyphs of the same font at the same size to a
// bitmap (FT_Render_Glyph). Prints the time ratios at the end.
//
//   kx_text_bench [--font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf] [--iterations=N]
//                 [benchmark flags]

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/render/renderer.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

namespace {

const char* kText = "The quick brown fox jumps over the lazy dog 0123456789";
std::string gFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The built-in font is made from the same outline font; sizes are given as line heights
// as the engine's text uses them, and FreeType gets the same em in pixels.
struct Setup {
    std::unique_ptr<TMvecFont> font{TMvecFont::CreateDefault()};
    float Scale(int lineSize) const {
        return font->GetLinePercent() * float(lineSize) * 4 / (font->GetAscent() + font->GetDescent());
    }
    // One em is 128 font units; the scale is quarter pixels per unit.
    float EmPixels(int lineSize) const { return 128 * Scale(lineSize) / 4; }
};

const Setup& GetSetup() {
    static Setup s;
    return s;
}

// Draws the string into pixels in memory, or through the line output (as on screen, where
// the renderer draws the spans) when there is no target.
void DrawString(TKxMiniVecDraw& draw, const TMvecFont& font, float scale, TKxPixelTarget* target) {
    draw.SetScale(scale, scale);
    if (target)
        draw.Start(2.0f, 40.0f, *target);
    else
        draw.Start(2.0f, 40.0f);
    float pen = 0;
    for (const char* p = kText; *p; ++p) {
        int g = font.GetGlyphIndex(uint8_t(*p));
        draw.Draw(font, g, int(std::lround(pen)), 0);
        pen += font.GetGlyphAdvance(g) * scale;
    }
    draw.Stop();
}

// Where the spans go: pixels in memory, a counting line output, or the renderer (a 2D block
// on the display handler that draws nothing: the engine's whole cost of on-screen text up
// to the graphics driver).
enum EOutput { kPixels, kLines, kRenderer };

void BM_MiniVecDraw(benchmark::State& state, bool warm, EOutput output) {
    const Setup& s = GetSetup();
    int lineSize = int(state.range(0));
    std::vector<uint8_t> pixels(1024 * 64 * 4);
    TKxPixelTarget target{pixels.data(), 1024, 64, 1024 * 4, nullptr};
    TKxMiniVecDraw draw;
    size_t vertices = 0;
    bool lines = output != kPixels;
    TRenderer* renderer = TRenderer::GetInstance();
    if (output == kLines) draw.SetLineOutput([&](const TKxLineVertex*, unsigned n) { vertices += n; });
    if (output == kRenderer) {
        renderer->BeginDraw(false);
        renderer->Begin2d();
    }
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    TKxPixelTarget* out = lines ? nullptr : &target;
    DrawString(draw, *s.font, s.Scale(lineSize), out);
    for (auto _ : state) {
        if (!warm) draw.ClearCache();
        DrawString(draw, *s.font, s.Scale(lineSize), out);
        benchmark::DoNotOptimize(vertices);
        benchmark::DoNotOptimize(pixels.data());
    }
    if (output == kRenderer) {
        renderer->End2d();
        renderer->EndDraw(false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::strlen(kText)));
}

void BM_FreeType(benchmark::State& state) {
    const Setup& s = GetSetup();
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, gFontPath.c_str(), 0, &face)) {
        state.SkipWithError("cannot open the FreeType font");
        return;
    }
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(s.EmPixels(int(state.range(0))) * 64)), 72, 72);
    for (auto _ : state) {
        for (const char* p = kText; *p; ++p) {
            FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::strlen(kText)));
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Registered at start-up so that --iterations=N can fix the iteration count (instruction
// counts under callgrind then compare runs of N and 3N iterations, free of start-up costs).
void RegisterAll(int iterations) {
    auto sizes = [&](benchmark::internal::Benchmark* b) {
        b->Arg(16)->Arg(32)->Arg(64);
        if (iterations > 0) b->Iterations(iterations);
    };
    sizes(benchmark::RegisterBenchmark("BM_MiniVecDraw/cold", BM_MiniVecDraw, false, kPixels));
    sizes(benchmark::RegisterBenchmark("BM_MiniVecDraw/warm", BM_MiniVecDraw, true, kPixels));
    sizes(benchmark::RegisterBenchmark("BM_MiniVecDraw/warm_lines", BM_MiniVecDraw, true, kLines));
    sizes(benchmark::RegisterBenchmark("BM_MiniVecDraw/warm_renderer", BM_MiniVecDraw, true, kRenderer));
    sizes(benchmark::RegisterBenchmark("BM_FreeType", BM_FreeType));
}

// Keeps each run's time per iteration so that the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                std::string name = r.benchmark_name();
                name = name.substr(0, name.find("/iterations:"));
                times[name] = r.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int iterations = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--font=", 7) == 0) gFontPath = argv[i] + 7;
        if (std::strncmp(argv[i], "--iterations=", 13) == 0) iterations = std::atoi(argv[i] + 13);
    }
    RegisterAll(iterations);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime relative to FreeType (below 1: faster than FreeType). cold and warm blend\n"
                "into pixels in memory; warm_lines hands the spans to a line output that counts them;\n"
                "warm_renderer draws them as lines through the renderer (to a back end that draws nothing).\n");
    for (int size : {16, 32, 64}) {
        // Appended rather than "/" + to_string(): GCC 12 sees overlapping copies in the
        // insert at the front (-Wrestrict).
        std::string arg = "/";
        arg += std::to_string(size);
        auto ft = reporter.times.find("BM_FreeType" + arg);
        if (ft == reporter.times.end() || ft->second <= 0) continue;
        for (const char* mode : {"cold", "warm", "warm_lines", "warm_renderer"}) {
            auto ours = reporter.times.find(std::string("BM_MiniVecDraw/") + mode + arg);
            if (ours != reporter.times.end())
                std::printf("  line size %2d px, cache %s: %.2f\n", size, mode, ours->second / ft->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
