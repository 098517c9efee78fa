#pragma once
// TLuaParticleSystem: one particle effect.

#include "core/foundation/debug.h"

class TLuaParticleSystem {
public:
    // Receives the failures of the particle functions; the default writes them to the
    // debug log as "file(line): message".
    static TFailure mDefaultFailureHandler;
    static TFailure* mFailureHandler;
};
