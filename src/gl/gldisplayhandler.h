#pragma once
// TGLDisplayHandler: the OpenGL back end of the renderer (fixed-function pipeline with
// client-side vertex arrays). When the window shows the playfield at its own size, the
// frame is drawn straight into the window. When the playfield is scaled into a larger
// window (full screen), or frames are read back after they were shown (RetainFrames), it is
// drawn into an off-screen frame buffer of the playfield's size, which keeps its content
// between frames, and the platform copies it into the letterbox when it swaps. Either
// frame holds the render-target corner.

#include <functional>
#include <memory>
#include <vector>

#include "core/foundation/matrix.h"
#include "core/render/displayhandler.h"
#include "core/render/vertexset.h"

class TTexture;
class TTextureCoverage;

struct TMaterial {
    TColor diffuse, ambient, specular, emissive;
    float power;
};

struct TLight;

class TGLDisplayHandler : public TDisplayHandler {
public:
    // What the handler needs of a texture's GL surface.
    struct TGLSurface {
        unsigned texture = 0;                 // GL texture name
        int width = 0, height = 0;            // the image
        int textureWidth = 0, textureHeight = 0;  // the GL texture (power-of-two)
        bool hasAlpha = true;
        bool mipmapped = false;
        const TTextureCoverage* coverage = nullptr;  // where the picture shows, when known
    };
    // Maps a texture to its GL surface (false for a texture without one). Without a lookup
    // set, a texture's own TGLTextureData is used; tests set one to draw with bare GL
    // textures.
    using TSurfaceLookup = std::function<bool(const std::shared_ptr<TTexture>&, TGLSurface*)>;
    static void SetSurfaceLookup(TSurfaceLookup lookup);

    static TGLDisplayHandler* CreateInstance();
    static TGLDisplayHandler* GetInstance();
    TGLDisplayHandler();
    ~TGLDisplayHandler() override;

    // Display. Needs a current GL context; (re)makes the off-screen frame.
    void SetDisplay(unsigned width, unsigned height, bool fullscreen, bool, bool, bool);
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
    bool IsFullscreen() const;
    void RebuildDisplay() {}
    TPoint GetMouse() const;
    bool IsNvidia() const { return mNvidia; }
    // Where the playfield shows in the window: {x, y, w, h} in window pixels (origin top
    // left) in a window of windowWidth x windowHeight. At the playfield's own size filling
    // the window, frames are drawn straight into the window.
    void SetPresentation(int windowWidth, int windowHeight, int x, int y, int w, int h);
    // Frames stay readable after they were shown (ReadFrame after the swap): always drawn
    // off screen then.
    void RetainFrames(bool retain);
    // Frames drawn while the screen stands still are drawn off screen too and kept, so that
    // the next frame may redraw only what changed; the pixels under the cursor are put back
    // once the frame is shown, so the kept frame never holds the cursor.
    void KeepFrames(bool keep) override;
    bool HoldsLastFrame() const override { return mHeld; }
    // Whether frames are drawn straight into the window.
    bool DrawsIntoWindow() const { return mDirect; }
    // Before the swap: the off-screen frame is copied into the letterbox and the bars around
    // it are cleared (nothing to do when the frame was drawn into the window). When the
    // platform can show a part of the window (SetPartialPresent), the window already shows
    // the last frame, and this frame was drawn over it in parts, only what changed is copied:
    // the answer is then true and `part` the window pixels (origin top left) to show in place
    // of a swap. False: the whole frame is to be swapped in.
    bool PresentFrame(TRect* part);
    // Whether the platform shows parts of the window's back buffer without a swap.
    void SetPartialPresent(bool available) { mPartialPresent = available; }
    // The window lost what it showed (uncovered, mapped again): the next frame is shown whole.
    void InvalidateWindow() { mWindowValid = false; }
    // The window part of the last frame shown in part (empty: the last was shown whole).
    const TRect& GetLastPresentPart() const { return mLastPart; }
    // The frame, BGRA words, row 0 at the top. Drawn into the window, it is the window's back
    // buffer: the finished frame until the swap (and after it where the driver keeps it, as
    // Mesa's software drivers do).
    bool ReadFrame(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height);

    // Frame.
    bool BeginDraw(bool copyFront) override;
    void EndDraw(bool drawCursor) override;
    void PostEndDraw(bool swap) override;
    bool Begin2d() override;
    void End2d() override;

    // Viewports and clipping.
    void SetViewport(int left, int top, int right, int bottom) override;
    void SetClipRectangle(const TURect& r) override;

    // State.
    void SetBlendMode(TRenderer::EBlendMode mode) override { mBlendMode = mode; }
    void SetCullMode(TRenderer::ECullMode mode) override;
    void SetTextureMapMode(TRenderer::ETextureMapMode u, TRenderer::ETextureMapMode v) override;
    void SetTexture(std::shared_ptr<TTexture> texture) override;
    void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool);
    // Draws the cursor picture for a mouse position inside a frame (EndDraw does when the
    // application is in front, the cursor shown and the mouse over the playfield).
    void DrawCursor(TPoint mouse);
    // What the cursor picture covers at a mouse position (display pixels, with a pixel of
    // margin for the filtering); empty without a cursor picture.
    TRect CursorArea(TPoint mouse) const;
    // What the cursor covered in the last frame shown with it (empty: none was drawn).
    const TRect& GetShownCursorArea() const { return mCursorShown; }
    void SetMaterial(TMaterial* material);
    void SetProjectionMatrix(const TMat4* m);
    void SetPerspectiveProjection(float nearZ, float farZ, float fieldOfView, float aspect);
    void SetWorldMatrix(const TMat4* m);
    void SetViewMatrix(const TMat4* m);

    // Drawing.
    void DrawVertices(TRenderer::EDrawType type, const TVertexSet& verts) override;
    void DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& verts, unsigned short* indices,
                             int indexCount) override;
    void FillRect(int left, int top, int right, int bottom, const TColor& color,
                  std::shared_ptr<TTexture> target) override;

    // Render targets: drawn into the top-left corner of the frame and copied into the texture.
    bool BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode) override;
    void EndRenderTarget() override;
    bool RenderTargetIsScreen() const { return !mTargetActive; }
    // The same on a surface given directly.
    bool BeginRenderTargetSurface(const TGLSurface& surface, TRenderer::ERenderTargetMode mode);

    bool IsSquareOnly() const { return mSquareOnly; }
    bool GetTextureSquareFlag() const override { return mSquareOnly; }
    // Whether textures are made at the picture's own size (each side rounded up to even)
    // rather than padded to powers of two: where the GL takes such textures, unless the
    // option "texture_any_size" is "0". A padded 800 x 600 picture would hold 1024 x 1024.
    bool TakesAnySize() const { return mAnySize && mAnySizeSupported; }
    void SetOption(str key, str value) override;
    str GetOption(str key) const override;

    // The current surface for texturing; tests set one directly.
    void SetTextureSurface(const TGLSurface* surface);

    // Texture surfaces.
    TTextureData* NewTextureData() override;
    // Copies the source rectangle of a GL texture (texel rows, row 0 the image's top) to
    // (x, y) of the current target (screen or render target), upright and unblended,
    // clipped by the scissor box.
    void BlitTexture(unsigned texture, const TRect& source, int x, int y);
    // Copies a rectangle of one GL texture into another at (x, y); both must hold it.
    void CopyTextureToTexture(unsigned source, const TRect& rect, unsigned destination, int x, int y);
    // Copies the top-left part of the frame, as large as the texture's image, into the
    // texture (upright). False when the texture has no GL surface or is larger than the frame.
    bool CaptureFrame(const std::shared_ptr<TTexture>& texture);

private:
    void ApplyBlendMode();
    void ApplyFilteringMode(bool linearMagnification, bool mipmapped);
    void ApplyTextureMapModes();
    // The scissor box for a rectangle in display (or target) pixels.
    void ApplyScissor(const TURect& r);
    // FillRect on the screen or a target that is not a coverage one: a scissored clear.
    void ClearRect(int left, int top, int right, int bottom, const TColor& color);
    // viewport ∩ display, in display pixels; `clip` also intersects the clip rectangle.
    TRect VisibleViewport(bool clip) const;
    void Load2dProjection(const TRect& r);
    void Rebuild2dProjection();
    void Draw(TRenderer::EDrawType type, const TVertexSet& verts, unsigned short* indices, int indexCount);
    // Draws a quad of a picture as the parts where it shows; false when it must be drawn whole.
    bool DrawShowingParts(TRenderer::EDrawType type, const TVertexSet& verts, const unsigned short* indices);
    // Whether this draw, blended as asked, would write exactly the picture's colours.
    bool DrawsOpaque(TRenderer::EDrawType type, const TVertexSet& verts, bool coverage) const;
    void DrawSurfaceImage(const TGLSurface& surface);
    void MakeTargetOpaque();
    void CopyCoverageToAlpha();
    int TargetHeight() const { return mTargetActive ? mTarget.height : mDisplayH; }
    int TargetWidth() const { return mTargetActive ? mTarget.width : mDisplayW; }
    void BindWhiteTexture();
    // A scratch frame buffer with the texture as its colour attachment, bound for reading
    // (and for drawing when asked); Unbind restores the off-screen frame.
    unsigned BindTextureFrameBuffer(unsigned texture, bool draw);
    void UnbindTextureFrameBuffer(unsigned frameBuffer);
    void MakeFrameBuffer();
    void FreeFrameBuffer();
    // A rectangle of the screen frame (display pixels) was drawn into in this frame, inside
    // the clip; nothing is noted for a render target.
    void NoteDrawn(const TRect& r);
    // The window pixels that show a rectangle of the playfield, rounded outward, with the
    // filter's reach when the playfield is scaled.
    TRect WindowPart(const TRect& r) const;
    // The off-screen frame's pixels under the cursor (display pixels, top left origin), kept
    // aside before the cursor is drawn and put back after the frame was shown.
    void SaveUnderCursor(const TRect& r);
    void RestoreUnderCursor();
    // The frame buffer that frames are drawn into: the window's (0) or the off-screen one.
    unsigned FrameTarget() const { return mDirect ? 0u : mFrameBuffer; }
    bool HasFrame() const { return mDirect || mFrameBuffer != 0; }
    // Draws into the window or off screen, after the presentation and RetainFrames.
    void ChooseFrameTarget();

    static TGLDisplayHandler* sInstance;

    int mOptionX = 0, mOptionY = 0;
    int mDisplayW = 320, mDisplayH = 240;
    bool mHaveSurface = false;
    TGLSurface mSurface;
    std::shared_ptr<TTexture> mCursorTexture;
    TPoint mCursorHotSpot{0, 0};
    TRect mCursorShown{0, 0, 0, 0};
    float mFar = -1.0f, mNear = 1.0f;
    TMaterial* mMaterial = nullptr;
    TRenderer::ECullMode mCullMode = TRenderer::kCullNone;
    TMat4 mWorld, mView, mProjection, mWorldView;
    bool mSquareOnly = true;
    bool mAnySize = true, mAnySizeSupported = false;
    TRenderer::EBlendMode mBlendMode = TRenderer::kBlendNormal;
    unsigned mFilteringMode = 1;
    TRenderer::ETextureMapMode mMapU = TRenderer::kMapClamp, mMapV = TRenderer::kMapClamp;
    TLight* mLights[4] = {};
    bool mNvidia = false;
    TURect mClip{0, 0, 0, 0};
    bool mTargetActive = false;
    std::shared_ptr<TTexture> mTargetTexture;
    TGLSurface mTarget;
    TRenderer::ERenderTargetMode mTargetMode = TRenderer::kTargetOpaque;
    bool mProjectionDirty = true;
    bool mIn3d = true;
    bool mDepthWrites = false, mDepthTest = false;

    unsigned mFrameBuffer = 0, mColorBuffer = 0, mDepthBuffer = 0;
    bool mDirect = false;   // drawing straight into the window
    bool mKeep = false;     // KeepFrames
    bool mHeld = false;     // the off-screen frame holds the last frame shown, whole
    bool mSpoiled = false;  // this frame's off-screen copy differs from what is shown
    unsigned mUnderBuffer = 0, mUnderColor = 0;
    int mUnderW = 0, mUnderH = 0;
    bool mUnderSaved = false;
    TRect mUnder{0, 0, 0, 0};
    bool mRetain = false;
    struct { int windowW = 0, windowH = 0, x = 0, y = 0, w = 0, h = 0; } mPresent;
    bool mPartialPresent = false;  // SetPartialPresent
    bool mWindowValid = false;     // the window shows the last frame presented, whole
    bool mHeldAtBegin = false;     // this frame was begun over the last frame shown
    TRect mDamage{0, 0, 0, 0};     // what this frame drew on the screen (display pixels)
    TRect mCursorPresented{0, 0, 0, 0};  // the cursor the window shows
    TRect mLastPart{0, 0, 0, 0};
    unsigned mWhiteTexture = 0;
    std::vector<TTransformedLitVert> mParts;  // scratch of DrawShowingParts
};
