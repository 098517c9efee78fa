#pragma once
// TParticleRenderer: how an effect's particles are drawn. The renderer declares the
// particle members it reads (as Lua text run before the effect file, so they come first
// in every record), supplies the values every new particle starts with, takes the
// texture and options the effect script chooses, and draws the live particles.

#include <memory>

#include "core/foundation/str.h"
#include "core/foundation/vector.h"

class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;
    // Draws `live` particle records, the first at `first` and the others following it
    // strideFloats apart, in that order, shifted by offset; count is the pool's size, an
    // upper bound of live.
    virtual void Draw(const TVec3& offset, float alpha, const float* first, int live, int strideFloats,
                      int count) = 0;
    virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
    virtual void SetRendererOption(str name, const float (&values)[4]) = 0;
    virtual const float* GetPrototypeParticle() const = 0;
    virtual int GetPrototypeParticleSize() const = 0;
    virtual str GetLuaInitString() const = 0;
};
