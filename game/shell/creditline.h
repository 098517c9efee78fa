#pragma once
// CreditLine: one line of the credits file as marked-up text. Blanks and tabs around the
// line are dropped, and a part in square brackets becomes a bold heading of the given
// colour (eight hexadecimal digits) and line height.

#include "core/foundation/str.h"

str CreditLine(const char* line, str colour, int size);
