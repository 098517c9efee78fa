#pragma once
// The XML reader's tokenizer and entity decoding (also used by the string tables).

#include "core/foundation/str.h"

class TGetChar;

// Reads the next token: "<", ">" or "=" alone, a double-quoted string (quoted set, quotes
// dropped), or a run of other bytes up to white space or one of "<>=". The text "br/>"
// gives "br", "/" and ">". Entities are decoded; escapedStart tells that the first byte
// came from one. length receives the decoded length, 0 at the end of input.
str kxGetToken(TGetChar* src, bool* quoted, bool* escapedStart, int* length);

// Decodes "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and the character references "&#N;"
// and "&#xH;" (as UTF-8) in the first length bytes of text, in place; unknown entities
// and references to no valid character (0, surrogates, past U+10FFFF) stay as written.
// Returns the new length. escapedStart (may be null) is set when an entity stood at byte 0.
int DecodeXmlEntities(char* text, int length, bool* escapedStart);
void removeXMLEscapeChars(str& text, int* length, bool* escapedStart);
