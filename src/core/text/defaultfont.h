#pragma once
// The built-in font: a whole ".mvec" file image compiled into the program (generated at
// build time from assets/fonts/default.mvec).

#include <cstddef>

extern const unsigned char kDefaultFont[];
extern const std::size_t kDefaultFontSize;
