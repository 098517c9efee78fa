#pragma once
// HiddenObjectText: one laid-out name of the list of objects to find.

#include "core/foundation/color.h"
#include "core/foundation/str.h"

struct HiddenObjectText {
    int x = 0;
    int y = 0;
    str text;
    TColor color{0, 0, 0, 0};
    int width = 0;
};

// The "less" of the name sort: shorter names (in bytes) first.
bool SortNameInDescendingOrder(const str& a, const str& b);
