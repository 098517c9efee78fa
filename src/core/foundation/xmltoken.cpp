/*
 * Cuts the input into XML tokens and decodes entities. kxGetToken first finds the token's bounds
 * in the raw bytes and only then decodes it, so a '<' written as "&lt;" never splits a token.
 * Decoding works in place in one pass, with the write position never ahead of the read position.
 * The escapedStart flag lets the parser tell a decoded first byte from real markup.
 */
#include "core/foundation/xmltoken.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/foundation/getchar.h"

namespace {
struct TEntity {
    const char* name;
    char value;
};
// The names carry their semicolon but not the '&', which the decoder has already matched; "&amp"
// without ';' therefore stays as text.
const TEntity kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};

// Bytes from 0x80 up are kept away from isspace, whose answer for them depends on the locale;
// parts of a UTF-8 character never end a token.
bool IsSpace(int c) { return c >= 0 && c < 0x80 && isspace(c); }
bool IsDelimiter(int c) { return c == '<' || c == '>' || c == '='; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code point of a character reference's number ("233" or "xE9", between "&#" and
// ";"); 0 when it is no valid character (then the reference stays as text).
uint32_t ReferenceValue(const char* p, const char* end) {
    bool hex = p < end && (*p == 'x' || *p == 'X');
    if (hex) ++p;
    // No digits, as in "&#;" or "&#x;", is no character. Eight digits at most keep the value
    // within 32 bits, even for FFFFFFFF.
    if (p == end || end - p > 8) return 0;
    uint32_t value = 0;
    for (; p < end; ++p) {
        if (hex ? !IsHexDigit(*p) : !(*p >= '0' && *p <= '9')) return 0;
        // Setting bit 0x20 makes the letter lower case: for "xE9", 'E' gives 14, and 14 * 16 + 9
        // is 233.
        int digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return value;
}

// Writes the code point as UTF-8; returns the bytes written (1 to 4).
int PutUtf8(char* out, uint32_t v) {
    if (v < 0x80) {
        out[0] = static_cast<char>(v);
        return 1;
    }
    // 233 (0xE9) takes this branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    if (v < 0x800) {
        out[0] = static_cast<char>(0xC0 | (v >> 6));
        out[1] = static_cast<char>(0x80 | (v & 0x3F));
        return 2;
    }
    if (v < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (v >> 12));
        out[1] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (v & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (v >> 18));
    out[1] = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (v & 0x3F));
    return 4;
}
}  // namespace

int DecodeXmlEntities(char* text, int length, bool* escapedStart) {
    int w = 0;
    // "a&lt;b" goes from 6 bytes to 3. What was written is not read again, so "&amp;lt;" becomes
    // "&lt;" and not '<'.
    for (int r = 0; r < length;) {
        int start = r;
        if (text[r] == '&') {
            const char* rest = text + r + 1;
            int left = length - r - 1;
            for (const TEntity& e : kEntities) {
                int n = static_cast<int>(strlen(e.name));
                if (n <= left && memcmp(rest, e.name, n) == 0) {
                    text[w++] = e.value;
                    r += 1 + n;
                    break;
                }
            }
            if (r == start && left > 0 && rest[0] == '#') {
                // The UTF-8 form is never longer than the reference, so it is written in
                // place.
                const char* semicolon = static_cast<const char*>(memchr(rest + 1, ';', left - 1));
                uint32_t value = semicolon ? ReferenceValue(rest + 1, semicolon) : 0;
                if (value != 0) {
                    w += PutUtf8(text + w, value);
                    r = static_cast<int>(semicolon - text) + 1;
                }
            }
            if (r != start && start == 0 && escapedStart) *escapedStart = true;
        }
        // r has not moved, so nothing was decoded here: the byte is copied, a lone '&' included.
        if (r == start) text[w++] = text[r++];
    }
    return w;
}

void removeXMLEscapeChars(str& text, int* length, bool* escapedStart) {
    int n = static_cast<int>(text.length());
    // A negative *length, or one past the end, means the whole text; a smaller one cuts the rest
    // off.
    if (length && *length >= 0 && *length < n) n = *length;
    std::string bytes(text.c_str(), static_cast<size_t>(n));
    int decoded = DecodeXmlEntities(bytes.data(), n, escapedStart);
    text = str(bytes.data(), static_cast<unsigned long>(decoded));
    if (length) *length = decoded;
}

str kxGetToken(TGetChar* src, bool* quoted, bool* escapedStart, int* length) {
    std::string token;
    token.reserve(256);
    *quoted = false;
    *escapedStart = false;
    int c;
    do {
        c = src->DoGetChar();
    } while (IsSpace(c));
    if (c < 0) {
        *length = 0;
        return str();
    }
    if (IsDelimiter(c)) {
        token += static_cast<char>(c);
    } else {
        // Only a quote at the start opens a quoted string; further in it is an ordinary byte.
        // Without a closing quote the string runs to the end of the input.
        bool inQuotes = c == '"';
        *quoted = inQuotes;
        if (!inQuotes) token += static_cast<char>(c);
        bool endedByClose = false;
        while ((c = src->DoGetChar()) >= 0) {
            if (inQuotes) {
                if (c == '"') break;
            } else if (IsSpace(c) || IsDelimiter(c)) {
                // Put back, because a delimiter is the next token itself.
                src->UngetChar(c);
                endedByClose = c == '>';
                break;
            }
            token += static_cast<char>(c);
        }
        // "br/>": the slash of a self-closing tag is a token of its own.
        if (endedByClose && token.size() >= 2 && token.back() == '/') {
            // The '>' was put back before, so the slash is read first, then '>'. The size test
            // leaves a lone "/" whole; stripped, it would be empty and look like the end of the
            // input.
            src->UngetChar('/');
            token.pop_back();
        }
    }
    int n = DecodeXmlEntities(token.data(), static_cast<int>(token.size()), escapedStart);
    *length = n;
    return str(token.data(), static_cast<unsigned long>(n));
}
