#pragma once
// TTextGraphic: a block of marked-up text (UTF-8 with the tags of textstate.h) laid out in
// a box with a default font, size, colour and alignment. Every change lays the text out
// again into lines of runs (stretches sharing one font, size, colour and style); positions
// inside a line are in pixels from the line's start, pens in quarter pixels.
//
// A glyph the run's font lacks is taken from "fonts/default.mvec" when that font has it;
// a glyph neither has is skipped. A font that cannot lay out text (no glyphs, or nothing
// above and below the baseline) counts as missing: the run uses the fallback font.

#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/text/textstate.h"

class TMvecFont;
class TKxMiniVecDraw;
class TTexture;
struct TKxPixelTarget;

struct TTextRun {
    TMvecFont* mFont = nullptr;
    float mScale = 0;   // quarter pixels per font unit
    int mSize = 0;      // pixels; 0 for a run without characters
    int mBaseline = 0;  // quarter pixels below the line's top
    TMvecFont* mNamedFont = nullptr;  // the font the mark-up names, when this run uses the fallback
    TColor mColor{0, 0, 0, 1};
    bool mBold = false, mItalic = false, mUnderline = false, mCursor = false;
    int mFirst = 0, mLast = -2;  // byte indexes in the text
    int mStartX = 0, mEndX = 0;  // pixels from the line's start
    str mLinkId;
    TColor mLinkColor{0, 0, 0, 1};
    float mOutlineSize = 0;
    TColor mOutlineColor{0, 0, 0, 0};
    int mTabPos = 0;  // quarter pixels; 0 = none
};

struct TTextLine {
    int mHeight = 0;    // pixels
    int mBaseline = 0;  // quarter pixels
    int mXAnchor = 0;   // pixels
    float mXShift = 0;  // pixels
    std::vector<TTextRun> mRuns;
};

class TTextGraphic {
public:
    // Alignment flags.
    enum : unsigned { kCentre = 1, kRight = 2, kVCentre = 4, kBottom = 8 };

    // Wrap lines the old way (set by the configuration key "legacylinewrap"): a character
    // that overflows the box stays as the last of its line.
    static bool mLegacyLineWrap;

    // A new laid-out block; font null or empty means the built-in font.
    static TTextGraphic* Create(str text, unsigned width, unsigned height, unsigned flags,
                                const char* font, unsigned size, const TColor& colour);
    static void Destroy(TTextGraphic* graphic);

    // Each lays the text out again when the value changes.
    void SetText(str text);
    void SetFont(const char* face);
    void SetLineHeight(unsigned size);
    void SetColor(const TColor& colour);
    void SetTextRect(unsigned width, unsigned height);
    // Always lays out again; angles within 0.0001 of the axes snap to them.
    void SetRotation(float degrees, unsigned pivotX, unsigned pivotY);
    str GetFont() const { return mFace; }
    const str& GetText() const { return mText; }

    void SetScroll(float lines) { mScroll = lines; }
    float GetScroll() const { return mScroll; }
    void SetCopyFlags(bool copy, bool accumulate) { mCopy = copy; mAccumulate = accumulate; }

    // The link id of the run under the point (text coordinates), empty if none.
    str Pick(const TPoint& point, int lineSpacing) const;
    // The rolled-over link becomes the one under the point (none for null); true if it changed.
    bool Rollover(const TPoint* point, int lineSpacing);
    const str& GetRollover() const { return mRollover; }

    void GetTextBounds(TRect* out, float scale) const;
    int GetLineCount() const { return int(mLines.size()); }
    // How many lines the text can scroll before its end is in the box.
    int GetMaxScroll(float scale, int lineSpacing) const;

    // Draws the text with its top-left corner at `position` (pixels of the current
    // viewport), on screen inside a 2D block, or into the pixels of `target` when given.
    // Lines whose bottom passes clipHeight are not drawn; a negative scale draws nothing;
    // lineSpacing adds pixels between lines; alpha multiplies every colour's alpha.
    // Note the order: scale, then line spacing, then alpha.
    void Draw(const TVec2& position, unsigned clipHeight, float scale = 1.0f, int lineSpacing = 0,
              float alpha = 1.0f, std::shared_ptr<TTexture> target = nullptr);
    // The same at the rectangle's top-left corner, clipped to its height.
    void Draw(const TRect& rect, float scale = 1.0f, int lineSpacing = 0, float alpha = 1.0f,
              std::shared_ptr<TTexture> target = nullptr);

    // The rasteriser Draw uses: the platform's, else one of the process's own (which tests
    // may calibrate or clear).
    static TKxMiniVecDraw& GetRasteriser();
    // Draws the renderer's statistics overlay text (red, built-in font, size 16) at the top
    // left of the screen; installed as the renderer's overlay text drawer.
    static void DrawHudText(const str& text);

    // Draws the laid-out text with the given rasteriser, top-left corner at `position`:
    // through its line output, or into `target` when given. Lines whose bottom passes
    // clipHeight are not drawn. (The caller adds the viewport origin and locks textures.)
    void DrawWith(TKxMiniVecDraw& raster, const TVec2& position, unsigned clipHeight, float scale,
                  int lineSpacing, float alpha, const TKxPixelTarget* target);

    // The layout, for the drawing code and tests.
    const std::vector<std::shared_ptr<TTextLine>>& GetLines() const { return mLines; }
    int GetVerticalAnchor() const { return mVAnchor; }
    float GetVerticalShift() const { return mVShift; }
    int GetTotalHeight() const { return mTotalHeight; }

private:
    TTextGraphic() = default;
    void Layout();

    str mText;
    TTextState mState;
    int mVAnchor = 0;
    int mTotalHeight = 0;
    unsigned mWidth = 0, mHeight = 0;
    float mCos = 1, mSin = 0;
    int mPivotX = 0, mPivotY = 0;
    bool mCopy = false, mAccumulate = false;
    std::vector<std::shared_ptr<TTextLine>> mLines;
    str mFace;
    unsigned mSize = 0;
    TColor mColor{0, 0, 0, 1};
    float mScroll = 0;
    float mVShift = 0;
    str mRollover;
    unsigned mFlags = 0;
    bool mSpriteRender = false;
};
