#pragma once
// BackGroundParallax: a background picture repeated across the screen and scrolled
// sideways; the offset (in picture widths) wraps into [0, 1) whichever way it moves.

#include <memory>

#include "game/hiddenobject/backgroundlayer.h"

class TTexture;

class BackGroundParallax : public Backgroundlayer {
public:
    BackGroundParallax() = default;
    ~BackGroundParallax() override;

    void Draw() override;
    void OnTaskAnimate(unsigned int elapsedMs) override;
    bool Moves() const override { return true; }

    void SetParallaxTexture(str name);
    void SetParallaxSpeed(float speed) { mSpeed = speed; }
    float GetParallaxSpeed() const { return mSpeed; }
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    // Brings the offset into [0, 1) and returns it.
    float WrapOffset();

private:
    float mSpeed = 0.0f;
    std::shared_ptr<TTexture> mTexture;
};
