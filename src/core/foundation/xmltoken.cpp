#include "core/foundation/xmltoken.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/foundation/getchar.h"

namespace {
struct TEntity {
    const char* name;
    char value;
};
const TEntity kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};

bool IsSpace(int c) { return c >= 0 && c < 0x80 && isspace(c); }
bool IsDelimiter(int c) { return c == '<' || c == '>' || c == '='; }

// The low 8 bits of the number atoi reads from [p, end).
char NumericValue(const char* p, const char* end) {
    while (p < end && IsSpace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    unsigned value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<char>(value & 0xFF);
}
}  // namespace

int DecodeXmlEntities(char* text, int length, bool* escapedStart) {
    int w = 0;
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
                const char* semicolon = static_cast<const char*>(memchr(rest + 1, ';', left - 1));
                if (semicolon) {
                    text[w++] = NumericValue(rest + 1, semicolon);
                    r = static_cast<int>(semicolon - text) + 1;
                }
            }
            if (r != start && start == 0 && escapedStart) *escapedStart = true;
        }
        if (r == start) text[w++] = text[r++];
    }
    return w;
}

void removeXMLEscapeChars(str& text, int* length, bool* escapedStart) {
    int n = static_cast<int>(text.length());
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
        bool inQuotes = c == '"';
        *quoted = inQuotes;
        if (!inQuotes) token += static_cast<char>(c);
        bool endedByClose = false;
        while ((c = src->DoGetChar()) >= 0) {
            if (inQuotes) {
                if (c == '"') break;
            } else if (IsSpace(c) || IsDelimiter(c)) {
                src->UngetChar(c);
                endedByClose = c == '>';
                break;
            }
            token += static_cast<char>(c);
        }
        // "br/>": the slash of a self-closing tag is a token of its own.
        if (endedByClose && token.size() >= 2 && token.back() == '/') {
            src->UngetChar('/');
            token.pop_back();
        }
    }
    int n = DecodeXmlEntities(token.data(), static_cast<int>(token.size()), escapedStart);
    *length = n;
    return str(token.data(), static_cast<unsigned long>(n));
}
