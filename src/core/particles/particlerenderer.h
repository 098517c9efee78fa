#pragma once
// TParticleRenderer: how an effect's particles are drawn. The renderer declares the
// particle members it reads (as Lua text run before the effect file, so they come first
// in every record), supplies the values every new particle starts with, takes the
// texture and options the effect script chooses, and draws the live particles.

#include <list>
#include <memory>

#include "core/foundation/str.h"
#include "core/foundation/vector.h"

class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;
    // Draws every particle of the list shifted by offset; count is the pool's size, an
    // upper bound of the list's length.
    virtual void Draw(const TVec3& offset, float alpha, const std::list<float*>& particles, int count) = 0;
    virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
    virtual void SetRendererOption(str name, const float (&values)[4]) = 0;
    virtual const float* GetPrototypeParticle() const = 0;
    virtual int GetPrototypeParticleSize() const = 0;
    virtual str GetLuaInitString() const = 0;
};
