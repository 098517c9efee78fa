#pragma once
// Plain text (a player's name) for the text mark-up: '<' and '\' are escaped, so the
// text shows as typed and never opens a tag.

#include "core/foundation/str.h"

str MarkupEscape(const str& text);
