#pragma once
// Small helpers for the scene's particle effects and sounds: a missing effect file or an
// empty sound name gets a debug line and the scene plays on without it.

#include <memory>

#include "core/foundation/str.h"

class TLuaParticleSystem;
class TSound;

// Loads an effect file; false (with a debug line) when it is missing or does not compile.
bool InitSceneEffect(TLuaParticleSystem& effect, str file);
// Runs one Lua line in the effect's own state.
void RunInEffect(TLuaParticleSystem& effect, str text);
// A number global of the effect's state (0 when absent).
double EffectGlobal(TLuaParticleSystem& effect, str name);
// Whether the effect has particles out (they are drawn, so they need their updates).
bool EffectHasParticles(const TLuaParticleSystem& effect);
// Fetches a sound; an empty name or a missing file gives null (with a debug line).
std::shared_ptr<TSound> GetSceneSound(str name, bool flag, int group);
// Plays, pauses or stops a sound that may be null.
void PlaySceneSound(const std::shared_ptr<TSound>& sound, bool loop = false);
void PauseSceneSound(const std::shared_ptr<TSound>& sound, bool pause);
void KillSceneSound(const std::shared_ptr<TSound>& sound);

// The string table's text of a label; a label the table lacks shows as itself (with a
// debug line), so missing names never all read the same.
str SceneText(str label);
