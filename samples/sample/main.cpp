// The engine's sample program: opens the 800 x 600 window, draws a small animated scene
// (fills, vertex quads and a picture with alpha from its assets folder) on idle passes and returns on a close request (window close, SIGINT, SIGTERM), a quit event
// or Escape. With KESTRELIX_SAMPLE_FRAME set to a path it writes its third frame there as
// a binary PPM (for the headless check).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/event.h"
#include "core/platform/kestrelixexec.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"

namespace {

void Quad(TRenderer* r, float l, float t, float rt, float b, TColor32 color) {
    TTransformedLitVert v[4];
    SetQuadVerts(v, l, t, rt, b, color);
    TVertexSet set(v, 4);
    r->DrawVertices(TRenderer::kDrawTriangleFan, set);
}

// Two blocks of marked-up text in the game's serif and sans faces, at two sizes: a yellow
// title at (40, 230) and a white line with an orange word at (40, 470).
void DrawTexts() {
    using TBlock = std::unique_ptr<TTextGraphic, decltype(&TTextGraphic::Destroy)>;
    static TBlock title(TTextGraphic::Create("<font color='#ffff00'>Fernhollow</font>", 600, 80, 0,
                                             "HiddenObject/UI/Font/times.mvec", 60, TColor(1, 1, 1, 1)),
                        &TTextGraphic::Destroy);
    static TBlock line(TTextGraphic::Create("Marked-up <b>text</b> in <font color='#ff8000'>two</font> faces",
                                            600, 40, 0, "HiddenObject/UI/Font/arial.mvec", 24, TColor(1, 1, 1, 1)),
                       &TTextGraphic::Destroy);
    title->Draw(TVec2(40, 230), 80);
    line->Draw(TVec2(40, 470), 40);
}

void DrawScene(uint32_t now, const std::shared_ptr<TTexture>& picture) {
    TRenderer* r = TRenderer::GetInstance();
    if (!r->BeginDraw(false)) return;
    if (r->Begin2d()) {
        r->FillRect(TURect(0, 0, 800, 600), TColor(0.1f, 0.2f, 0.4f, 1));
        r->FillRect(TURect(100, 100, 200, 200), TColor(1, 0, 0, 1));
        r->SetBlendMode(TRenderer::kBlendNormal);
        r->SetTexture(nullptr);
        Quad(r, 300, 100, 400, 200, TColor32(0, 255, 0, 255));
        Quad(r, 500, 100, 600, 200, TColor32(255, 255, 255, 128));
        // A bar that moves across the lower half.
        float x = 50 + 600 * (0.5f + 0.5f * std::sin(now / 700.0f));
        Quad(r, x, 380, x + 100, 420, TColor32(255, 200, 0, 255));
        // The 64 x 64 picture centred on (700, 250): its quarters are opaque, half
        // transparent, transparent and opaque.
        if (picture) picture->DrawSprite(700, 250, 1.0f, 1.0f, 0.0f, 0);
        DrawTexts();
        r->End2d();
    }
    r->EndDraw(true);
}

bool WriteFrame(TPlatform* platform, const char* path) {
    std::vector<uint32_t> pixels;
    unsigned w = 0, h = 0;
    if (!platform->GetData()->ReadFrame(pixels, &w, &h)) return false;
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fprintf(f, "P6\n%u %u\n255\n", w, h);
    for (uint32_t p : pixels) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        fwrite(rgb, 1, 3, f);
    }
    return fclose(f) == 0;
}

void SampleMain(TPlatform* platform, const char*) {
    platform->SetWindowTitle(TPlatform::GetConfig("samplegreeting", "Kestrelix sample"));
    platform->SetDisplay(800, 600, false);
    std::shared_ptr<TTexture> picture = TTexture::Get("picture.png");
    if (!picture) WriteDbg("sample: picture.png is missing");
    const char* dump = getenv("KESTRELIX_SAMPLE_FRAME");
    int frames = 0;
    uint32_t lastDraw = 0;
    for (;;) {
        TEvent e;
        platform->GetEvent(&e);
        if (e.type == TEvent::kQuit || e.type == TEvent::kClose) return;
        if (e.type == TEvent::kKeyDown && e.data == TEvent::kEscape) platform->Exit(0);
        if (e.type != TEvent::kIdle) continue;
        uint32_t now = TPlatform::Timer();
        if (frames > 0 && now - lastDraw < 16) continue;
        lastDraw = now;
        DrawScene(now, picture);
        if (++frames == 3 && dump) {
            if (WriteFrame(platform, dump)) WriteDbg("sample: frame written to %s", dump);
            else WriteDbg("sample: cannot write the frame to %s", dump);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return KestrelixExec(argc, argv, SampleMain, false); }
