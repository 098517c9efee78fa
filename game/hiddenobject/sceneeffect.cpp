/*
 * Lets a scene play on when an effect file, a sound or a text is missing: the gap is logged where
 * it is found, and later calls on it do nothing or fall back. For effects the failure is kept as a
 * number in the effect's own Lua state, set by InitSceneEffect and read by RunInEffect. For sounds
 * a null pointer plays that part, so callers can pass on whatever GetSceneSound returned.
 */
#include "game/hiddenobject/sceneeffect.h"

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/script/script.h"
#include "core/sound/sound.h"

namespace {
// Marks the state of an effect whose file is missing: the scene's lines for it are then
// not run (they would only fail on the members the file should have made).
const char* const kMissing = "kxSceneEffectMissing";

// An effect without a script state cannot be marked, and need not be: RunInEffect skips it for the
// lack of a state.
void MarkMissing(TLuaParticleSystem& effect) {
    if (TScript* script = effect.GetScript()) script->SetGlobalNumber(kMissing, 1);
}
}  // namespace

bool InitSceneEffect(TLuaParticleSystem& effect, str file) {
    if (file.empty()) {
        WriteDbg("Scene: no effect file named; the effect stays empty");
        MarkMissing(effect);
        return false;
    }
    if (!effect.Init(file)) {
        WriteDbg("Scene: effect \"%s\" cannot be loaded; the effect stays empty", file.c_str());
        MarkMissing(effect);
        return false;
    }
    return true;
}

void RunInEffect(TLuaParticleSystem& effect, str text) {
    TScript* script = effect.GetScript();
    // An absent global reads as 0, so an effect that was not marked runs its line.
    if (script && script->GetGlobalNumber(kMissing) == 0) script->DoLuaString(text, -1, 0);
}

double EffectGlobal(TLuaParticleSystem& effect, str name) {
    TScript* script = effect.GetScript();
    return script ? script->GetGlobalNumber(name) : 0.0;
}

bool EffectHasParticles(const TLuaParticleSystem& effect) {
    const TParticleCollection* particles = effect.GetParticles();
    return particles && particles->GetCount() > 0;
}

std::shared_ptr<TSound> GetSceneSound(str name, bool flag, int group) {
    if (name.empty()) {
        WriteDbg("Scene: a sound is not named; it stays silent");
        return nullptr;
    }
    std::shared_ptr<TSound> sound = TSound::Get(name, flag, group);
    if (!sound) WriteDbg("Scene: sound \"%s\" cannot be loaded; it stays silent", name.c_str());
    return sound;
}

void PlaySceneSound(const std::shared_ptr<TSound>& sound, bool loop) {
    if (sound) sound->Play(loop);
}

void PauseSceneSound(const std::shared_ptr<TSound>& sound, bool pause) {
    if (sound) sound->Pause(pause);
}

void KillSceneSound(const std::shared_ptr<TSound>& sound) {
    if (sound) sound->Kill();
}

str SceneText(str label) {
    str text = TStringTable::GetInstance()->GetString(label);
    // The table answers "#####" for a label it lacks; the second test lets a label that is itself
    // "#####" through without a debug line.
    if (text == "#####" && label != "#####") {
        WriteDbg("Scene: no text for the label \"%s\"; the label is shown", label.c_str());
        return label;
    }
    return text;
}
