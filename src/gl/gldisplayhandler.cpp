#include "gl/gldisplayhandler.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/drawspec.h"
#include "core/render/texture.h"
#include "core/render/vertexset.h"
#include "gl/gltexturedata.h"

TGLDisplayHandler* TGLDisplayHandler::sInstance = nullptr;

namespace {

TGLDisplayHandler::TSurfaceLookup& SurfaceLookup() {
    static TGLDisplayHandler::TSurfaceLookup lookup;
    return lookup;
}

GLenum Primitive(TRenderer::EDrawType type) {
    switch (type) {
        case TRenderer::kDrawLines: return GL_LINES;
        case TRenderer::kDrawLineStrip: return GL_LINE_STRIP;
        case TRenderer::kDrawTriangles: return GL_TRIANGLES;
        case TRenderer::kDrawTriangleStrip: return GL_TRIANGLE_STRIP;
        case TRenderer::kDrawTriangleFan: return GL_TRIANGLE_FAN;
        default: return GL_POINTS;
    }
}

GLint WrapMode(TRenderer::ETextureMapMode m) {
    switch (m) {
        case TRenderer::kMapWrap: return GL_REPEAT;
        case TRenderer::kMapMirror: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
    }
}

// The diffuse colours of a vertex array as red, green, blue, alpha bytes.
std::vector<uint8_t> ColorArray(const TVertexSet& verts) {
    std::vector<uint8_t> colors(verts.GetCount() * 4u);
    const uint8_t* base = static_cast<const uint8_t*>(verts.GetData());
    for (unsigned i = 0; i < verts.GetCount(); ++i) {
        uint32_t c;
        memcpy(&c, base + i * TVertexSet::kStride + 16, 4);
        TColor32 col(c);
        colors[i * 4 + 0] = col.Red();
        colors[i * 4 + 1] = col.Green();
        colors[i * 4 + 2] = col.Blue();
        colors[i * 4 + 3] = col.Alpha();
    }
    return colors;
}

void LoadMatrix(const TMat4& m) { glLoadMatrixf(&m.m[0][0]); }

// A frame buffer with a colour render buffer of w x h attached, left bound.
void MakeColourFrameBuffer(int w, int h, unsigned* frameBuffer, unsigned* colour) {
    glGenFramebuffers(1, frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *frameBuffer);
    glGenRenderbuffers(1, colour);
    glBindRenderbuffer(GL_RENDERBUFFER, *colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *colour);
}

// The GL surface of a texture: through the lookup when one is set, otherwise the
// texture's own surface when the OpenGL back end made it.
bool LookUpSurface(const std::shared_ptr<TTexture>& texture, TGLDisplayHandler::TGLSurface* out) {
    if (!texture) return false;
    if (SurfaceLookup()) return SurfaceLookup()(texture, out);
    TGLTextureData* surface = TGLTextureData::Of(texture);
    return surface && surface->GetGLSurface(out);
}

}  // namespace

void TGLDisplayHandler::SetSurfaceLookup(TSurfaceLookup lookup) { SurfaceLookup() = std::move(lookup); }

TGLDisplayHandler* TGLDisplayHandler::CreateInstance() { return new TGLDisplayHandler(); }
TGLDisplayHandler* TGLDisplayHandler::GetInstance() { return sInstance; }

TGLDisplayHandler::TGLDisplayHandler() { sInstance = this; }

TGLDisplayHandler::~TGLDisplayHandler() {
    FreeFrameBuffer();
    if (mWhiteTexture) glDeleteTextures(1, &mWhiteTexture);
    if (sInstance == this) sInstance = nullptr;
}

// --- Display ------------------------------------------------------------------------------

void TGLDisplayHandler::MakeFrameBuffer() {
    FreeFrameBuffer();
    MakeColourFrameBuffer(mDisplayW, mDisplayH, &mFrameBuffer, &mColorBuffer);
    glGenRenderbuffers(1, &mDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, mDisplayW, mDisplayH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        WriteDbg("TGLDisplayHandler: the off-screen frame of %dx%d is incomplete", mDisplayW, mDisplayH);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mDisplayW, mDisplayH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mHeld = false;
}

void TGLDisplayHandler::BindWhiteTexture() {
    // The coverage combiner runs only with a complete texture bound: one white texel.
    glEnable(GL_TEXTURE_2D);
    if (!mWhiteTexture) {
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &mWhiteTexture);
        glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
}

void TGLDisplayHandler::FreeFrameBuffer() {
    mHeld = false;
    mUnderSaved = false;
    if (mUnderBuffer) {
        glDeleteFramebuffers(1, &mUnderBuffer);
        glDeleteRenderbuffers(1, &mUnderColor);
        mUnderBuffer = mUnderColor = 0;
        mUnderW = mUnderH = 0;
    }
    if (!mFrameBuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &mFrameBuffer);
    glDeleteRenderbuffers(1, &mColorBuffer);
    glDeleteRenderbuffers(1, &mDepthBuffer);
    mFrameBuffer = mColorBuffer = mDepthBuffer = 0;
}

void TGLDisplayHandler::SaveUnderCursor(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (!mUnderBuffer || r.Width() > mUnderW || r.Height() > mUnderH) {
        if (mUnderBuffer) {
            glDeleteFramebuffers(1, &mUnderBuffer);
            glDeleteRenderbuffers(1, &mUnderColor);
        }
        mUnderW = std::max(r.Width(), 64);
        mUnderH = std::max(r.Height(), 64);
        MakeColourFrameBuffer(mUnderW, mUnderH, &mUnderBuffer, &mUnderColor);
    }
    const int y = mDisplayH - r.bottom;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFrameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mUnderBuffer);
    glBlitFramebuffer(r.left, y, r.right, y + r.Height(), 0, 0, r.Width(), r.Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(mClip);
    mUnder = r;
    mUnderSaved = true;
}

void TGLDisplayHandler::RestoreUnderCursor() {
    if (!mUnderSaved) return;
    mUnderSaved = false;
    const TRect& r = mUnder;
    const int y = mDisplayH - r.bottom;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mUnderBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFrameBuffer);
    glBlitFramebuffer(0, 0, r.Width(), r.Height(), r.left, y, r.right, y + r.Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(mClip);
}

void TGLDisplayHandler::SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mNvidia = renderer && toupper(static_cast<unsigned char>(renderer[0])) == 'N' &&
              toupper(static_cast<unsigned char>(renderer[1])) == 'V';
    // Textures of any size are core from OpenGL 2.0 on.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    mAnySizeSupported = version && atoi(version) >= 2;
    mNear = 1.0f;
    mFar = -1.0f;
    bool resize = mDisplayW != static_cast<int>(width) || mDisplayH != static_cast<int>(height);
    mDisplayW = static_cast<int>(width);
    mDisplayH = static_cast<int>(height);
    if (resize) FreeFrameBuffer();
    mHeld = false;
    mWindowValid = false;
    ChooseFrameTarget();
    // A new display starts a new viewport stack: its bottom entry is the display.
    mViewportStack.clear();
    PushViewport(0, 0, mDisplayW, mDisplayH);
    mWorld.Identity();
    mView.Identity();
    SetWorldMatrix(&mWorld);
    SetPerspectiveProjection(0.1f, 1000.0f, 0.7853982f, 0);
    const GLfloat ambient[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 1.0f);
    static TMaterial material{TColor(1, 1, 1, 1), TColor(0.5f, 0.5f, 0.5f, 1), TColor(1, 1, 1, 1),
                              TColor(0, 0, 0, 1), 1.0f};
    SetMaterial(&material);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    SetClipRectangle(TURect(0, 0, width, height));
}

void TGLDisplayHandler::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
    if (width) *width = static_cast<unsigned>(mDisplayW);
    if (height) *height = static_cast<unsigned>(mDisplayH);
    if (fullscreen) *fullscreen = IsFullscreen();
}

bool TGLDisplayHandler::IsFullscreen() const {
    TPlatform* p = TPlatform::GetInstance();
    return p && p->GetData()->IsFullscreen();
}

TPoint TGLDisplayHandler::GetMouse() const {
    TPlatform* p = TPlatform::GetInstance();
    return p ? p->GetData()->GetMouse() : TPoint(0, 0);
}

void TGLDisplayHandler::SetPresentation(int windowWidth, int windowHeight, int x, int y, int w, int h) {
    const auto& p = mPresent;
    if (p.windowW != windowWidth || p.windowH != windowHeight || p.x != x || p.y != y || p.w != w || p.h != h)
        mWindowValid = false;
    mPresent.windowW = windowWidth;
    mPresent.windowH = windowHeight;
    mPresent.x = x;
    mPresent.y = y;
    mPresent.w = w;
    mPresent.h = h;
    ChooseFrameTarget();
}

void TGLDisplayHandler::RetainFrames(bool retain) {
    mRetain = retain;
    ChooseFrameTarget();
}

void TGLDisplayHandler::KeepFrames(bool keep) {
    if (keep == mKeep) return;
    mKeep = keep;
    ChooseFrameTarget();
}

void TGLDisplayHandler::ChooseFrameTarget() {
    const auto& p = mPresent;
    const bool direct = !mRetain && !mKeep && p.x == 0 && p.y == 0 && p.w == mDisplayW && p.h == mDisplayH &&
                        p.windowW == p.w && p.windowH == p.h;
    if (direct) {
        // The window is the frame: nothing to copy, nothing to clear around it.
        FreeFrameBuffer();
        mDirect = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    mDirect = false;
    if (mFrameBuffer) return;
    MakeFrameBuffer();
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(mClip);
}

TRect TGLDisplayHandler::WindowPart(const TRect& r) const {
    const auto& p = mPresent;
    if (p.w == mDisplayW && p.h == mDisplayH) return TRect(r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y);
    // Scaled, a window pixel is filtered from the playfield pixels around the point it maps
    // to: a changed pixel reaches the window pixels that map to within one pixel of it.
    const double sx = static_cast<double>(p.w) / mDisplayW, sy = static_cast<double>(p.h) / mDisplayH;
    const int l = std::max(r.left - 1, 0), t = std::max(r.top - 1, 0);
    const int rr = std::min(r.right + 1, mDisplayW), b = std::min(r.bottom + 1, mDisplayH);
    TRect w(p.x + static_cast<int>(std::floor(l * sx)), p.y + static_cast<int>(std::floor(t * sy)),
            p.x + static_cast<int>(std::ceil(rr * sx)), p.y + static_cast<int>(std::ceil(b * sy)));
    w.Intersect(w, TRect(p.x, p.y, p.x + p.w, p.y + p.h));
    return w;
}

bool TGLDisplayHandler::PresentFrame(TRect* part) {
    const auto& p = mPresent;
    mLastPart = TRect(0, 0, 0, 0);
    // What the window shows differently after this frame: what the frame drew, and the
    // cursor the window shows from the last one.
    TRect changed = mDamage;
    if (mCursorPresented.left < mCursorPresented.right) {
        if (changed.left < changed.right) changed.Union(changed, mCursorPresented);
        else changed = mCursorPresented;
    }
    mCursorPresented = mCursorShown;
    if (mDirect || !mFrameBuffer || p.windowW <= 0 || p.windowH <= 0) return false;
    // In part: only over a window showing the last frame whole, that this frame was drawn
    // over, and never for a frame drawn whole (the bars around the letterbox are then
    // cleared again too).
    const bool whole = changed.left <= 0 && changed.top <= 0 && changed.right >= mDisplayW && changed.bottom >= mDisplayH;
    const bool inPart = mPartialPresent && mWindowValid && mHeldAtBegin && !whole;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFrameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    TRect shown(0, 0, 0, 0);
    if (inPart) {
        if (changed.left < changed.right && changed.top < changed.bottom) shown = WindowPart(changed);
        // The same copy as a whole frame's, cut to the part: the same pixels.
        glScissor(shown.left, p.windowH - shown.bottom, std::max(shown.Width(), 0), std::max(shown.Height(), 0));
    } else {
        // Black bars around the letterbox; the copy covers the rest, which is not cleared.
        glClearColor(0, 0, 0, 1);
        auto bar = [&](int x, int y, int w, int h) {  // window pixels, origin top left
            if (w <= 0 || h <= 0) return;
            glScissor(x, p.windowH - y - h, w, h);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        bar(0, 0, p.windowW, p.y);
        bar(0, p.y + p.h, p.windowW, p.windowH - p.y - p.h);
        bar(0, p.y, p.x, p.h);
        bar(p.x + p.w, p.y, p.windowW - p.x - p.w, p.h);
        glDisable(GL_SCISSOR_TEST);
    }
    if (!inPart || shown.left < shown.right)
        glBlitFramebuffer(0, 0, mDisplayW, mDisplayH, p.x, p.windowH - p.y - p.h, p.x + p.w, p.windowH - p.y,
                          GL_COLOR_BUFFER_BIT, (p.w == mDisplayW && p.h == mDisplayH) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer);
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(mClip);
    // The frame is on its way to the window: the kept copy loses the cursor again.
    RestoreUnderCursor();
    if (!inPart) return false;
    mLastPart = shown;
    *part = shown;
    return true;
}

bool TGLDisplayHandler::ReadFrame(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) {
    if (!HasFrame()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    std::vector<uint32_t> rows(static_cast<size_t>(mDisplayW) * mDisplayH);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, mDisplayW, mDisplayH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    pixels.resize(rows.size());
    for (int y = 0; y < mDisplayH; ++y)
        std::copy_n(rows.begin() + static_cast<long>(mDisplayH - 1 - y) * mDisplayW, mDisplayW,
                    pixels.begin() + static_cast<long>(y) * mDisplayW);
    *width = static_cast<unsigned>(mDisplayW);
    *height = static_cast<unsigned>(mDisplayH);
    return true;
}

// --- Frame --------------------------------------------------------------------------------

bool TGLDisplayHandler::BeginDraw(bool) {
    // A frame is drawn whole, or over the kept last frame (HoldsLastFrame), so there is
    // nothing to copy from the front.
    mSpoiled = false;
    mHeldAtBegin = mHeld;
    mDamage = TRect(0, 0, 0, 0);
    if (HasFrame()) glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    // The depth test is never on (everything is drawn in 2D passes), so the depth buffer
    // is neither read nor written: a frame does not clear it.
    return true;
}

void TGLDisplayHandler::EndDraw(bool drawCursor) {
    if (!drawCursor) {
        glFlush();
        return;
    }
    mCursorShown = TRect(0, 0, 0, 0);
    TPlatform* p = TPlatform::GetInstance();
    if (!mCursorTexture || !p) return;
    TPlatformData* data = p->GetData();
    if (!data->IsForeground() || !data->IsCursorShown() || !data->IsMouseInContent()) return;
    DrawCursor(GetMouse());
}

void TGLDisplayHandler::DrawCursor(TPoint mouse) {
    TTextureData* surface = mCursorTexture ? mCursorTexture->GetData() : nullptr;
    if (!surface || surface->HasFlag(TTextureData::kSlow)) return;
    // The image's top-left corner goes one pixel right of and below the hot spot.
    TDrawSpec spec;
    spec.mMatrix.m[2][0] = static_cast<float>(mouse.x - mCursorHotSpot.x + 1);
    spec.mMatrix.m[2][1] = static_cast<float>(mouse.y - mCursorHotSpot.y + 1);
    spec.mFlags = TDrawSpec::kUseCenter;
    // Drawn into the kept frame, the cursor would stay in it: what it covers is put back
    // after the frame was shown.
    const TRect r = CursorArea(mouse);
    if (r.left >= r.right || r.top >= r.bottom) return;  // wholly off the display
    if (!mDirect && mFrameBuffer) {
        if (mUnderSaved) mSpoiled = true;  // a second cursor in one frame: not kept aside
        else SaveUnderCursor(r);
    }
    if (mCursorShown.left < mCursorShown.right) mCursorShown.Union(mCursorShown, r);
    else mCursorShown = r;
    // Cursor pictures are simple textures, which DrawSprite skips: drawn as normal ones here.
    const bool simple = surface->HasFlag(TTextureData::kSimple);
    surface->SetFlag(TTextureData::kSimple, false);
    TRenderer* renderer = TRenderer::GetInstance();
    // The frame's drawing does not find the cursor left as its current texture.
    std::shared_ptr<TTexture> current = renderer->GetTexture();
    // Cut to its area, so that the frame's drawn part holds it (a part shown alone shows it).
    const TURect clip = mClip;
    SetClipRectangle(TURect(static_cast<unsigned>(r.left), static_cast<unsigned>(r.top), static_cast<unsigned>(r.right),
                            static_cast<unsigned>(r.bottom)));
    const bool begun = renderer->Begin2d();
    mCursorTexture->DrawSprite(spec);
    if (begun) renderer->End2d();
    SetClipRectangle(clip);
    surface->SetFlag(TTextureData::kSimple, simple);
    renderer->SetTexture(current);
}

TRect TGLDisplayHandler::CursorArea(TPoint mouse) const {
    if (!mCursorTexture) return TRect(0, 0, 0, 0);
    const int left = mouse.x - mCursorHotSpot.x, top = mouse.y - mCursorHotSpot.y;
    return TRect(std::max(left, 0), std::max(top, 0),
                 std::min(left + static_cast<int>(mCursorTexture->GetWidth()) + 2, mDisplayW),
                 std::min(top + static_cast<int>(mCursorTexture->GetHeight()) + 2, mDisplayH));
}

void TGLDisplayHandler::PostEndDraw(bool swap) {
    if (swap) {
        if (TPlatform* p = TPlatform::GetInstance()) p->GetData()->SwapBuffers();
    }
    // Presenting put back what the cursor covered. A frame swapped without being presented
    // does so now; one that was not shown keeps its cursor and is not held.
    if (mUnderSaved && swap) {
        RestoreUnderCursor();
    } else if (mUnderSaved) {
        mUnderSaved = false;
        mSpoiled = true;
    }
    mHeld = swap && !mDirect && mFrameBuffer != 0 && !mSpoiled;
    if (swap) mWindowValid = true;
}

void TGLDisplayHandler::NoteDrawn(const TRect& r) {
    if (mTargetActive) return;
    TRect d;
    d.Intersect(r, TRect(0, 0, mDisplayW, mDisplayH));
    d.Intersect(d, TRect(static_cast<int>(mClip.left), static_cast<int>(mClip.top), static_cast<int>(mClip.right),
                         static_cast<int>(mClip.bottom)));
    if (d.left >= d.right || d.top >= d.bottom) return;
    if (mDamage.left < mDamage.right) mDamage.Union(mDamage, d);
    else mDamage = d;
}

bool TGLDisplayHandler::Begin2d() {
    glDisable(GL_DEPTH_TEST);
    mDepthTest = false;
    glDepthMask(GL_FALSE);
    mDepthWrites = false;
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    mBlendMode = TRenderer::kBlendNormal;
    mFilteringMode = 1;
    mMapU = mMapV = TRenderer::kMapClamp;
    mIn3d = false;
    mWorld.Identity();
    mView.Identity();
    SetWorldMatrix(&mWorld);
    mProjectionDirty = true;
    return true;
}

void TGLDisplayHandler::End2d() {
    mIn3d = false;
    mWorld.Identity();
    mView.Identity();
    SetWorldMatrix(&mWorld);
}

// --- Viewports and clipping ---------------------------------------------------------------

void TGLDisplayHandler::SetViewport(int left, int top, int right, int bottom) {
    mProjectionDirty = true;
    TDisplayHandler::SetViewport(left, top, right, bottom);
    int r = std::min(right, mDisplayW), b = std::min(bottom, mDisplayH);
    int l = std::max(left, 0), t = std::max(top, 0);
    if (r - l < 1 || b - t < 1) return;
    if (mTargetActive) glViewport(l, mDisplayH - mTarget.height + t, r - l, b - t);
    else glViewport(l, mDisplayH - t - (b - t), r - l, b - t);
}

void TGLDisplayHandler::ApplyScissor(const TURect& r) {
    int l = static_cast<int>(r.left), t = static_cast<int>(r.top);
    int w = static_cast<int>(r.right) - l, h = static_cast<int>(r.bottom) - t;
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (mTargetActive) glScissor(l, mDisplayH - mTarget.height + t, w, h);
    else glScissor(l, mDisplayH - static_cast<int>(r.bottom), w, h);
}

void TGLDisplayHandler::SetClipRectangle(const TURect& r) {
    mClip = r;
    mProjectionDirty = true;
    ApplyScissor(r);
}

TRect TGLDisplayHandler::VisibleViewport(bool clip) const {
    TRect vp(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height);
    TRect display(0, 0, TargetWidth(), TargetHeight());
    if (!mTargetActive) display = TRect(0, 0, mDisplayW, mDisplayH);
    TRect r;
    r.Intersect(vp, display);
    if (clip) {
        TRect c(static_cast<int>(mClip.left), static_cast<int>(mClip.top), static_cast<int>(mClip.right),
                static_cast<int>(mClip.bottom));
        r.Intersect(r, c);
    }
    return r;
}

void TGLDisplayHandler::Load2dProjection(const TRect& r) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (r.Width() > 0 && r.Height() > 0) {
        float ox = mViewport.x < 0 ? static_cast<float>(-mViewport.x) : 0.0f;
        float oy = mViewport.y < 0 ? static_cast<float>(-mViewport.y) : 0.0f;
        float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
        if (mTargetActive) glOrtho(ox, ox + w, oy, oy + h, mNear, mFar);
        else glOrtho(ox, ox + w, oy + h, oy, mNear, mFar);
    }
    glMatrixMode(GL_MODELVIEW);
}

void TGLDisplayHandler::Rebuild2dProjection() {
    // The projection spans the viewport's visible part, the same area as the GL viewport;
    // the clip rectangle acts through the scissor box only, so a clip smaller than the
    // viewport cuts the drawing instead of scaling it.
    Load2dProjection(VisibleViewport(false));
    mProjectionDirty = false;
}

// --- State --------------------------------------------------------------------------------

void TGLDisplayHandler::ApplyBlendMode() {
    bool coverage = mTargetActive && mTargetMode == TRenderer::kTargetCoverage;
    bool layer = mTargetActive && mTargetMode == TRenderer::kTargetLayer;
    switch (mBlendMode) {
        case TRenderer::kBlendNormal:
            glEnable(GL_BLEND);
            // In a layer the alpha gathers as one picture over another would leave it.
            if (layer) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFunc(GL_SRC_ALPHA, coverage ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            break;
        case TRenderer::kBlendPremultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case TRenderer::kBlendOpaque: glDisable(GL_BLEND); break;
        case TRenderer::kBlendAdditive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case TRenderer::kBlendSubtractive:
            glEnable(GL_BLEND);
            if (coverage) glBlendFunc(GL_ONE, GL_ONE);
            else glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            break;
        case TRenderer::kBlendMultiply:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            break;
        default: break;
    }
}

void TGLDisplayHandler::ApplyFilteringMode(bool linearMagnification, bool mipmapped) {
    if (mFilteringMode == 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (mFilteringMode == 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linearMagnification ? GL_LINEAR : GL_NEAREST);
    }
}

void TGLDisplayHandler::ApplyTextureMapModes() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(mMapU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(mMapV));
}

void TGLDisplayHandler::SetCullMode(TRenderer::ECullMode mode) {
    mCullMode = mode;
    if (mode == TRenderer::kCullNone) {
        glDisable(GL_CULL_FACE);
    } else if (mode == TRenderer::kCullCCW || mode == TRenderer::kCullCW) {
        glEnable(GL_CULL_FACE);
        bool ccw = (mode == TRenderer::kCullCCW) != mTargetActive;
        glFrontFace(ccw ? GL_CCW : GL_CW);
    }
}

void TGLDisplayHandler::SetTextureMapMode(TRenderer::ETextureMapMode u, TRenderer::ETextureMapMode v) {
    mMapU = u;
    mMapV = v;
}

void TGLDisplayHandler::SetTexture(std::shared_ptr<TTexture> texture) {
    TGLSurface s;
    mHaveSurface = LookUpSurface(texture, &s);
    mSurface = s;
}

void TGLDisplayHandler::SetTextureSurface(const TGLSurface* surface) {
    mHaveSurface = surface != nullptr;
    mSurface = surface ? *surface : TGLSurface();
}

void TGLDisplayHandler::SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool) {
    // Magenta is the cursor picture's transparent colour.
    if (texture && texture->GetData()) texture->GetData()->ProcessColor();
    mCursorTexture = std::move(texture);
    mCursorHotSpot = hotSpot;
}

void TGLDisplayHandler::SetMaterial(TMaterial* m) {
    mMaterial = m;
    const TColor black(0, 0, 0, 1);
    const TColor& d = m ? m->diffuse : black;
    const TColor& a = m ? m->ambient : black;
    const TColor& s = m ? m->specular : black;
    const TColor& e = m ? m->emissive : black;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &d.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &a.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &s.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &e.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m ? m->power : 0.0f);
}

void TGLDisplayHandler::SetWorldMatrix(const TMat4* m) {
    if (m != &mWorld) mWorld = *m;
    mWorldView = mWorld * mView;
    TMat4 wv = mWorldView;
    if (mIn3d) {
        wv.RotateY(3.14159265f);
        wv.Scale(1, 1, -1);
    }
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(wv);
}

void TGLDisplayHandler::SetViewMatrix(const TMat4* m) {
    mView = *m;
    SetWorldMatrix(&mWorld);
}

void TGLDisplayHandler::SetProjectionMatrix(const TMat4* m) {
    mProjection = *m;
    TMat4 p = *m;
    if (mTargetActive) {
        p.Scale(-1, -1, 1);
    } else {
        p.m[2][0] = -p.m[2][0];
        p.Scale(-1, 1, 1);
    }
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(p);
    glMatrixMode(GL_MODELVIEW);
    mProjectionDirty = true;
}

void TGLDisplayHandler::SetPerspectiveProjection(float nearZ, float farZ, float fov, float aspect) {
    TRect r = VisibleViewport(true);
    float vw = static_cast<float>(std::max(mViewport.width, 1));
    float vh = static_cast<float>(std::max(mViewport.height, 1));
    float rh = static_cast<float>(std::max(r.Height(), 1));
    float a = aspect != 0 ? 1.0f / aspect : static_cast<float>(std::max(r.Width(), 1)) / rh;
    if (r.Height() != mViewport.height) fov = 2.0f * std::atan((rh / vh) * std::tan(fov / 2.0f));
    TVec2 offset((r.left - mViewport.x) / vw + (r.right - (mViewport.x + mViewport.width)) / vw,
                 (r.top - mViewport.y) / vh + (r.bottom - (mViewport.y + mViewport.height)) / vh);
    TMat4 m;
    m.OffsetPerspective(nearZ, farZ, fov, a, offset);
    SetProjectionMatrix(&m);
}

// --- Drawing ------------------------------------------------------------------------------

void TGLDisplayHandler::DrawVertices(TRenderer::EDrawType type, const TVertexSet& verts) {
    Draw(type, verts, nullptr, 0);
}

void TGLDisplayHandler::DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& verts,
                                            unsigned short* indices, int indexCount) {
    Draw(type, verts, indices, indexCount);
}

bool TGLDisplayHandler::DrawShowingParts(TRenderer::EDrawType type, const TVertexSet& verts,
                                         const unsigned short* indices) {
    // Texels of alpha 0 leave the frame as it was under these blend modes (their colour is
    // weighed by their alpha), so only the parts of the quad where the picture shows are drawn.
    const TTextureCoverage* picture = mHaveSurface ? mSurface.coverage : nullptr;
    if (!picture || !picture->HasClearTiles() || indices || type != TRenderer::kDrawTriangleFan ||
        verts.GetCount() != 4 || verts.GetType() != TVertexSet::kTransformedLitVert || mSurface.mipmapped ||
        (mBlendMode != TRenderer::kBlendNormal && mBlendMode != TRenderer::kBlendAdditive) ||
        (mTargetActive && mTargetMode == TRenderer::kTargetCoverage) || mMapU != TRenderer::kMapClamp ||
        mMapV != TRenderer::kMapClamp)
        return false;
    TTransformedLitVert quad[4];
    memcpy(quad, verts.GetData(), sizeof quad);
    mParts.clear();
    if (!picture->ShowingParts(quad, &mParts)) return false;
    if (!mParts.empty()) {
        TVertexSet parts(mParts.data(), static_cast<unsigned>(mParts.size()));
        Draw(TRenderer::kDrawTriangles, parts, nullptr, 0);
    }
    return true;
}

bool TGLDisplayHandler::DrawsOpaque(TRenderer::EDrawType type, const TVertexSet& verts, bool coverage) const {
    // Normal blending of a fully opaque picture with opaque vertex colours writes the
    // picture's own colour: the same pixels without reading the frame back.
    const TTextureCoverage* picture = mHaveSurface ? mSurface.coverage : nullptr;
    if (!picture || !picture->Opaque() || coverage || mBlendMode != TRenderer::kBlendNormal ||
        verts.GetType() == TVertexSet::kVert || type == TRenderer::kDrawUntexturedPoints ||
        type == TRenderer::kDrawLines || type == TRenderer::kDrawLineStrip)
        return false;
    const uint8_t* base = static_cast<const uint8_t*>(verts.GetData());
    for (unsigned i = 0; i < verts.GetCount(); ++i) {
        uint32_t c;
        memcpy(&c, base + i * TVertexSet::kStride + 16, 4);
        if (TColor32(c).Alpha() != 255) return false;
    }
    return true;
}

void TGLDisplayHandler::Draw(TRenderer::EDrawType type, const TVertexSet& verts, unsigned short* indices,
                             int indexCount) {
    NoteDrawn(TRect(0, 0, mDisplayW, mDisplayH));
    if (DrawShowingParts(type, verts, indices)) return;
    const bool indexed = indices != nullptr;
    const bool coverage = mTargetActive && mTargetMode == TRenderer::kTargetCoverage;
    const GLenum primitive = Primitive(type);
    ApplyBlendMode();
    if (DrawsOpaque(type, verts, coverage)) glDisable(GL_BLEND);

    bool untextured = type == TRenderer::kDrawUntexturedPoints || type == TRenderer::kDrawLines ||
                      type == TRenderer::kDrawLineStrip || !mHaveSurface;
    if (untextured) {
        if (coverage) {
            BindWhiteTexture();
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mSurface.texture);
        ApplyFilteringMode(true, mSurface.mipmapped);
        ApplyTextureMapModes();
    }

    const uint8_t* base = static_cast<const uint8_t*>(verts.GetData());
    const GLsizei stride = TVertexSet::kStride;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    glTexCoordPointer(2, GL_FLOAT, stride, base + 24);
    if (mProjectionDirty && verts.GetType() != TVertexSet::kPreScaledTransformedLitVert && !mIn3d)
        Rebuild2dProjection();

    auto drawCall = [&] {
        if (indexed) glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices);
        else glDrawArrays(primitive, 0, static_cast<GLsizei>(verts.GetCount()));
    };

    // Unlit, with the vertex colours; the projection is restored afterwards when pushed.
    std::vector<uint8_t> colors;
    auto drawColoured = [&](bool projectionPushed = false) {
        colors = ColorArray(verts);
        glDisable(GL_LIGHTING);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
        drawCall();
        if (!projectionPushed) return;
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    };
    switch (verts.GetType()) {
        case TVertexSet::kVert:
            glEnable(GL_LIGHTING);
            for (int i = 0; i < 4; ++i) glDisable(GL_LIGHT0 + i);  // no light is ever set
            if (indexed) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, base + 12);
            drawCall();
            glDisableClientState(GL_NORMAL_ARRAY);
            break;
        case TVertexSet::kLitVert:
            drawColoured();
            break;
        case TVertexSet::kTransformedLitVert: {
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            // The clip acts through the scissor box alone, indexed or not: a projection
            // onto the clip would stretch the drawing over it.
            Load2dProjection(VisibleViewport(false));
            drawColoured(true);
            break;
        }
        case TVertexSet::kPreScaledTransformedLitVert: {
            TRect vp(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height);
            TRect c(static_cast<int>(mClip.left), static_cast<int>(mClip.top), static_cast<int>(mClip.right),
                    static_cast<int>(mClip.bottom));
            TRect r;
            r.Intersect(vp, c);
            ApplyScissor(TURect(static_cast<unsigned>(std::max(r.left, 0)), static_cast<unsigned>(std::max(r.top, 0)),
                                static_cast<unsigned>(std::max(r.right, 0)),
                                static_cast<unsigned>(std::max(r.bottom, 0))));
            int dw = TargetWidth(), dh = TargetHeight();
            PushViewport(0, 0, dw, dh);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            if (mTargetActive) glOrtho(0, dw, 0, dh, mNear, mFar);
            else glOrtho(0, dw, dh, 0, mNear, mFar);
            glMatrixMode(GL_MODELVIEW);
            drawColoured(true);
            PopViewport();
            SetClipRectangle(mClip);
            break;
        }
        default: break;
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (coverage && untextured) glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
}

void TGLDisplayHandler::FillRect(int left, int top, int right, int bottom, const TColor& color,
                                 std::shared_ptr<TTexture> target) {
    if (target) {
        TDisplayHandler::FillRect(left, top, right, bottom, color, std::move(target));
        return;
    }
    const bool coverage = mTargetActive && mTargetMode == TRenderer::kTargetCoverage;
    if (!coverage) {
        ClearRect(left, top, right, bottom, color);
        return;
    }
    // A coverage target accumulates what is drawn into it: the fill is drawn.
    TRenderer::EBlendMode savedBlend = mBlendMode;
    BindWhiteTexture();
    mBlendMode = TRenderer::kBlendNormal;
    ApplyBlendMode();
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glDisable(GL_LIGHTING);
    int w = TargetWidth(), h = TargetHeight();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, mNear, mFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    PushViewport(0, 0, w, h);
    glColor4f(color.r, color.g, color.b, color.a);
    if (mTargetActive) glRecti(left, top, right, bottom);  // the target is built upside down
    else glRecti(left, h - bottom, right, h - top);
    PopViewport();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
    mBlendMode = savedBlend;
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
}

void TGLDisplayHandler::ClearRect(int left, int top, int right, int bottom, const TColor& color) {
    // An unblended, untextured fill writes its colour as it is, inside the clip and the
    // target: a clear of that box writes the same pixels without drawing anything, which
    // is what the rasteriser does fastest (a frame's background costs next to nothing).
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);  // the state a drawn fill leaves
    TRect box;
    box.Intersect(TRect(left, top, right, bottom), TRect(0, 0, TargetWidth(), TargetHeight()));
    box.Intersect(box, TRect(static_cast<int>(mClip.left), static_cast<int>(mClip.top), static_cast<int>(mClip.right),
                             static_cast<int>(mClip.bottom)));
    if (box.left >= box.right || box.top >= box.bottom) return;
    NoteDrawn(box);
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(TURect(static_cast<unsigned>(box.left), static_cast<unsigned>(box.top),
                        static_cast<unsigned>(box.right), static_cast<unsigned>(box.bottom)));
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ApplyScissor(mClip);
}

// --- Render targets -----------------------------------------------------------------------

bool TGLDisplayHandler::BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode) {
    TGLSurface s;
    if (!LookUpSurface(texture, &s)) {
        WriteDbg("TGLDisplayHandler::BeginRenderTarget: the texture has no GL surface");
        return false;
    }
    if (!BeginRenderTargetSurface(s, mode)) return false;
    texture->GetData()->ForgetCoverage();
    mTargetTexture = std::move(texture);
    return true;
}

bool TGLDisplayHandler::BeginRenderTargetSurface(const TGLSurface& surface, TRenderer::ERenderTargetMode mode) {
    if (surface.width <= 0 || surface.height <= 0 || surface.width > mDisplayW || surface.height > mDisplayH) {
        WriteDbg("TGLDisplayHandler::BeginRenderTarget: a target of %dx%d does not fit the %dx%d frame",
                 surface.width, surface.height, mDisplayW, mDisplayH);
        return false;
    }
    if (HasFrame()) glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    // The target is built in the frame's corner: the kept frame no longer holds what was shown.
    mHeld = false;
    mSpoiled = true;
    mTarget = surface;
    mTargetMode = mode;
    mTargetActive = true;
    PushViewport(0, 0, surface.width, surface.height);
    // The scissor is set for the target before anything is cleared: a box left over from
    // the screen would keep stale coverage in part of the target.
    SetClipRectangle(mClip);
    if (mode == TRenderer::kTargetCoverage) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        const GLfloat white[] = {1, 1, 1, 1};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
    }
    if (mode == TRenderer::kTargetCoverage || mode == TRenderer::kTargetLayer) {
        // Clear the whole target (and only the target) to transparent black.
        glScissor(0, mDisplayH - surface.height, surface.width, surface.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SetClipRectangle(mClip);
    } else if (mode == TRenderer::kTargetOpaqueOverImage || mode == TRenderer::kTargetAlphaOverImage) {
        DrawSurfaceImage(surface);
    }
    return true;
}

void TGLDisplayHandler::DrawSurfaceImage(const TGLSurface& s) {
    // The texture's current image, unblended, at the target's top left.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, s.width, 0, s.height, mNear, mFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    float u = static_cast<float>(s.width) / static_cast<float>(std::max(s.textureWidth, 1));
    float v = static_cast<float>(s.height) / static_cast<float>(std::max(s.textureHeight, 1));
    // Texture row 0 is the image's top, which the target keeps at its bottom row.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2i(0, 0);
    glTexCoord2f(u, 0); glVertex2i(s.width, 0);
    glTexCoord2f(u, v); glVertex2i(s.width, s.height);
    glTexCoord2f(0, v); glVertex2i(0, s.height);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void TGLDisplayHandler::MakeTargetOpaque() {
    // Alpha 255 over the target's pixels of the frame before they are copied.
    glScissor(0, mDisplayH - mTarget.height, mTarget.width, mTarget.height);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void TGLDisplayHandler::CopyCoverageToAlpha() {
    if (!mTarget.hasAlpha) return;
    const int tw = mTarget.width, th = mTarget.height;
    std::vector<uint32_t> drawn(static_cast<size_t>(tw) * th);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, mDisplayH - th, tw, th, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, drawn.data());
    const int texW = std::max(mTarget.textureWidth, tw), texH = std::max(mTarget.textureHeight, th);
    std::vector<uint32_t> image(static_cast<size_t>(texW) * texH);
    glBindTexture(GL_TEXTURE_2D, mTarget.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.data());
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint32_t& px = image[static_cast<size_t>(y) * texW + x];
            px = (px & 0x00FFFFFFu) | ((drawn[static_cast<size_t>(y) * tw + x] & 0xFFu) << 24);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texW, texH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.data());
}

void TGLDisplayHandler::EndRenderTarget() {
    if (!mTargetActive) return;
    if (mTargetMode == TRenderer::kTargetCoverage) {
        CopyCoverageToAlpha();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
        if (mTargetMode == TRenderer::kTargetOpaque || mTargetMode == TRenderer::kTargetOpaqueOverImage)
            MakeTargetOpaque();
        glBindTexture(GL_TEXTURE_2D, mTarget.texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, mDisplayH - mTarget.height, mTarget.width, mTarget.height);
    }
    // Surfaces read their pixels back at each Lock, so no memory copy is left stale.
    mTargetTexture.reset();
    mTargetActive = false;
    SetClipRectangle(mClip);
    PopViewport();
}

// --- Texture surfaces ---------------------------------------------------------------------

TTextureData* TGLDisplayHandler::NewTextureData() { return new TGLTextureData(); }

unsigned TGLDisplayHandler::BindTextureFrameBuffer(unsigned texture, bool draw) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    const GLenum target = draw ? GL_FRAMEBUFFER : GL_READ_FRAMEBUFFER;
    glBindFramebuffer(target, fb);
    glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return fb;
}

void TGLDisplayHandler::UnbindTextureFrameBuffer(unsigned frameBuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    GLuint fb = frameBuffer;
    glDeleteFramebuffers(1, &fb);
}

void TGLDisplayHandler::BlitTexture(unsigned texture, const TRect& source, int x, int y) {
    if (!HasFrame() || source.Width() <= 0 || source.Height() <= 0) return;
    unsigned fb = BindTextureFrameBuffer(texture, false);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
    const int w = source.Width(), h = source.Height();
    NoteDrawn(TRect(x, y, x + w, y + h));
    // Texel row 0 is the image's top. A render target keeps its top at the lowest GL row
    // of its corner; the screen keeps its top at the highest GL row.
    int y0, y1;
    if (mTargetActive) {
        y0 = mDisplayH - mTarget.height + y;
        y1 = y0 + h;
    } else {
        y0 = mDisplayH - y;
        y1 = y0 - h;
    }
    glBlitFramebuffer(source.left, source.top, source.right, source.bottom, x, y0, x + w, y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    UnbindTextureFrameBuffer(fb);
}

void TGLDisplayHandler::CopyTextureToTexture(unsigned source, const TRect& rect, unsigned destination, int x, int y) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    unsigned fb = BindTextureFrameBuffer(source, false);
    glBindTexture(GL_TEXTURE_2D, destination);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rect.left, rect.top, rect.Width(), rect.Height());
    UnbindTextureFrameBuffer(fb);
}

bool TGLDisplayHandler::CaptureFrame(const std::shared_ptr<TTexture>& texture) {
    TGLSurface s;
    if (!HasFrame() || !LookUpSurface(texture, &s) || s.width > mDisplayW || s.height > mDisplayH) return false;
    if (TTextureData* data = texture->GetData()) data->ForgetCoverage();
    unsigned fb = BindTextureFrameBuffer(s.texture, true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    glDisable(GL_SCISSOR_TEST);
    // The frame's top row (the highest GL row) becomes texel row 0.
    glBlitFramebuffer(0, mDisplayH - s.height, s.width, mDisplayH, 0, s.height, s.width, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    UnbindTextureFrameBuffer(fb);
    return true;
}

// --- Options ------------------------------------------------------------------------------

void TGLDisplayHandler::SetOption(str key, str value) {
    if (key == "x") mOptionX = value.to_int();
    else if (key == "y") mOptionY = value.to_int();
    else if (key == "texture_rectangle") mSquareOnly = value.to_int() == 0;
    else if (key == "texture_any_size") mAnySize = value.to_int() != 0;
}

str TGLDisplayHandler::GetOption(str key) const {
    if (key == "texture_rectangle") return mSquareOnly ? "0" : "1";
    if (key == "texture_any_size") return TakesAnySize() ? "1" : "0";
    if (key == "gl_renderer") {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return str(name ? name : "");
    }
    return str();
}
