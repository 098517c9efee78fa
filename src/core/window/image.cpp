/*
 * Shows one texture in a window and keeps the window's size and opaque flag in step with it. Init
 * reads the style and hands the picture to SetTexture, which stores it with its scale, sizes the
 * window through SizeToTexture and works out the opaque flag again. Draw builds its sprite spec
 * afresh from the stored scale, turn and mirror flags, so the setters only have to change that
 * state and invalidate.
 */
#include "core/window/image.h"

#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/window/windowstyle.h"

TWindow* TImageDynamicCreate() { return new TImage(true); }
TClassId TImage::ClassId() { return KX_CLASS_ID_OF(TImageDynamicCreate); }

TImage::TImage(bool renderTarget) {
    if (renderTarget) mFlags |= kWindowRenderTarget;
    SetFlags(mFlags | kWindowOpaque);
}

TImage::~TImage() { mTexture.reset(); }

void TImage::Init(TWindowStyle& style) {
    str image = style.GetString("image", "");
    str mask = style.GetString("mask", "");
    float scale = static_cast<float>(style.GetNumber("scale", 1.0));
    unsigned textureFlags = 0;
    if (style.GetBool("alpha", false)) {
        textureFlags |= TTexture::kAlpha;
        mSeeThrough = true;
        SetFlags(mFlags & ~kWindowOpaque);
    }
    if (style.GetBool("mipmap", false)) textureFlags |= TTexture::kMipmap;
    if (style.GetBool("hflip", false)) mDrawFlags |= TDrawSpec::kMirrorHorizontal;
    if (style.GetBool("vflip", false)) mDrawFlags |= TDrawSpec::kMirrorVertical;
    if (style.GetBool("rotate", false)) mRotate = true;
    std::shared_ptr<TTexture> texture;
    if (!image.empty() && !mask.empty()) texture = TTexture::GetMerged(image, mask, textureFlags);
    else if (!image.empty()) texture = TTexture::Get(image, textureFlags);
    // Comes after the keys above are read: SetTexture uses mRotate for the size and mSeeThrough
    // for the opaque flag.
    SetTexture(texture, scale);
    if (!image.empty() && !texture && mParent) {
        // A picture that failed to load (its loader said why): the window keeps the size
        // its style gives, its parent's for what the style leaves open, so that what lies
        // inside it still shows and takes the mouse.
        constexpr double kAbsent = -1e300;
        // GetNumber returns the default for a missing key, so an impossible size tells a missing w
        // from a given 0.
        bool wGiven = style.GetNumber("w", kAbsent) != kAbsent;
        bool hGiven = style.GetNumber("h", kAbsent) != kAbsent;
        // With only w given, in a parent of 800 by 600, this sets 0 by 600 before TWindow::Init
        // takes the style.
        SetWindowSize(wGiven ? 0 : mParent->GetWindowWidth(), hGiven ? 0 : mParent->GetWindowHeight());
    }
    TWindow::Init(style);
}

void TImage::SizeToTexture() {
    // Adding 0.5 rounds to the nearest pixel: 15 pixels at scale 0.5 give 7.5, so 8.
    auto w = static_cast<unsigned>(mTexture->GetWidth() * mScale + 0.5f);
    auto h = static_cast<unsigned>(mTexture->GetHeight() * mScale + 0.5f);
    if (mRotate) SetWindowSize(h, w);
    else SetWindowSize(w, h);
}

void TImage::SetTexture(std::shared_ptr<TTexture> texture, float scale) {
    mTexture = std::move(texture);
    mScale = scale;
    if (mTexture) SizeToTexture();
    // Without a picture nothing hides what lies behind the window.
    bool opaque = mTexture && !mSeeThrough;
    SetFlags(opaque ? (mFlags | kWindowOpaque) : (mFlags & ~kWindowOpaque));
    Invalidate();
}

void TImage::SetRotate(bool rotate) {
    if (rotate == mRotate) return;
    mRotate = rotate;
    if (mTexture) SizeToTexture();
    Invalidate();
}

void TImage::SetDrawFlags(unsigned flags) {
    mDrawFlags = flags;
    Invalidate();
}

void TImage::Draw() {
    if (!mTexture) return;
    TBegin2d block;
    TDrawSpec spec;
    if (mScale != 1.0f) spec.mMatrix.Scale(mScale);
    spec.mMatrix.m[2][0] = 0;
    spec.mMatrix.m[2][1] = 0;
    spec.mMatrix.m[2][2] = 1;
    spec.mCenter = TVec2(0, 0);
    spec.mAlpha = mOpacity;
    spec.mFlags = mDrawFlags | TDrawSpec::kUseCenter;
    if (mRotate) {
        // The centre is in unscaled texture pixels; the quarter turn about the lower left corner
        // goes with the swapped size set by SizeToTexture.
        spec.mCenter = TVec2(0, static_cast<float>(mTexture->GetHeight()));
        spec.mMatrix.Rotate(1.5707964f);
    }
    mTexture->DrawSprite(spec);
}
