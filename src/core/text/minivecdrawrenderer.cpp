// TKxMiniVecDraw on the renderer: spans drawn as lines, text drawn into textures, and the
// calibration that measures where the back end puts one-pixel lines.

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/text/minivecdraw.h"
#include "core/window/windowmanager.h"

namespace {

// The calibration texture and the stripe of it the pattern uses.
const unsigned kCalibrationWidth = 800, kCalibrationHeight = 512, kPatternRows = 4;
// Ties between equally good offsets keep the first candidate on this renderer only.
const char* const kFirstTieRenderer = "ATI Radeon HD 2400 XT OpenGL Engine";
// Line ends on quarter pixels fall exactly on the edges of the pixels' diamonds, where the
// back end's rounding of the projection (which differs between the screen and a render
// target) decides whether an end pixel is lit. Moved by 1/64 pixel, every end is decided
// the same way everywhere; the calibration measures the moved lines too.
const float kLineNudge = 1.0f / 64;

}  // namespace

void TKxMiniVecDraw::UseRendererOutput() { TRenderer::GetInstance()->SetTexture(nullptr); }

void TKxMiniVecDraw::DrawLines(const TKxLineVertex* vertices, unsigned count) {
    if (!mLineSet) {
        mLineVerts.resize(kBatchCapacity);
        for (TPreScaledTransformedLitVert& v : mLineVerts) {
            v.pos.z = 0.1f;
            v.rhw = 0.5f;
            v.specular = TColor32(0, 0, 0, 0);
        }
        mLineSet = std::make_unique<TVertexSet>(mLineVerts.data(), kBatchCapacity);
    }
    count = std::min(count, kBatchCapacity) & ~1u;
    for (unsigned i = 0; i < count; ++i) {
        mLineVerts[i].pos.x = vertices[i].x + kLineNudge;
        mLineVerts[i].pos.y = vertices[i].y + kLineNudge;
        mLineVerts[i].diffuse = vertices[i].color;
    }
    mLineSet->SetCount(count);
    TRenderer::GetInstance()->DrawVertices(TRenderer::kDrawLines, *mLineSet);
}

TKxPixelTarget TKxMiniVecDraw::GetPixelAccess(const std::shared_ptr<TTexture>& texture) {
    TKxPixelTarget target;
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch) || !pixels) {
        WriteDbg("TKxMiniVecDraw: the target texture cannot be locked; the text drawn into it is dropped");
        return target;
    }
    target.pixels = reinterpret_cast<uint8_t*>(pixels);
    // Never wider than a row of the surface.
    target.width = int(std::min(texture->GetWidth(), pitch));
    target.height = int(texture->GetHeight());
    target.pitch = int(pitch * sizeof(TColor32));
    target.release = [texture] {
        texture->Unlock();
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    };
    return target;
}

bool TKxMiniVecDraw::Start(float x, float y, std::shared_ptr<TTexture> target) {
    if (!target) return Start(x, y);
    if (mHasTarget && mTargetTexture == target) {
        SetOrigin(x, y);
        return true;
    }
    Stop();
    Start(x, y, GetPixelAccess(target));
    mTargetTexture = std::move(target);
    return true;
}

void TKxMiniVecDraw::Calibrate() {
    TRenderer* renderer = TRenderer::GetInstance();
    std::shared_ptr<TTexture> texture = TTexture::Create(kCalibrationWidth, kCalibrationHeight, true);
    if (!texture) {
        WriteDbg("TKxMiniVecDraw: no texture to calibrate with; the line offsets stay");
        return;
    }
    const bool firstTie = renderer->GetOption("gl_renderer") == kFirstTieRenderer;
    const TURect stripe(0, 0, kCalibrationWidth, kPatternRows);

    TKxCalibrationResult result;
    if (renderer->BeginRenderTarget(texture, TRenderer::kTargetOpaque)) {
        renderer->FillRect(stripe, TColor(0, 0, 0, 1));
        bool in2d = renderer->Begin2d();
        SetColor(0, TColor(1, 1, 1, 1));
        Start(0, 0, nullptr);
        DrawCalibrationPattern();
        Stop();
        if (in2d) renderer->End2d();
        renderer->EndRenderTarget();
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (texture->Lock(&pixels, &pitch)) {
            if (pixels && pitch >= kCalibrationWidth)
                result = MeasureCalibration(reinterpret_cast<const uint8_t*>(pixels),
                                            int(pitch * sizeof(TColor32)), firstTie);
            texture->Unlock();
        }
    }
    if (!result.found)
        WriteDbg("TKxMiniVecDraw: line calibration found no offsets (%d of 128 measurements empty)",
                 result.emptyCount);
    if (ApplyCalibration(result)) {
        Calibrate();
        return;
    }
    // The render target was drawn in the frame's corner: leave it clear.
    renderer->FillRect(stripe, TColor(0, 0, 0, 0));
}
