#pragma once
// TSlider: a rail of three textures (two end pieces and a middle piece stretched to the
// slider's length) with a thumb the player drags along it; the value runs from 0 to 1.
// The parent hears of value changes (kind 9), the end of a drag (10) and clicks on the
// rail before or after the thumb (11, 12). A horizontal slider draws its rail pieces
// turned by a quarter turn, so one set of pictures serves both orientations.

#include <memory>

#include "core/foundation/vector.h"
#include "core/render/vertexset.h"
#include "core/window/window.h"

class TTexture;
class TImage;

class TSlider : public TWindow {
    KX_WINDOW_CLASS(TSlider, TWindow)

public:
    TSlider();
    ~TSlider() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    float GetValue() const { return mValue; }
    // Clamps to 0..1 and moves the thumb; unless silent the parent hears of it.
    void SetValue(float value, bool silent);
    void SetRailTexture(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> mid, std::shared_ptr<TTexture> bottom);
    void SetSliderTexture(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> rollover);
    // The extent across the rail: the widest rail piece or the thumb, whichever is larger.
    void SetSliderSize();
    void UpdateSliderPos();
    // Writes a rail piece's six vertices at `position` along the rail; returns its length
    // (0, and no vertices, for a missing piece).
    int BuildTexture(const std::shared_ptr<TTexture>& texture, int position, TTransformedLitVert* vertices, bool stretch);

    bool IsHorizontal() const { return mHorizontal; }
    bool IsDragging() const { return mDragging != 0; }
    TImage* GetThumb() const { return mThumb; }

private:
    TRect ThumbRect() const;
    void Send(int kind);
    void ShowThumb(const std::shared_ptr<TTexture>& texture);

    int mDragging = 0;
    bool mInitialised = false;
    TImage* mThumb;
    std::shared_ptr<TTexture> mThumbTexture;
    std::shared_ptr<TTexture> mThumbRollTexture;
    std::shared_ptr<TTexture> mRailTop;
    std::shared_ptr<TTexture> mRailMid;
    std::shared_ptr<TTexture> mRailBottom;
    float mValue = 0;
    float mScale = 1;
    float mAlpha = 1;
    int mOffset = 0;
    int mBreadth = 0;
    bool mHorizontal = false;
};

TWindow* TSliderDynamicCreate();

// The six corners (two triangles) of a textured rectangle; rotate90 swaps its axes, so a
// piece's width runs across and its height along a horizontal rail.
void MakeQuad2d(TTransformedLitVert* out, const TVec2& pos, const TVec2& size, const TVec2& extra, const TVec2& uvScale,
                bool rotate90, float alpha);
