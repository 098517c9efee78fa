#pragma once
// TTextState: the mark-up state while text is laid out (font stack, style flags,
// alignment stack, link and outline), and the tag parser that changes it.
//
// Tags are HTML-like: <br pad="n">, </p>, <a id="..." color="#rrggbb">, </a>, <b>, <i>,
// <u> and their closing forms, <cursor>, <center>, <left>, <right> and their closing forms,
// <font size="n" color="#rrggbb[aa]" face="...">, </font>, <outline color=".." size="n">,
// </outline>, <tab pos="n">. Names match by prefix in that order; unknown tags are
// consumed without effect.

#include <cstddef>
#include <cstdint>

#include "core/foundation/color.h"
#include "core/foundation/str.h"

class TTextState {
public:
    static constexpr int kStackDepth = 32;
    static constexpr int kMaxTagLength = 128;

    struct TFontEntry {
        str mFace;
        int mSize = 0;
        TColor mColor{0, 0, 0, 1};
    };

    // What a tag asks of the layout besides changing the state.
    struct TTagResult {
        int mConsumed = 0;       // bytes of the tag, '<' to '>'
        bool mLineBreak = false;  // br, /p and the alignment tags
        int mPadding = 0;         // extra pixels of line height (br pad)
        bool mCursor = false;
        bool mAlignChanged = false;
        int mTabPos = 0;          // quarter pixels; 0 = no tab
    };

    // Font entry 0 = the defaults; flags off; alignment entry 0 = -1 (the graphic's own).
    void Reset(const str& face, int size, const TColor& colour);

    const TFontEntry& Font() const { return mFonts[mFontIndex]; }
    // -1: the graphic's flags; 0 left, 1 centre, 2 right.
    int Alignment() const { return mAlign[mAlignIndex]; }

    // Parses the tag at text[0] == '<' within `length` bytes. False (nothing changed) when
    // no '>' follows: the '<' is then ordinary text.
    bool ParseTag(const char* text, size_t length, TTagResult* result);

    // Bytes of the tag at text[0] ('<' up to and including the first '>'), 0 when it is not
    // a tag.
    static size_t TagLength(const char* text, size_t length);

    // One UTF-8 character at text[index], never reading past `length`: lead bytes below
    // 0xC0 are one byte, below 0xE0 two, below 0xF0 three, else four. A sequence cut short
    // by the end of the text reads as U+FFFD.
    static uint32_t DecodeChar(const char* text, int length, int index, int* size);

    // Copies the value of attribute `name` in a tag made by ParseTag (lower-cased, blanks
    // outside quotes dropped) into out (at most outSize - 1 bytes and a terminator).
    // The value lies between double quotes after the name, or single quotes when no double
    // quote follows. False when there is none.
    static bool GetAttribute(const char* tag, const char* name, char* out, size_t outSize);

    TFontEntry mFonts[kStackDepth];
    int mFontIndex = 0;
    bool mBold = false, mItalic = false, mUnderline = false;
    int mAlign[kStackDepth] = {};
    int mAlignIndex = 0;
    str mLinkId;
    TColor mLinkColor{0, 0, 0, 1};
    float mOutlineSize = 0;
    TColor mOutlineColor{0, 0, 0, 0};

private:
    void PushAlign(int align);
    void PopAlign();
};
