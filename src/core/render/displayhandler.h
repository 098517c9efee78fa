#pragma once
// TDisplayHandler: the drawing back end behind TRenderer. The OpenGL handler is the one the
// program uses; the base class draws nothing and serves headless runs and tests.

#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/render/renderer.h"

class TTexture;
class TTextureData;
class TVertexSet;

class TDisplayHandler {
public:
    virtual ~TDisplayHandler() = default;

    virtual bool BeginDraw(bool copyFront) { return true; }
    virtual void EndDraw(bool drawCursor) {}
    virtual void PostEndDraw(bool swap) {}
    // Frames kept after they were shown, so that the next may redraw only a part: asked for
    // by KeepFrames, and true of HoldsLastFrame while the frame buffer holds the last frame
    // shown, whole. This base keeps nothing.
    virtual void KeepFrames(bool keep) {}
    virtual bool HoldsLastFrame() const { return false; }
    virtual bool Begin2d() { return true; }
    virtual void End2d() {}

    // The viewport stack: Push appends and applies, Pop never removes the bottom entry.
    void PushViewport(int left, int top, int right, int bottom);
    void PopViewport();
    void GetViewport(int* left, int* top, int* right, int* bottom) const;
    // Makes {left, top, right - left, bottom - top} the current viewport and the top entry.
    virtual void SetViewport(int left, int top, int right, int bottom);
    virtual void SetClipRectangle(const TURect& r) {}

    virtual void SetBlendMode(TRenderer::EBlendMode mode) {}
    virtual void SetCullMode(TRenderer::ECullMode mode) {}
    virtual void SetTextureMapMode(TRenderer::ETextureMapMode u, TRenderer::ETextureMapMode v) {}
    virtual void SetTexture(std::shared_ptr<TTexture> texture) {}

    virtual void DrawVertices(TRenderer::EDrawType type, const TVertexSet& verts) {}
    virtual void DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& verts,
                                     unsigned short* indices, int indexCount) {}
    // With a target, the target's surface fills its own pixels.
    virtual void FillRect(int left, int top, int right, int bottom, const TColor& color,
                          std::shared_ptr<TTexture> target);
    // A new, empty surface for a texture, owned by the caller. This base makes surfaces
    // in memory.
    virtual TTextureData* NewTextureData();

    virtual bool BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode) {
        return true;
    }
    virtual void EndRenderTarget() {}

    virtual bool GetTextureSquareFlag() const { return true; }
    virtual void SetOption(str key, str value) {}
    virtual str GetOption(str key) const { return str(); }

protected:
    // {x, y, width, height}; the bottom entry is the display.
    struct TViewport {
        int x, y, width, height;
    };
    TViewport mViewport{0, 0, 320, 240};
    std::vector<TViewport> mViewportStack;
};
