/*
 * Checks the order of drawing calls and forwards the valid ones to a display handler. A frame runs
 * from BeginDraw to EndDraw, and drawing into a texture from BeginRenderTarget to EndRenderTarget;
 * Begin2d needs one of the two to be open, and the vertex calls need an open block. Clips take a
 * longer path: the stack keeps the rectangles as they were given, and the frame limit is applied
 * only on the way to the handler or back to a caller.
 */
#include "core/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/debug.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/displayhandler.h"
#include "core/render/texture.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"

TRenderer* TRenderer::sInstance = nullptr;
void (*gPostDrawFunc)() = nullptr;

namespace {
// A static inside a function is built on first use, so a factory can be installed even while other
// files' statics are still being initialised.
TRenderer::TDisplayHandlerFactory& Factory() {
    static TRenderer::TDisplayHandlerFactory factory;
    return factory;
}
TRenderer::THudTextDrawer sHudTextDrawer = nullptr;

TPlatformData* PlatformData() {
    TPlatform* p = TPlatform::GetInstance();
    return p ? p->GetData() : nullptr;
}
}  // namespace

TRenderer* TRenderer::GetInstance() {
    if (!sInstance) sInstance = new TRenderer();
    return sInstance;
}

// The next GetInstance builds a fresh renderer. The factory and the text drawer live outside the
// instance, so they stay installed.
void TRenderer::ShutDown() {
    delete sInstance;
    sInstance = nullptr;
}

void TRenderer::SetDisplayHandlerFactory(TDisplayHandlerFactory factory) { Factory() = std::move(factory); }

void TRenderer::SetHudTextDrawer(THudTextDrawer drawer) { sHudTextDrawer = drawer; }

TRenderer::TRenderer() {
    // A missing factory and a factory that returns null both end in the plain handler, so mHandler
    // is set for the renderer's whole life and the methods use it without a test.
    TDisplayHandler* handler = Factory() ? Factory()() : nullptr;
    mHandler.reset(handler ? handler : new TDisplayHandler());
}

// Defined here because the header only declares TDisplayHandler, and unique_ptr needs the complete
// type to delete it.
TRenderer::~TRenderer() = default;

bool TRenderer::BeginDraw(bool copyFront) {
    TPlatformData* data = PlatformData();
    mInDraw = data ? data->BeginDraw(copyFront) : mHandler->BeginDraw(copyFront);
    return mInDraw;
}

void TRenderer::EndDraw(bool swap) {
    if (gPostDrawFunc) gPostDrawFunc();
    if (TPlatformData* data = PlatformData()) data->EndDraw(swap);
    else mHandler->EndDraw(swap);

    uint32_t now = TPlatform::Timer();
    mFrameTimes[mFrameIndex] = now;
    mFrameIndex = (mFrameIndex + 1) % 15;
    if (mFrameIndex == 0) {
        // Slot 0 was written 14 frames ago. Frames within one millisecond keep the last rate.
        uint32_t span = now - mFrameTimes[0];
        if (span > 0) mFPS = 15000.0f / static_cast<float>(span);
    }

    if (mShowHUD) {
        int sprites = TPlatform::GetConfig("current_sprite_count", "").to_int();
        int texMem = TPlatform::GetConfig("texture_ram_allocated", "").to_int();
        int maxTexMem = TPlatform::GetConfig("max_texture_ram_allocated", "").to_int();
        long total = static_cast<long>(kxGetTotalAllocated());
        long maxTotal = static_cast<long>(kxGetMaxAllocated());
        mHudText = str::getFormatted(
            "Fernhollow Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab "
            "pos='150'>TexMem: %dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
            4, 0, 16, 3, static_cast<double>(mFPS), sprites, static_cast<int>(total / 1024), texMem / 1024,
            static_cast<int>(maxTotal / 1024), maxTexMem / 1024);
        // Begin2d refuses when the caller left a 2D block open. The overlay is then drawn inside
        // that block, and End2d is skipped because the block is not ours to close.
        bool begun = Begin2d();
        FillRect(TURect(0, 0, 300, 64), TColor(0, 0, 0, 0));
        if (sHudTextDrawer) sHudTextDrawer(mHudText);
        if (begun) End2d();
    }
    // Cleared only after the overlay, whose Begin2d needs an open frame.
    mInDraw = false;
    // Remembered so that CanDrawPart also refuses the first frame after the overlay is switched
    // off, since the picture to build on still shows it.
    mHudInLastFrame = mShowHUD;
    ++mFrameSerial;
    mHandler->PostEndDraw(swap);
}

bool TRenderer::Begin2d() {
    if (mIn2d) {
        WriteDbg("Begin2d called when already in Begin2d state");
        return false;
    }
    if (mIn3d) {
        WriteDbg("Begin2d called when already in Begin3d state");
        return false;
    }
    if (!mInDraw && !mInRenderTarget) {
        WriteDbg("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
        return false;
    }
    mIn2d = mHandler->Begin2d();
    return mIn2d;
}

void TRenderer::End2d() {
    if (!mIn2d) {
        WriteDbg("End2d called when not in Begin2d state");
        return;
    }
    // This only logs: the block is still ended below, or mIn2d would stay set and block every
    // later Begin2d.
    if (!mInDraw && !mInRenderTarget) WriteDbg("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
    mHandler->End2d();
    mIn2d = false;
}

bool TRenderer::BeginRenderTarget(std::shared_ptr<TTexture> target, ERenderTargetMode mode) {
    // A simple texture lives for the CPU and cannot be drawn into.
    if (!target || target->IsSimple() || mInDraw || mInRenderTarget) return false;
    bool begun = mHandler->BeginRenderTarget(std::move(target), mode);
    // Both flags were false on reaching this line, so a refusal by the handler leaves them as they
    // were. Setting both keeps a second target from opening inside this one.
    mInDraw = mInRenderTarget = begun;
    return begun;
}

void TRenderer::EndRenderTarget() {
    mHandler->EndRenderTarget();
    mInDraw = mInRenderTarget = false;
}

bool TRenderer::ToggleHUD() {
    bool was = mShowHUD;
    mShowHUD = !mShowHUD;
    return was;
}

void TRenderer::PushViewport(const TRect& r) { mHandler->PushViewport(r.left, r.top, r.right, r.bottom); }

void TRenderer::PopViewport() { mHandler->PopViewport(); }

void TRenderer::GetViewport(TRect* r) const { mHandler->GetViewport(&r->left, &r->top, &r->right, &r->bottom); }

TURect TRenderer::Limited(TURect r) const {
    if (!mHasFrameLimit) return r;
    r.left = std::max(r.left, mFrameLimit.left);
    r.top = std::max(r.top, mFrameLimit.top);
    // The outer max turns a rectangle beyond the limit into an empty one instead of an inverted
    // one: left 150, right 200 with a limit ending at 100 gives right = 150.
    r.right = std::max(r.left, std::min(r.right, mFrameLimit.right));
    r.bottom = std::max(r.top, std::min(r.bottom, mFrameLimit.bottom));
    return r;
}

void TRenderer::ApplyClip(TURect r) {
    r.Check();
    // The cut is made on a copy and not stored on the stack, so lifting the limit brings the full
    // clip back.
    mHandler->SetClipRectangle(Limited(r));
}

void TRenderer::KeepFrames(bool keep) { mHandler->KeepFrames(keep); }

// The statistics overlay is drawn over every frame, so a frame that showed it cannot be
// built on.
bool TRenderer::CanDrawPart() const { return !mShowHUD && !mHudInLastFrame && mHandler->HoldsLastFrame(); }

void TRenderer::SetFrameLimit(const TURect* limit) {
    mHasFrameLimit = limit != nullptr;
    if (limit) mFrameLimit = *limit;
    // The current clip is sent again so that a new or lifted limit acts at once. With an empty
    // stack nothing is sent, and the limit waits for the next clip.
    if (!mClipStack.empty()) ApplyClip(mClipStack.back());
}

void TRenderer::PushClippingRectangle(const TURect& r) {
    mClipStack.push_back(r);
    ApplyClip(r);
}

void TRenderer::PopClippingRectangle() {
    // The bottom rectangle is never popped, so there is one to go back to: after pushing A and B,
    // one pop restores A and the next does nothing.
    if (mClipStack.size() < 2) return;
    mClipStack.pop_back();
    ApplyClip(mClipStack.back());
}

void TRenderer::SetClippingRectangle(const TURect& r) {
    if (mClipStack.empty()) mClipStack.push_back(r);
    else mClipStack.back() = r;
    ApplyClip(r);
}

TURect TRenderer::GetClippingRectangle() const {
    return mClipStack.empty() ? TURect(0, 0, 0, 0) : Limited(mClipStack.back());
}

void TRenderer::DrawVertices(EDrawType type, const TVertexSet& verts) {
    if (!mIn2d && !mIn3d) {
        WriteDbg("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mHandler->DrawVertices(type, verts);
}

void TRenderer::DrawIndexedVertices(EDrawType type, const TVertexSet& verts, unsigned short* indices,
                                    unsigned int indexCount) {
    if (!mIn2d && !mIn3d) {
        WriteDbg("DrawIndexedVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mHandler->DrawIndexedVertices(type, verts, indices, static_cast<int>(indexCount));
}

void TRenderer::FillRect(const TURect& rect, const TColor& color, std::shared_ptr<TTexture> target) {
    if (target) {
        mHandler->FillRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                           static_cast<int>(rect.bottom), color, std::move(target));
        return;
    }
    TRect vp;
    GetViewport(&vp);
    // Without a target the rectangle is relative to the viewport. In a viewport of {100, 50, 300,
    // 250}, {150, 0, 250, 20} moves to {250, 50, 350, 70} and is cut to {250, 50, 300, 70}.
    TRect moved(static_cast<int>(rect.left) + vp.left, static_cast<int>(rect.top) + vp.top,
                static_cast<int>(rect.right) + vp.left, static_cast<int>(rect.bottom) + vp.top);
    TRect r;
    r.Intersect(moved, vp);
    if (r.left >= r.right || r.top >= r.bottom) return;  // wholly outside: nothing to paint
    mHandler->FillRect(r.left, r.top, r.right, r.bottom, color, nullptr);
}

void TRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
    // Simple textures are never drawn: they are replaced by none.
    if (texture && texture->IsSimple()) texture = nullptr;
    mTexture = std::move(texture);
    mHandler->SetTexture(mTexture);
}

void TRenderer::SetBlendMode(EBlendMode mode) { mHandler->SetBlendMode(mode); }
void TRenderer::SetCullMode(ECullMode mode) { mHandler->SetCullMode(mode); }
void TRenderer::SetTextureMapMode(ETextureMapMode u, ETextureMapMode v) { mHandler->SetTextureMapMode(u, v); }
bool TRenderer::GetTextureSquareFlag() const { return mHandler->GetTextureSquareFlag(); }

void TRenderer::SetCaptureTexture(std::shared_ptr<TTexture> texture) {
    // A capture texture must have the size of the screen window, which the frame fills.
    if (texture) {
        TWindowManager* wm = TWindowManager::GetInstance();
        TScreen* screen = wm ? wm->GetScreen() : nullptr;
        // A texture of the wrong size leaves the earlier capture texture in place; only a null
        // argument removes it.
        if (!screen || texture->GetWidth() != screen->GetWindowWidth() || texture->GetHeight() != screen->GetWindowHeight())
            return;
    }
    mCaptureTexture = std::move(texture);
}

void TRenderer::SetOption(str key, str value) {
    if (key == "fps") mShowFPS = value.to_int() != 0;
    mHandler->SetOption(key, value);
}

str TRenderer::GetOption(str key) const { return mHandler->GetOption(key); }

void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* out, TVec2* corners, const TVec2* uv,
                         const TMat3& matrix, float alpha, const TColor& color) {
    for (int i = 0; i < 4; ++i) out[i] = TTransformedLitVert();
    // Scaled, clamped and truncated; a NaN (an animation frame's alpha from a file) gives 0.
    const unsigned char alphaByte = TColor32::ToByte(alpha);
    // Each pair says which uv entry supplies u and which supplies v: corner 1, the top right, is
    // {1, 0} and takes uv[1].x with uv[0].y.
    static const int kCornerUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto byteOf = TColor32::ToByte;
    for (int i = 0; i < 4; ++i) {
        // Written back before the offset is added, so the caller's corners carry the matrix but
        // not the offset.
        corners[i] = corners[i] * matrix;
        TVec2 p = corners[i] + offset;
        out[i].pos = TVec3(p.x, p.y, 0.1f);
        out[i].rhw = 0.5f;
        // Alpha comes from the alpha argument alone; color.a is not used.
        out[i].diffuse = TColor32(byteOf(color.r), byteOf(color.g), byteOf(color.b), alphaByte);
        out[i].specular = TColor32(0, 0, 0, 255);
        out[i].uv = TVec2(uv[kCornerUv[i][0]].x, uv[kCornerUv[i][1]].y);
    }
}
