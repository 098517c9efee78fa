/*
 * Keeps a picture's sprite, place and state, and animates it by two clocks that the caller
 * advances with elapsed milliseconds. Found turns a picture transient, and repeated
 * ZoomHiddenObject calls then swell it until it becomes inactive. The hint highlight runs on its
 * own clock and flag, apart from that state. The zoom scales the sprite's own matrix while
 * mDrawSpec holds the position, so resetting one leaves the other alone.
 */
#include "game/hiddenobject/marrowickimage.h"

#include <cstdlib>

#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"

int MarrowickImage::sTresholdAlpha = 150;

MarrowickImage::MarrowickImage() : mDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0) {}

void MarrowickImage::Reset() {
    mState = kNormal;
    mFound = false;
    mScale = 1.0f;
    mZoomClock = 0;
    mListed = false;
    mHighlightActive = false;
    mHighlightClock = 0;
    // ZoomHiddenObject leaves its scale in the sprite's own matrix, so a picture reset in mid-zoom
    // would otherwise stay enlarged.
    if (mSprite) mSprite->mDrawSpec.mMatrix.Identity();
}

void MarrowickImage::Found() {
    mFound = true;
    mState = kTransient;
}

void MarrowickImage::SetLocation(float x, float y) { mDrawSpec = TDrawSpec(TVec2(x, y), 1.0f, 1.0f, 0); }

void MarrowickImage::CreateSprite(str path) { mSprite = TSprite::Create(0, TTexture::Get(path, 0)); }

bool MarrowickImage::LoadImage() {
    if (mImagePath.empty()) return false;
    CreateSprite(mImagePath);
    // Clearing the path makes HasImageToLoad false, so the same picture is not loaded twice.
    mImagePath = str();
    return true;
}

TRect MarrowickImage::GetRect() const {
    if (!mSprite) return TRect{0, 0, 0, 0};
    return mSprite->GetRect(mDrawSpec, -1);
}

bool MarrowickImage::IsClicked(const TPoint& point) const {
    if (mFound || mState == kInactive || !mSprite) return false;
    return mSprite->HitTest(point, mDrawSpec, sTresholdAlpha, -1);
}

void MarrowickImage::ActivateSpecialEffects() {
    mHighlightActive = true;
    mHighlightClock = 0;
}

void MarrowickImage::UpdateSpecialEffects(int elapsedMs) {
    if (!mHighlightActive) return;
    mHighlightClock += elapsedMs;
    // The highlight is still on at exactly 2000 ms and ends at the first update past it.
    if (mHighlightClock > 2000) {
        mHighlightActive = false;
        mHighlightClock = 0;
    }
}

bool MarrowickImage::ZoomHiddenObject(unsigned elapsedMs) {
    if (mSprite) mSprite->mDrawSpec.mMatrix.Identity();
    if (mZoomClock <= 999) {
        mZoomClock += static_cast<int>(elapsedMs);
        // The clock folds into two 500 ms triangles: at 250 ms t is 250 and the scale 1.5, at 400
        // ms t is 100 and the scale 1.2, at 500 ms it is back to 1.0.
        int t = mZoomClock % 500;
        if (t >= 250) t = 500 - t;
        mScale = 1.0f + static_cast<float>(t) * 0.5f / 250.0f;
        if (mSprite) mSprite->mDrawSpec.mMatrix.Scale(mScale, mScale);
        return false;
    }
    // Reached on the call after the clock has come to 1000 or more; the matrix was set to identity
    // above, so no scale is left behind.
    mState = kInactive;
    mZoomClock = 0;
    return true;
}

void MarrowickImage::DrawSpecialEffects() {
    if (!mHighlightActive || !mSprite || !mSprite->GetTexture()) return;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetBlendMode(TRenderer::kBlendAdditive);
    // The copy shrinks and grows once a second: 1.3 at clock 0, 1.0 at 500, 1.3 again at 1000.
    const float scale = 1.0f + 0.3f * static_cast<float>(std::abs(500 - mHighlightClock % 1000)) / 500.0f;
    mSprite->GetTexture()->DrawSprite(mDrawSpec.mMatrix.m[2][0], mDrawSpec.mMatrix.m[2][1], 1.0f, scale, 0.0f, 0);
    renderer->SetBlendMode(TRenderer::kBlendNormal);
}

void MarrowickImage::Draw() {
    DrawSpecialEffects();
    if (mSprite) mSprite->Draw(mDrawSpec, -1);
}
