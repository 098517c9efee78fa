#pragma once
// Backgroundlayer: a still, full-screen background picture of a level, centred on the
// 800 x 600 playfield.

#include <memory>

#include "core/foundation/str.h"

class TSprite;

class Backgroundlayer {
public:
    Backgroundlayer() = default;
    virtual ~Backgroundlayer();
    Backgroundlayer(const Backgroundlayer&) = delete;
    Backgroundlayer& operator=(const Backgroundlayer&) = delete;

    virtual void Draw();
    virtual void OnTaskAnimate(unsigned int /*elapsedMs*/) {}
    // Whether the layer's picture changes from frame to frame.
    virtual bool Moves() const { return false; }

    void SetBGTexture(str name);
    std::shared_ptr<TSprite> GetSprite() const { return mSprite; }
    float GetOffset() const { return mOffset; }

protected:
    float mOffset = 0.0f;
    std::shared_ptr<TSprite> mSprite;
};
