#pragma once
// GameText: a text of the game's string table by its key, or the given English text where
// the table has none (no table, an empty entry or the table's "#####" for a missing key),
// so that a key never reaches the screen.

#include "core/foundation/str.h"

str GameText(const char* key, const char* fallback);
