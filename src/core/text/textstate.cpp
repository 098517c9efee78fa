/*
 * Reads the tags of marked-up text and keeps the style they leave in force. Each tag is first
 * copied into a normal form, then matched by its first letters, and its attributes are looked up
 * in that copy. Fonts and alignments nest on small fixed stacks, while bold, italic, underline,
 * link and outline are single values that a closing tag resets. What concerns the layout itself,
 * such as line breaks and tabs, goes back to the caller in the result. Reset() has to come first,
 * as it fills the bottom entry of both stacks.
 */
#include "core/text/textstate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// A colour attribute: hexadecimal after an optional '#'; eight digits carry alpha when
// `withAlpha`, otherwise the value is RRGGBB with alpha 1.
bool ParseColour(const char* value, bool withAlpha, TColor* out) {
    if (*value == '#') ++value;
    size_t digits = 0;
    while (std::isxdigit(static_cast<unsigned char>(value[digits]))) ++digits;
    // The output is left alone on failure, so a font or outline tag with an unreadable colour
    // keeps the one it had.
    if (digits == 0) return false;
    unsigned long v = std::strtoul(value, nullptr, 16) & 0xFFFFFFFFul;
    // Shorter values are read as one number and not widened: "fff" is 0x000FFF, so red 0, green 15
    // and blue 255.
    if (withAlpha && digits == 8)
        *out = TColor(float((v >> 24) & 0xFF) / 255, float((v >> 16) & 0xFF) / 255,
                      float((v >> 8) & 0xFF) / 255, float(v & 0xFF) / 255);
    else
        *out = TColor(float((v >> 16) & 0xFF) / 255, float((v >> 8) & 0xFF) / 255,
                      float(v & 0xFF) / 255, 1);
    return true;
}

// An integer attribute, clamped to a sane range (values come from text a player may type).
int ToInt(const char* value, long low, long high) {
    // Text that is no number reads as 0 before the clamp. strtol limits huge numbers to the range
    // of long, so they end at the high or low bound.
    return int(std::clamp(std::strtol(value, nullptr, 10), low, high));
}

const long kMaxPixels = 1 << 14;

}  // namespace

void TTextState::Reset(const str& face, int size, const TColor& colour) {
    for (auto& f : mFonts) f = TFontEntry();
    mFonts[0] = {face, size, colour};
    mFontIndex = 0;
    mBold = mItalic = mUnderline = false;
    for (int& a : mAlign) a = 0;
    mAlign[0] = -1;
    mAlignIndex = 0;
    mLinkId = str();
    mLinkColor = colour;
    mOutlineSize = 0;
    mOutlineColor = TColor(0, 0, 0, 0);
}

void TTextState::PushAlign(int align) {
    // On a full stack the top entry is overwritten. Entry 0 is never written here, so the
    // graphic's own alignment survives surplus closing tags.
    if (mAlignIndex < kStackDepth - 1) ++mAlignIndex;
    mAlign[mAlignIndex] = align;
}

void TTextState::PopAlign() {
    if (mAlignIndex > 0) --mAlignIndex;
}

bool TTextState::GetAttribute(const char* tag, const char* name, char* out, size_t outSize) {
    if (!tag || !name || !*name || !out || outSize == 0) return false;
    *out = 0;
    const char* at = std::strstr(tag, name);
    if (!at) return false;
    at += std::strlen(name);
    char quote = '"';
    const char* open = std::strchr(at, quote);
    if (!open) {
        quote = '\'';
        open = std::strchr(at, quote);
    }
    if (!open) return false;
    const char* close = std::strchr(open + 1, quote);
    if (!close) return false;
    size_t n = std::min(size_t(close - open - 1), outSize - 1);
    std::memcpy(out, open + 1, n);
    out[n] = 0;
    return true;
}

uint32_t TTextState::DecodeChar(const char* text, int length, int index, int* size) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    unsigned lead = p[index];
    int n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (index + n > length) {
        *size = length - index;
        return 0xFFFD;
    }
    *size = n;
    if (n == 1) return lead;
    // The mask keeps the payload bits of the lead byte, 0x1F for two bytes. The bytes C3 A9 give
    // 3, then 3 << 6 | 0x29, which is 0xE9.
    uint32_t code = lead & (0x7Fu >> n);
    for (int k = 1; k < n; ++k) code = code << 6 | (p[index + k] & 0x3Fu);
    return code;
}

size_t TTextState::TagLength(const char* text, size_t length) {
    if (!text || length == 0 || text[0] != '<') return 0;
    const void* end = std::memchr(text, '>', length);
    return end ? size_t(static_cast<const char*>(end) - text) + 1 : 0;
}

bool TTextState::ParseTag(const char* text, size_t length, TTagResult* result) {
    *result = TTagResult();
    size_t tagLength = TagLength(text, length);
    if (tagLength == 0) return false;

    // The normalised copy: blanks outside quotes dropped, lower case except from '=' up to
    // the next blank.
    char tag[kMaxTagLength + 1];
    // A tag reading Font Size="12" FACE="Arial" becomes fontsize="12"face="Arial", with no blank
    // after the name, which is why names are matched by prefix below.
    size_t n = 0;
    bool quoted = false, keepCase = false;
    for (size_t i = 0; i < tagLength && n < kMaxTagLength; ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            quoted = !quoted;
        } else if (c == ' ') {
            keepCase = false;
            if (!quoted) continue;
        } else if (c == '=') {
            keepCase = true;
        }
        tag[n++] = keepCase ? c : char(std::tolower(static_cast<unsigned char>(c)));
    }
    tag[n] = 0;
    // The whole tag is skipped even when its copy was cut at kMaxTagLength; attributes beyond the
    // cut are not seen.
    result->mConsumed = int(tagLength);

    const char* name = tag + 1;
    auto is = [&](const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; };
    char value[kMaxTagLength + 1];
    auto attribute = [&](const char* attr) { return GetAttribute(tag, attr, value, sizeof(value)); };

    // This has to be tested before "b", which is a prefix of it: otherwise a line break would
    // switch on bold instead.
    if (is("br")) {
        result->mLineBreak = true;
        if (attribute("pad")) result->mPadding = ToInt(value, -kMaxPixels, kMaxPixels);
    } else if (is("/p")) {
        result->mLineBreak = true;
    } else if (is("a")) {
        if (attribute("id")) mLinkId = value;
        if (!attribute("color") || !ParseColour(value, false, &mLinkColor)) mLinkColor = Font().mColor;
    } else if (is("/a")) {
        mLinkId = str();
        mLinkColor = Font().mColor;
    } else if (is("b")) {
        mBold = true;
    } else if (is("/b")) {
        mBold = false;
    } else if (is("i")) {
        mItalic = true;
    } else if (is("/i")) {
        mItalic = false;
    } else if (is("u")) {
        mUnderline = true;
    } else if (is("/u")) {
        mUnderline = false;
    } else if (is("cursor")) {
        result->mCursor = true;
    } else if (is("center") || is("left") || is("right")) {
        PushAlign(is("center") ? 1 : is("left") ? 0 : 2);
        result->mLineBreak = result->mAlignChanged = true;
    } else if (is("/center") || is("/left") || is("/right")) {
        // Any of the three closing tags takes off the top entry, whichever tag pushed it.
        PopAlign();
        result->mLineBreak = result->mAlignChanged = true;
    } else if (is("font")) {
        // The new entry starts as a copy, so a font tag that gives just a colour keeps the size
        // and face around it.
        TFontEntry copy = Font();
        if (mFontIndex < kStackDepth - 1) ++mFontIndex;
        mFonts[mFontIndex] = copy;
        TFontEntry& f = mFonts[mFontIndex];
        if (attribute("size")) f.mSize = ToInt(value, 0, kMaxPixels);
        if (attribute("color")) ParseColour(value, true, &f.mColor);
        if (attribute("face")) f.mFace = value;
    } else if (is("/font")) {
        if (mFontIndex > 0) --mFontIndex;
    } else if (is("outline")) {
        if (attribute("color")) ParseColour(value, false, &mOutlineColor);
        // Without a size the outline is 2. Outlines do not nest: the closing tag removes the
        // outline altogether.
        mOutlineSize = attribute("size") ? float(ToInt(value, 0, 64)) : 2.0f;
    } else if (is("/outline")) {
        mOutlineSize = 0;
        mOutlineColor = TColor(0, 0, 0, 0);
    } else if (is("tab")) {
        if (attribute("pos")) result->mTabPos = ToInt(value, 0, kMaxPixels) * 4;
    }
    return true;
}
