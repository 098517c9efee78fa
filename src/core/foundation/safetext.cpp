/*
 * Decodes UTF-8 strictly, one character at a time, and tells displayable code points from those
 * that are not. The plain-text test and the log formatter both step through Utf8Character and
 * IsControlOrFormat; the first gives up at a bad character, while the second writes its bytes as
 * escapes and goes on. A decoded length of 0 marks malformed input, so a caller must deal with it
 * before advancing.
 */
#include "core/foundation/safetext.h"

#include <cstdio>

namespace {
// The format characters (Unicode category Cf), as ranges of code points.
struct TRange {
    uint32_t first, last;
};
constexpr TRange kFormat[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};
}  // namespace

bool IsControlOrFormat(uint32_t code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return true;  // Cc
    if (code == 0x2028 || code == 0x2029) return true;               // Zl, Zp
    for (const TRange& r : kFormat)
        if (code >= r.first && code <= r.last) return true;
    return false;
}

size_t Utf8Character(const char* p, size_t n, uint32_t* code) {
    if (n == 0) return 0;
    const unsigned lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    const size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (more == 0 || lead > 0xF4 || more >= n) return 0;
    // The mask keeps the payload bits of the lead byte: for 0xE2, more is 2, the mask 0x0F and the
    // start value 2.
    uint32_t c = lead & (0x3Fu >> more);
    for (size_t k = 1; k <= more; ++k) {
        const unsigned next = static_cast<unsigned char>(p[k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length; the bytes C0 80 decode to 0, below 0x80, and are
    // refused as overlong.
    static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *code = c;
    return more + 1;
}

bool IsPlainText(const char* p, size_t n) {
    for (size_t i = 0; i < n;) {
        uint32_t code = 0;
        const size_t length = Utf8Character(p + i, n - i, &code);
        if (length == 0 || IsControlOrFormat(code)) return false;
        i += length;
    }
    return true;
}

std::string LoggableName(const std::string& text, size_t longest) {
    std::string line;
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        uint32_t code = 0;
        size_t length = Utf8Character(p + i, n - i, &code);
        const bool shown = length != 0 && !IsControlOrFormat(code) && code != '\\' && code != '"';
        // A malformed byte is consumed alone, so the loop advances and the next byte can start a
        // character.
        if (length == 0) length = 1;
        // The limit counts source bytes; an escaped byte takes four characters, so the line itself
        // can be longer.
        if (i + length > longest) break;
        for (size_t k = 0; k < length; ++k) {
            if (shown) {
                line += p[i + k];
            } else {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(p[i + k]));
                line += escape;
            }
        }
        i += length;
    }
    if (i < n) line += "...";
    return line;
}
