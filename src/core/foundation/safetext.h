#pragma once
// Text from outside the program (player names, pack member names, file names, what a
// helper process sends) as it may be shown or logged: well-formed UTF-8 without the
// characters that change how a line reads rather than adding to it. Those are the control
// characters (C0, DEL, C1 such as U+0085 NEXT LINE), the format characters (such as U+202E
// RIGHT-TO-LEFT OVERRIDE or U+200B ZERO WIDTH SPACE) and the line and paragraph separators.

#include <cstddef>
#include <cstdint>
#include <string>

// Whether a code point is a control (Cc), format (Cf), line separator (Zl) or paragraph
// separator (Zp) character.
bool IsControlOrFormat(uint32_t code);
// The length of the well-formed UTF-8 character at p (of the n bytes there), with its code
// point in *code; 0 for a byte that starts none (a stray continuation byte, an overlong
// form, a surrogate, a cut sequence, a byte that never occurs).
size_t Utf8Character(const char* p, size_t n, uint32_t* code);
// Whether n bytes are well-formed UTF-8 without control or format characters.
bool IsPlainText(const char* p, size_t n);
// The text as one safe log line: printable characters as they are; a control or format
// character, a byte of no character, a backslash and a double quote as \xNN for each of
// their bytes. Text longer than `longest` bytes is cut there (before a character that does
// not fit whole) and ends in "...".
std::string LoggableName(const std::string& text, size_t longest = 200);
