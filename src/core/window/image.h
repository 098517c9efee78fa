#pragma once
// TImage: a window that shows one texture at its top-left corner, sized to the texture
// times a scale: pictures in dialogs, the layers of a button, a slider's thumb. It may be
// mirrored and turned by a quarter turn. Without the style key "alpha" it is opaque (it
// hides what lies behind it when it fills its layer) while it has a picture. A picture
// that fails to load leaves the window the size its style (or its parent) gives.

#include <memory>

#include "core/window/window.h"

class TTexture;

class TImage : public TWindow {
    KX_WINDOW_CLASS(TImage, TWindow)

public:
    explicit TImage(bool renderTarget = true);
    ~TImage() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;

    // Stores the texture and scale; a texture sizes the window.
    void SetTexture(std::shared_ptr<TTexture> texture, float scale);
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    float GetScale() const { return mScale; }
    void SetRotate(bool rotate);
    bool GetRotate() const { return mRotate; }
    // Mirror flags of the draw spec: 1 horizontal, 2 vertical.
    void SetDrawFlags(unsigned flags);
    unsigned GetDrawFlags() const { return mDrawFlags; }

private:
    void SizeToTexture();

    std::shared_ptr<TTexture> mTexture;
    float mScale = 1.0f;
    float mOpacity = 1.0f;
    unsigned mDrawFlags = 0;
    bool mRotate = false;
    bool mSeeThrough = false;  // the style's "alpha"
};

TWindow* TImageDynamicCreate();
