#pragma once
// TRenderer: the engine's drawing interface. It keeps the drawing state (frame, render
// target, 2D block), checks the order of calls, keeps the clip stack, the current texture
// and the frame rate, and hands everything else to its display handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/matrix.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/render/vertexset.h"

class TTexture;
class TDisplayHandler;

class TRenderer {
public:
    enum EDrawType {
        kDrawPoints = 0,
        kDrawUntexturedPoints = 1,
        kDrawLines = 2,
        kDrawLineStrip = 3,
        kDrawTriangles = 4,
        kDrawTriangleStrip = 5,
        kDrawTriangleFan = 6,
    };
    enum EBlendMode {
        kBlendNormal = 0,      // source alpha, one minus source alpha
        kBlendOpaque = 1,      // no blending
        kBlendAdditive = 2,    // source alpha, one
        kBlendSubtractive = 3, // zero, one minus source colour
        kBlendMultiply = 4,    // zero, source colour
        kBlendPremultiplied = 5,  // one, one minus source alpha: a picture made by a layer target
    };
    enum ECullMode { kCullNone = 1, kCullCCW = 2, kCullCW = 3 };
    enum ETextureMapMode { kMapClamp = 0, kMapWrap = 1, kMapMirror = 2 };
    enum ERenderTargetMode {
        kTargetOpaque = 0,           // the result is made opaque
        kTargetKeepAlpha = 1,        // the drawn alpha is kept
        kTargetOpaqueOverImage = 2,  // as 0, drawn over the texture's current image
        kTargetAlphaOverImage = 3,   // as 1, drawn over the texture's current image
        kTargetCoverage = 4,         // only the alpha channel receives the drawn coverage
        // A layer to lay over other drawing: the target starts transparent, normal blending
        // keeps the colours premultiplied by the alpha it builds up, and the picture is drawn
        // with kBlendPremultiplied.
        kTargetLayer = 5,
    };

    static TRenderer* GetInstance();
    static void ShutDown();
    // Makes the display handler of each new renderer; without one a handler that draws
    // nothing is used. The engine entry installs the OpenGL handler.
    using TDisplayHandlerFactory = std::function<TDisplayHandler*()>;
    static void SetDisplayHandlerFactory(TDisplayHandlerFactory factory);
    TDisplayHandler* GetDisplayHandler() const { return mHandler.get(); }

    // Frames and blocks.
    bool BeginDraw(bool copyFront);
    void EndDraw(bool swap);
    bool Begin2d();
    void End2d();
    bool BeginRenderTarget(std::shared_ptr<TTexture> target, ERenderTargetMode mode);
    void EndRenderTarget();
    bool In2d() const { return mIn2d; }
    bool In3d() const { return mIn3d; }
    bool InDraw() const { return mInDraw || mInRenderTarget; }
    bool ToggleHUD();
    bool IsHUDShown() const { return mShowHUD; }

    // Viewports and clipping, in pixels {left, top, right, bottom}.
    void PushViewport(const TRect& r);
    void PopViewport();
    void GetViewport(TRect* r) const;
    void PushClippingRectangle(const TURect& r);
    void PopClippingRectangle();
    void SetClippingRectangle(const TURect& r);
    TURect GetClippingRectangle() const;
    size_t ClipStackDepth() const { return mClipStack.size(); }

    // Frames that redraw only the part of the screen that changed. KeepFrames asks the
    // back end to keep the frames drawn from now on (a screen that stands still); CanDrawPart
    // says whether the frame buffer holds the last frame shown, whole, for a frame to build
    // on. While a frame limit is set every clip is cut to it, so nothing is drawn outside
    // the part. The frame serial counts the frames ended, so that a drawer can tell whether
    // a frame of someone else's came after its own.
    void KeepFrames(bool keep);
    bool CanDrawPart() const;
    void SetFrameLimit(const TURect* limit);
    uint32_t GetFrameSerial() const { return mFrameSerial; }

    // Drawing.
    void DrawVertices(EDrawType type, const TVertexSet& verts);
    void DrawIndexedVertices(EDrawType type, const TVertexSet& verts, unsigned short* indices,
                             unsigned int indexCount);
    void FillRect(const TURect& rect, const TColor& color, std::shared_ptr<TTexture> target = nullptr);
    void SetTexture(std::shared_ptr<TTexture> texture);
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    void SetBlendMode(EBlendMode mode);
    void SetCullMode(ECullMode mode);
    void SetTextureMapMode(ETextureMapMode u, ETextureMapMode v);
    bool GetTextureSquareFlag() const;

    void SetCaptureTexture(std::shared_ptr<TTexture> texture);
    std::shared_ptr<TTexture> GetCaptureTexture() const { return mCaptureTexture; }

    void SetOption(str key, str value);
    str GetOption(str key) const;
    bool GetShowFPS() const { return mShowFPS; }
    float GetFPS() const { return mFPS; }

    // The statistics overlay's text is drawn by the text layer through this hook (the
    // overlay's background is drawn here).
    using THudTextDrawer = void (*)(const str& text);
    static void SetHudTextDrawer(THudTextDrawer drawer);
    // The overlay text of the last frame that showed it.
    const str& GetHudText() const { return mHudText; }

private:
    TRenderer();
    ~TRenderer();
    void ApplyClip(TURect r);
    // The rectangle cut to the frame limit, when one is set.
    TURect Limited(TURect r) const;

    static TRenderer* sInstance;
    std::unique_ptr<TDisplayHandler> mHandler;

    uint32_t mFrameIndex = 0;
    float mFPS = 0;
    uint32_t mFrameTimes[15] = {};
    bool mShowHUD = false;
    str mHudText;
    std::shared_ptr<TTexture> mTexture;
    std::shared_ptr<TTexture> mCaptureTexture;
    std::vector<TURect> mClipStack;
    bool mHasFrameLimit = false;
    TURect mFrameLimit{0, 0, 0, 0};
    uint32_t mFrameSerial = 0;
    bool mHudInLastFrame = false;
    bool mIn2d = false;
    bool mIn3d = false;
    bool mInDraw = false;
    bool mInRenderTarget = false;
    bool mShowFPS = true;
};

// Scope guard of a 2D block: Done() ends the block only when Begin2d succeeded.
class TBegin2d {
public:
    TBegin2d() : mBegun(TRenderer::GetInstance()->Begin2d()) {}
    ~TBegin2d() { Done(); }
    void Done() {
        if (mBegun) TRenderer::GetInstance()->End2d();
        mBegun = false;
    }

private:
    bool mBegun;
};

// Called first by every EndDraw when set.
extern void (*gPostDrawFunc)();

// Builds the four vertices of a textured quad: each corner (top left, top right, bottom
// right, bottom left) is transformed by the matrix (and written back), moved by the
// offset; uv[0] is the top-left and uv[1] the bottom-right texture coordinate.
void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert* out, TVec2* corners, const TVec2* uv,
                         const TMat3& matrix, float alpha, const TColor& color);
