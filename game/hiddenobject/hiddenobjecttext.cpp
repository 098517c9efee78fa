/*
 * Compares two names by length alone, for sorting.
 */
#include "game/hiddenobject/hiddenobjecttext.h"

// Strict less-than: names of equal length count as equivalent, as sorting requires.
bool SortNameInDescendingOrder(const str& a, const str& b) { return a.length() < b.length(); }
