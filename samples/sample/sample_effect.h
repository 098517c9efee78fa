#pragma once
// The sample program's particle effect: a fountain of sparks described in Lua in
// assets/fx/sparks.lua, with its texture beside it. Create it once the display is set,
// then update and draw it on every frame inside the frame's 2D block.

#include <memory>

#include "core/particles/luaparticlesystem.h"

// The effect, or null (with a debug line) when its file is missing or does not compile.
std::unique_ptr<TLuaParticleSystem> CreateSampleEffect();

// Advances the effect by ms milliseconds, then draws it with its emitter at (x, y) in
// playfield pixels. Call it inside a 2D block (a draw-pass hook such as gPostDrawFunc
// opens one with TBegin2d); the sparks move on only while frames are drawn, so a caller
// that draws on demand invalidates the screen after each call.
void UpdateAndDrawSampleEffect(TLuaParticleSystem& effect, int ms, float x, float y);
