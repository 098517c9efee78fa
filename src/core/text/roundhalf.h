#pragma once
// Rounding used by text layout and the rasteriser.

#include <algorithm>
#include <cmath>

// Rounds half away from zero; values beyond +-1e8 are clamped first and NaN gives 0, so
// the result always fits an int. Inline, without a library call: the rasteriser rounds
// every edge crossing. The sum is exact in double for every float that can round either
// way, so truncating it rounds exactly as lround does.
inline int RoundHalfAway(float v) {
    if (!std::isfinite(v)) return 0;
    const double d = std::clamp(v, -1.0e8f, 1.0e8f);
    return int(d >= 0 ? d + 0.5 : d - 0.5);
}
