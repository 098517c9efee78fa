/*
 * Gives the engine its millisecond clock: monotonic time counted from a base that can be moved,
 * unless a source set from outside answers instead.
 */
#include <time.h>

#include "core/platform/platform.h"

TPlatform* TPlatform::mPlatform = nullptr;

namespace {
double MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double& TimerBase() {
    static double base = MonotonicMs();
    return base;
}

TPlatform::TTimerSource& TimerSource() {
    static TPlatform::TTimerSource source;
    return source;
}
}  // namespace

uint32_t TPlatform::Timer() {
    if (TimerSource()) return TimerSource()();
    double ms = MonotonicMs() - TimerBase();
    // The first call may take its base after its own reading, so the difference can fall just
    // below zero.
    if (ms <= 0) return 0;
    if (ms >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(ms);
}

void TPlatform::ResetTimerBase() { TimerBase() = MonotonicMs(); }

void TPlatform::SetTimerSource(TTimerSource source) { TimerSource() = std::move(source); }
