#include "core/particles/luaparticlesystem.h"

TFailure TLuaParticleSystem::mDefaultFailureHandler;
TFailure* TLuaParticleSystem::mFailureHandler = &TLuaParticleSystem::mDefaultFailureHandler;
