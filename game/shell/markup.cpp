#include "game/shell/markup.h"

str MarkupEscape(const str& text) {
    str out;
    for (unsigned i = 0; i < text.length(); ++i) {
        char c = static_cast<char>(text[i]);
        if (c == '<' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
