#pragma once
// MarrowickImage: one pickable picture of a hidden-object scene: a sprite at a position
// with a name and a point value, hit-tested against the alpha of its drawn pixels. A
// found picture swells twice over about a second and then goes; a hinted one pulses
// under a bright copy of itself for two seconds. The mini-games use it as a plain holder
// of a sprite at a position.

#include <memory>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/render/drawspec.h"

class TSprite;

class MarrowickImage {
public:
    enum EState { kNormal = 0, kTransient = 2, kInactive = 3 };

    MarrowickImage();

    // Back to normal and unlisted; score, sprite, position and strings stay.
    void Reset();
    void Found();
    bool IsFound() const { return mFound; }
    bool IsTransient() const { return mState == kTransient; }
    bool IsInactive() const { return mState == kInactive; }
    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }

    void SetName(str name) { mName = name; }
    str GetName() const { return mName; }
    void SetScore(int score) { mScore = score; }
    int GetScore() const { return mScore; }
    void SetImagePath(str path) { mImagePath = path; }
    str GetImagePath() const { return mImagePath; }
    bool HasImageToLoad() const { return !mImagePath.empty(); }
    void SetListed(bool listed) { mListed = listed; }
    bool IsListed() const { return mListed; }
    float GetScale() const { return mScale; }

    void SetLocation(float x, float y);
    TDrawSpec GetLocation() const { return mDrawSpec; }
    void CreateSprite(str path);
    // Loads the picture still to be loaded; false when there is none.
    bool LoadImage();
    std::shared_ptr<TSprite> GetSprite() const { return mSprite; }
    // The screen rectangle of the picture as drawn; empty without a sprite.
    TRect GetRect() const;

    // Pixel-exact: the drawn pixel under the point must have at least the threshold's
    // alpha. Never true for a found picture or one without a sprite.
    bool IsClicked(const TPoint& point) const;
    static void SetTresholdAlpha(int threshold) { sTresholdAlpha = threshold; }
    static int GetTresholdAlpha() { return sTresholdAlpha; }

    // Hint highlight.
    void ActivateSpecialEffects();
    void UpdateSpecialEffects(int elapsedMs);
    bool IsHighlighted() const { return mHighlightActive; }
    // Advances the found-zoom; true once it has finished (the picture is then inactive).
    bool ZoomHiddenObject(unsigned elapsedMs);

    void DrawSpecialEffects();
    void Draw();

private:
    int mState = kNormal;
    bool mFound = false;
    float mScale = 1.0f;
    int mZoomClock = 0;
    int mScore = 30;
    std::shared_ptr<TSprite> mSprite;
    TDrawSpec mDrawSpec;
    str mName;
    str mImagePath;
    bool mHighlightActive = false;
    int mHighlightClock = 0;
    bool mListed = false;

    static int sTresholdAlpha;
};
