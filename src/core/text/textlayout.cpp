// The layout of TTextGraphic: marked-up text into lines of runs.

#include <algorithm>
#include <cmath>

#include "core/foundation/debug.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/roundhalf.h"
#include "core/text/textgraphic.h"

namespace {

// Cuts marked-up text into lines, one per call of Line(). Line() opens runs with NewRun(),
// FillRun() reads characters and tags into them, and Advance() moves the pen, which counts quarter
// pixels. The reading position and the mark-up state carry over from line to line, so lines can
// only be built in order. The builder refers to the caller's text and state without copying them,
// so both must outlive it.
class TLineBuilder {
public:
    TLineBuilder(const str& text, TTextState& state, TFontData& fonts, TMvecFont* fallback,
                 unsigned width, bool legacyWrap)
        : mText(reinterpret_cast<const unsigned char*>(text.c_str())),
          mLength(int(text.length())),
          mWhole(text),
          mState(state),
          mFonts(fonts),
          mFallback(fallback),
          mWidth(width),
          mLegacyWrap(legacyWrap) {}

    bool Done() const { return mIndex >= mLength; }

    // Builds the next line; `align` gets the alignment entry in force for it.
    std::shared_ptr<TTextLine> Line(int* align);

    float Pen() const { return mPen; }
    float LeftOffset() const { return mLeftOffset; }

private:
    enum class EClose { kKeep, kDrop };

    // The situation just before the last space on the line, for a wrap to return to. Runs finished
    // after the space are cut off by runIndex. The state is kept because tags read after the space
    // are read again on the next line.
    struct TBlank {
        bool valid = false;
        int index = 0;
        float pen = 0, overhang = 0;
        size_t runIndex = 0;
        TTextRun run;
        int runChars = 0;
        TTextState state;
    };

    TTextRun NewRun();
    TMvecFont* NamedFont();
    // Reads characters into the run until it closes; true when the line ends too.
    bool FillRun(TTextRun& run, int& chars, EClose& close);
    void Advance(TTextRun& run, int glyph);
    bool Overflows(const TTextRun& run) const;

    const unsigned char* mText;
    int mLength;
    const str& mWhole;
    TTextState& mState;
    TFontData& mFonts;
    TMvecFont* mFallback;
    unsigned mWidth;
    bool mLegacyWrap;

    int mIndex = 0;
    bool mUseFallback = false;
    bool mMissingLogged = false;

    // Per line.
    std::shared_ptr<TTextLine> mLine;
    float mPen = 0, mOverhang = 0, mLeftOffset = 0;
    bool mFirstGlyph = true, mPrevItalic = false;
    // mEndAlign is -2 while unset, because -1 already means the graphic's own flags. It is set
    // when a tag ends the line, since the state may by then hold the next line's alignment.
    int mLineChars = 0, mPadding = 0, mEndAlign = -2;
    TBlank mBlank;
    bool mWrapped = false;
};

TMvecFont* TLineBuilder::NamedFont() {
    const str& face = mState.Font().mFace;
    TMvecFont* font = mFonts.GetMvec(face.empty() ? str(TFontData::kBuiltInName) : face);
    if (font->IsUsable()) return font;
    if (!mMissingLogged) {
        WriteDbg("ERROR: FONT missing in text when attempting to render string %s.", mWhole.c_str());
        mMissingLogged = true;
    }
    return mFallback;
}

TTextRun TLineBuilder::NewRun() {
    TTextRun run;
    TMvecFont* named = NamedFont();
    run.mFont = named;
    // While the fallback is in use, the named font is remembered so that FillRun() can switch
    // back. If the named font was unusable, NamedFont() has already returned the fallback and
    // there is nothing to switch to.
    if (mUseFallback && named != mFallback) {
        run.mFont = mFallback;
        run.mNamedFont = named;
    }
    const TTextState::TFontEntry& entry = mState.Font();
    TMvecFont& f = *run.mFont;
    // The factor 4 gives quarter pixels per font unit: size 20, a line percent of 1 and ascent
    // plus descent of 1000 give 0.08. An advance of 500 units then moves the pen by 40, which is
    // 10 pixels.
    run.mScale = f.GetLinePercent() * float(entry.mSize) * 4 / (f.GetAscent() + f.GetDescent());
    if (entry.mFace.find(str("lithos")) >= 0) run.mScale *= 0.7f;
    run.mSize = entry.mSize;
    run.mBaseline = int(run.mScale * (f.GetAscent() + f.GetLeading(true)));
    run.mColor = entry.mColor;
    run.mBold = mState.mBold;
    run.mItalic = mState.mItalic;
    run.mUnderline = mState.mUnderline;
    run.mFirst = mIndex;
    run.mLinkId = mState.mLinkId;
    run.mLinkColor = mState.mLinkColor;
    run.mOutlineSize = mState.mOutlineSize;
    run.mOutlineColor = mState.mOutlineColor;
    run.mStartX = RoundHalfAway(mPen) / 4;
    return run;
}

bool TLineBuilder::Overflows(const TTextRun& run) const {
    float first = mLine->mRuns.empty() ? run.mOutlineSize : mLine->mRuns.front().mOutlineSize;
    // The first run's outline, one pixel and this run's outline must fit beside the pen. At width
    // 100 without outlines the test is 4 + pen against 400, so a pen of 396 fits and 397
    // overflows.
    return RoundHalfAway((first + 1 + run.mOutlineSize) * 4 + mPen) > int(4 * mWidth);
}

void TLineBuilder::Advance(TTextRun& run, int glyph) {
    const TMvecFont& f = *run.mFont;
    mPen += mOverhang;
    mOverhang = 0;
    if (mFirstGlyph) {
        // The first glyph of a line has its left edge one pixel in.
        mLeftOffset = 4 - f.GetGlyphMinX(glyph) * run.mScale;
        mPen += mLeftOffset;
        mFirstGlyph = false;
    }
    float advance = f.GetGlyphAdvance(glyph) * run.mScale;
    float maxX = f.GetGlyphMaxX(glyph) * run.mScale;
    // The pen moves past the ink, not just the advance, so that Overflows() sees the real right
    // edge. With an advance of 20 and a right edge of 24 the pen moves 24 and mOverhang becomes
    // -4, which the next glyph takes back to start from 20.
    mPen += std::max(advance, maxX);
    if (maxX > advance) mOverhang = advance - maxX;
}

bool TLineBuilder::FillRun(TTextRun& run, int& chars, EClose& close) {
    close = EClose::kKeep;
    while (mIndex < mLength) {
        int start = mIndex;
        unsigned char c = mText[mIndex];

        if (c == '<' && TTextState::TagLength(reinterpret_cast<const char*>(mText) + mIndex, size_t(mLength - mIndex))) {
            if (chars > 0) return false;  // a tag closes the run before it
            int alignBefore = mState.Alignment();
            TTextState::TTagResult tag;
            if (mState.ParseTag(reinterpret_cast<const char*>(mText) + mIndex, size_t(mLength - mIndex), &tag)) {
                mIndex += tag.mConsumed;
                if (tag.mTabPos) {
                    run.mTabPos = tag.mTabPos;
                    // A tab sets the pen to an absolute place and adds nothing to it: pos 50
                    // arrives here as 200 quarter pixels, even if the pen was already further
                    // right.
                    mPen = float(tag.mTabPos);
                    mOverhang = 0;
                    return false;
                }
                if (tag.mCursor) {
                    run.mCursor = true;
                    ++chars;
                    return false;
                }
                if (tag.mLineBreak) {
                    // An alignment tag before anything on the line applies to this line.
                    if (tag.mAlignChanged && mLineChars == 0 && mLine->mRuns.empty()) {
                        close = EClose::kDrop;
                        return false;
                    }
                    mPadding += tag.mPadding;
                    mEndAlign = alignBefore;
                    if (!tag.mAlignChanged) ++chars;  // a line break has its font's height
                    return true;
                }
                // Any other tag changes the state: the run starts again from it.
                close = EClose::kDrop;
                return false;
            }
        }

        if (c == '\n') {
            ++mIndex;
            ++chars;  // an empty line keeps its font's height
            return true;
        }

        int at = mIndex;
        // A backslash makes the character after it plain text, so an escaped angle bracket opens
        // no tag. A backslash that ends the text stands for itself.
        if (c == '\\' && mIndex + 1 < mLength) at = mIndex + 1;
        int size = 1;
        uint32_t code = TTextState::DecodeChar(reinterpret_cast<const char*>(mText), mLength, at, &size);
        int next = at + size;

        if (code == ' ') {
            mBlank.valid = true;
            mBlank.index = start;
            mBlank.pen = mPen;
            mBlank.overhang = mOverhang;
            mBlank.runIndex = mLine->mRuns.size();
            mBlank.run = run;
            mBlank.runChars = chars;
            mBlank.state = mState;
        }

        // Runs switch between the named font and the fallback where glyphs are missing.
        if (run.mNamedFont && run.mNamedFont->GetGlyphIndex(code) >= 0) {
            mUseFallback = false;
            if (chars > 0) return false;
            close = EClose::kDrop;
            return false;
        }
        int glyph = run.mFont->GetGlyphIndex(code);
        if (glyph < 0 && !run.mNamedFont && mFallback->GetGlyphIndex(code) >= 0 && run.mFont != mFallback) {
            mUseFallback = true;
            if (chars > 0) return false;
            close = EClose::kDrop;
            return false;
        }
        if (glyph < 0) {
            mIndex = next;  // neither font has it
            continue;
        }

        float penBefore = mPen, overhangBefore = mOverhang;
        bool firstBefore = mFirstGlyph;
        float leftBefore = mLeftOffset;
        Advance(run, glyph);
        mIndex = next;
        ++chars;
        ++mLineChars;

        if (Overflows(run)) {
            mWrapped = true;
            // A space met with the pen at 0 is no place to break, since the line before it would
            // be empty.
            if (mBlank.valid && mBlank.pen != 0) {
                // Back to the last blank: it is dropped and the next line starts after it.
                mLine->mRuns.resize(mBlank.runIndex);
                run = mBlank.run;
                chars = mBlank.runChars;
                mPen = mBlank.pen;
                mOverhang = mBlank.overhang;
                mState = mBlank.state;
                mIndex = mBlank.index + 1;
                run.mLast = mBlank.index - 1;
            } else if (mLineChars > 1 && !mLegacyWrap) {
                // The character moves whole to the next line.
                mPen = penBefore;
                mOverhang = overhangBefore;
                mFirstGlyph = firstBefore;
                mLeftOffset = leftBefore;
                mIndex = start;
                --chars;
                --mLineChars;
            }
            // In the remaining cases, legacy wrapping or a single character wider than the line,
            // the character stays although it overflows. The reading position thus moves on with
            // each line, and Layout() ends even for a very narrow width.
            return true;
        }
    }
    return true;
}

std::shared_ptr<TTextLine> TLineBuilder::Line(int* align) {
    mLine = std::make_shared<TTextLine>();
    mPen = mOverhang = mLeftOffset = 0;
    mFirstGlyph = true;
    mPrevItalic = false;
    mLineChars = mPadding = 0;
    mEndAlign = -2;
    mBlank = TBlank();
    mWrapped = false;

    bool lineEnds = false;
    while (!lineEnds && mIndex < mLength) {
        float penAtStart = mPen;
        bool italicAtStart = mPrevItalic;
        TTextRun run = NewRun();
        if (run.mItalic != mPrevItalic) {
            TMvecFont& f = *run.mFont;
            // Makes room where the slant changes: entering italics adds a third of the descent,
            // leaving them a third of the ascent. With a scale of 0.08 and an ascent of 750 the
            // pen moves 20 quarter pixels.
            mPen += run.mScale / 3 * (run.mItalic ? f.GetDescent() : f.GetAscent());
            mPrevItalic = run.mItalic;
        }
        int chars = 0;
        EClose close;
        lineEnds = FillRun(run, chars, close);
        if (close == EClose::kDrop && chars == 0 && run.mTabPos == 0) {
            // Nothing of this run stays: undo its italic shift; the next run starts afresh.
            mPen = penAtStart;
            mPrevItalic = italicAtStart;
            continue;
        }
        if (run.mCursor && chars == 1 && mPen != penAtStart && run.mTabPos == 0) {
            // A cursor first in its run takes back the italic shift.
            mPen = penAtStart;
            mPrevItalic = italicAtStart;
        }
        // Here -2 means that no wrap has set the last index. After a wrap at a space it already
        // names the byte before that space.
        if (run.mLast == -2) run.mLast = mIndex - 1;
        run.mEndX = RoundHalfAway(mPen) / 4;
        // A run that holds just a tab stays in the line for its position, but must not raise the
        // line's height.
        if (chars == 0) {
            run.mSize = 0;
            run.mBaseline = 0;
        }
        if (chars > 0 || run.mTabPos != 0) mLine->mRuns.push_back(run);
    }

    for (const TTextRun& run : mLine->mRuns) {
        mLine->mHeight = std::max(mLine->mHeight, run.mSize);
        mLine->mBaseline = std::max(mLine->mBaseline, run.mBaseline);
    }
    mLine->mHeight += mPadding;
    *align = mEndAlign != -2 ? mEndAlign : mState.Alignment();
    return mLine;
}

}  // namespace

void TTextGraphic::Layout() {
    mLines.clear();
    mTotalHeight = 0;
    mVAnchor = 0;
    mVShift = 0;
    mState.Reset(mFace.empty() ? str(TFontData::kBuiltInName) : mFace, int(mSize), mColor);
    TFontData& fonts = TFontData::GetCurrent();
    TMvecFont* fallback = fonts.GetMvec(TFontData::kDefaultFontFile);
    if (!fallback->IsUsable()) fallback = fonts.GetMvec(TFontData::kBuiltInName);

    TLineBuilder builder(mText, mState, fonts, fallback, mWidth, mLegacyLineWrap);
    while (!builder.Done()) {
        int align = -1;
        auto line = builder.Line(&align);
        if (align < 0) align = (mFlags & kCentre) ? 1 : (mFlags & kRight) ? 2 : 0;
        int lineWidth = RoundHalfAway(builder.Pen()) / 4;
        auto outline = [](const TTextRun* run) { return run ? RoundHalfAway(run->mOutlineSize) : 0; };
        const TTextRun* first = line->mRuns.empty() ? nullptr : &line->mRuns.front();
        const TTextRun* last = line->mRuns.empty() ? nullptr : &line->mRuns.back();
        // These are pixels: at width 200, a pen of 320 gives a lineWidth of 80, so a centred line
        // gets anchor 100 and shift -40, and a right-aligned one without outline gets 199 and -80.
        // The left offset and half a pixel are then added to the shift.
        if (align == 1) {
            line->mXAnchor = int(mWidth / 2);
            line->mXShift = -float(lineWidth) * 0.5f;
        } else if (align == 2) {
            line->mXAnchor = int(mWidth) - outline(last) - 1;
            line->mXShift = -float(lineWidth);
        } else {
            line->mXAnchor = outline(first);
            line->mXShift = 0;
        }
        line->mXShift += builder.LeftOffset() * 0.25f + 0.5f;
        mTotalHeight += line->mHeight;
        mLines.push_back(std::move(line));
    }
    // The block is shifted as a whole, so this has to wait for the sum of the line heights: three
    // lines of 20 centred in a height of 100 give anchor 50 and shift -30.
    if (mFlags & kVCentre) {
        mVAnchor = int(mHeight / 2);
        mVShift = -float(mTotalHeight) / 2;
    } else if (mFlags & kBottom) {
        mVAnchor = int(mHeight);
        mVShift = -float(mTotalHeight);
    }
}
