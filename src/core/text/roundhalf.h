#pragma once
// Rounding used by text layout and the rasteriser.

#include <algorithm>
#include <cmath>

// Rounds half away from zero; values beyond +-1e8 are clamped first and NaN gives 0, so
// the result always fits an int.
inline int RoundHalfAway(float v) {
    if (!std::isfinite(v)) return 0;
    return int(std::lround(std::clamp(v, -1.0e8f, 1.0e8f)));
}
