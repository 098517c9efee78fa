/*
 * Keeps a text with its appearance, lays it out into lines of runs, and answers hits, bounds and
 * drawing from those lines. A change of text or look needs a new layout because runs hold byte
 * indexes into the text and their own fonts and colours; scroll and rollover are read at use and
 * need none. Both Draw forms end in DrawWith, which walks the text bytes of each run again and
 * moves a pen along the line. The rasteriser is shared, so DrawWith sets its state for each run
 * and resets slant, outlines and scale afterwards.
 */
#include "core/text/textgraphic.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/text/roundhalf.h"

bool TTextGraphic::mLegacyLineWrap = false;

TTextGraphic* TTextGraphic::Create(str text, unsigned width, unsigned height, unsigned flags,
                                   const char* font, unsigned size, const TColor& colour) {
    auto* g = new TTextGraphic();
    g->mSpriteRender = TPlatform::GetConfig(TPlatform::kTextGraphicSpriteRender).to_int() > 0;
    g->mFlags = flags;
    g->mFace = (font && *font) ? str(font) : str();
    g->mSize = size;
    g->mColor = colour;
    g->mWidth = width;
    g->mHeight = height;
    g->mText = text;
    g->Layout();
    return g;
}

void TTextGraphic::Destroy(TTextGraphic* graphic) { delete graphic; }

void TTextGraphic::SetText(str text) {
    if (text == mText) return;
    mText = text;
    Layout();
}

void TTextGraphic::SetFont(const char* face) {
    str f = (face && *face) ? str(face) : str();
    if (f == mFace) return;
    mFace = f;
    Layout();
}

void TTextGraphic::SetLineHeight(unsigned size) {
    if (size == mSize) return;
    mSize = size;
    Layout();
}

void TTextGraphic::SetColor(const TColor& colour) {
    if (colour == mColor) return;
    mColor = colour;
    Layout();
}

void TTextGraphic::SetTextRect(unsigned width, unsigned height) {
    if (width == mWidth && height == mHeight) return;
    mWidth = width;
    mHeight = height;
    Layout();
}

void TTextGraphic::SetRotation(float degrees, unsigned pivotX, unsigned pivotY) {
    float r = degrees * float(M_PI) / 180.0f;
    mCos = std::cos(r);
    mSin = std::sin(r);
    // Float rounding leaves a tiny sine after a full turn such as 360 degrees; exact 1 and 0 keep
    // such text free of any rotation error.
    if (std::fabs(mCos - 1) < 0.0001f && std::fabs(mSin) < 0.0001f) {
        mCos = 1;
        mSin = 0;
    }
    mPivotX = int(pivotX);
    mPivotY = int(pivotY);
    Layout();
}

str TTextGraphic::Pick(const TPoint& point, int lineSpacing) const {
    float y = float(mVAnchor) + mVShift;
    for (size_t i = size_t(std::max(0, int(mScroll))); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        // The gap above a line belongs to it: with y 20, height 16 and spacing 4 it takes 16 up to
        // but not including 36, and the next line's band starts there.
        if (float(point.y) >= y - float(lineSpacing) && float(point.y) < y + float(line.mHeight)) {
            for (const TTextRun& run : line.mRuns) {
                float left = float(line.mXAnchor + run.mStartX) + line.mXShift;
                float right = float(line.mXAnchor + run.mEndX) + line.mXShift;
                if (float(point.x) >= left && float(point.x) < right) return run.mLinkId;
            }
        }
        y += float(line.mHeight + lineSpacing);
    }
    return str();
}

bool TTextGraphic::Rollover(const TPoint* point, int lineSpacing) {
    str id = point ? Pick(*point, lineSpacing) : str();
    if (id == mRollover) return false;
    mRollover = id;
    return true;
}

void TTextGraphic::GetTextBounds(TRect* out, float scale) const {
    int left = INT_MAX, right = 0;
    for (size_t i = size_t(std::max(0, int(mScroll))); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        if (line.mRuns.empty()) continue;
        const TTextRun& first = line.mRuns.front();
        const TTextRun& last = line.mRuns.back();
        if (float(line.mXAnchor + first.mStartX) + scale * line.mXShift < float(left))
            left = int(float(line.mXAnchor) + scale * (line.mXShift + float(first.mStartX)));
        if (float(line.mXAnchor + last.mEndX) + scale * line.mXShift > float(right))
            right = int(float(line.mXAnchor) + scale * (line.mXShift + float(last.mEndX)));
    }
    if (left == INT_MAX) left = 0;
    int top = mVAnchor + int(scale * mVShift);
    *out = TRect(left, top, right, int(scale * float(mTotalHeight) + float(top)));
}

int TTextGraphic::GetMaxScroll(float scale, int lineSpacing) const {
    float sum = 0;
    for (int i = int(mLines.size()) - 1; i >= 0; --i) {
        sum += float(mLines[size_t(i)]->mHeight + lineSpacing) * scale;
        if (sum > float(mHeight)) return i + 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Drawing with the rasteriser.

namespace {

// A filled rectangle as a glyph program, corners in (unscaled) program units.
std::vector<unsigned char> BarProgram(float x0, float y0, float x1, float y1) {
    std::vector<unsigned char> p;
    auto point = [&](unsigned char op, float x, float y) {
        p.push_back(op);
        for (float v : {x, y}) {
            // Coordinates are 1/128 units in 16 bits, so anything beyond about 256 units either
            // way is clamped; the low byte goes first.
            auto raw = uint16_t(int16_t(std::clamp(std::lround(v * 128), -32768L, 32767L)));
            p.push_back(uint8_t(raw & 0xFF));
            p.push_back(uint8_t(raw >> 8));
        }
    };
    point(0x04, x0, y0);
    p.push_back(0x02);
    p.push_back(0x01);
    point(0x05, x1, y0);
    point(0x05, x1, y1);
    point(0x05, x0, y1);
    point(0x05, x0, y0);
    p.push_back(0x08);
    return p;
}

// Draws a bar in quarter pixels relative to the pen: wide bars are stretched horizontally
// so that their program coordinates stay small.
void DrawBar(TKxMiniVecDraw& raster, float x0, float y0, float x1, float y1, int penX, int penY) {
    // A bar 500 wide gets stretch 3 and a program width of 166.7, about 21333 in the 16-bit form;
    // unstretched it would need 64000 and be clamped.
    float stretch = std::max(1.0f, std::ceil(std::fabs(x1 - x0) / 200.0f));
    float sx = raster.GetScaleX(), sy = raster.GetScaleY();
    raster.SetScale(stretch, 1);
    auto program = BarProgram(x0 / stretch, y0, x1 / stretch, y1);
    raster.DrawProgram(program.data(), program.size(), penX, penY);
    raster.SetScale(sx, sy);
}

}  // namespace

TKxMiniVecDraw& TTextGraphic::GetRasteriser() {
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetData() && platform->GetData()->mGlyphRasteriser)
        return *platform->GetData()->mGlyphRasteriser;
    static TKxMiniVecDraw own;
    return own;
}

void TTextGraphic::Draw(const TVec2& position, unsigned clipHeight, float scale, int lineSpacing, float alpha,
                        std::shared_ptr<TTexture> target) {
    // Written so that NaN is refused too. It comes before the lock, because the same test in
    // DrawWith returns without reaching Stop.
    if (!(scale >= 0)) return;
    TKxMiniVecDraw& raster = GetRasteriser();
    if (target) {
        // The texture stays locked from here to the rasteriser's Stop at the end of DrawWith.
        raster.Start(position.x, position.y, std::move(target));
        DrawWith(raster, position, clipHeight, scale, lineSpacing, alpha, raster.GetTarget());
        return;
    }
    // Screen vertices are in pixels of the whole display: add the viewport's origin.
    TRect viewport;
    TRenderer::GetInstance()->GetViewport(&viewport);
    TVec2 at(position.x + float(viewport.left), position.y + float(viewport.top));
    DrawWith(raster, at, clipHeight, scale, lineSpacing, alpha, nullptr);
}

void TTextGraphic::Draw(const TRect& rect, float scale, int lineSpacing, float alpha,
                        std::shared_ptr<TTexture> target) {
    // An upside-down rectangle clips to 0 instead of turning a negative height into a huge
    // unsigned one.
    unsigned clip = rect.bottom > rect.top ? unsigned(rect.bottom - rect.top) : 0;
    Draw(TVec2(float(rect.left), float(rect.top)), clip, scale, lineSpacing, alpha, std::move(target));
}

void TTextGraphic::DrawHudText(const str& text) {
    // Made for each frame: the overlay is a debugging aid, and a block kept between
    // frames would outlive the font cache its runs point into.
    TTextGraphic* hud = Create(text, 512, 512, 0, nullptr, 16, TColor(1, 0, 0, 1));
    hud->Draw(TVec2(0, 0), 512, 1.0f, 0, 1.0f, nullptr);
    Destroy(hud);
}

void TTextGraphic::DrawWith(TKxMiniVecDraw& raster, const TVec2& position, unsigned clipHeight,
                            float scale, int lineSpacing, float alpha, const TKxPixelTarget* target) {
    if (!(scale >= 0)) return;
    raster.SetCopy(target && mCopy);
    raster.SetAccumulate(target && mAccumulate);
    raster.SetRotation(mCos, mSin);
    const char* text = mText.c_str();
    int length = int(mText.length());

    // In sprite mode y is in unscaled units, and multiplying by scale later restores the anchor:
    // anchor 30, shift 4 and scale 2 give 19, then 38, which is 30 + 2 * 4. Scale 0 skips the
    // division.
    float y = mSpriteRender ? (scale > 0 ? float(mVAnchor) / scale : 0) + mVShift
                            : float(mVAnchor) + scale * mVShift;
    int firstLine = std::max(0, int(mScroll));
    y -= (mScroll - float(int(mScroll))) * float(mSize);

    for (size_t li = size_t(firstLine); li < mLines.size(); ++li) {
        const TTextLine& line = *mLines[li];
        float bottom = mSpriteRender ? (y + float(mSize)) * scale : float(line.mHeight) * scale + y;
        // A line crossing the limit is not cut but left out, along with those after it. Lines
        // wholly above the top are skipped too, yet still move y on.
        if (bottom > float(clipHeight)) break;
        if (bottom < 0) {
            y += float(line.mHeight + lineSpacing);
            continue;
        }
        // The line's origin, rotated with the text about the pivot.
        float ox = float(line.mXAnchor) + scale * line.mXShift - float(mPivotX);
        float oy = (y + float(line.mBaseline) / 4) * scale - float(mPivotY);
        // With cosine 0 and sine 1, a line origin 10 to the right of the pivot lands 10 below it:
        // positive angles turn clockwise.
        float lineX = position.x + float(mPivotX) + ox * mCos - oy * mSin;
        float lineY = position.y + float(mPivotY) + oy * mCos + ox * mSin;

        float pen = 0;
        bool italic = false;
        for (const TTextRun& run : line.mRuns) {
            const TMvecFont& font = *run.mFont;
            float runScale = scale * run.mScale;
            // Room for the slant where the style changes, which includes a line that begins in
            // italics: descent 0.2 at runScale 60 moves the pen 60 / 3 * 0.2 = 4 quarter pixels,
            // one pixel.
            if (run.mItalic != italic) {
                pen += runScale / 3 * (run.mItalic ? font.GetDescent() : font.GetAscent());
                italic = run.mItalic;
            }
            raster.SetOblique(run.mItalic);
            float outline0 = run.mOutlineSize, outline1 = 0;
            TColor colour = (!run.mLinkId.empty() && run.mLinkId == mRollover) ? run.mLinkColor : run.mColor;
            colour.a *= alpha;
            TColor outlineColour = run.mOutlineColor;
            outlineColour.a *= alpha;
            raster.SetColor(TKxMiniVecDraw::kOutlineSlot0, outlineColour);
            // Bold is drawn as an outline in the text colour: size 32 at scale 1 and bold scale 1
            // gives 0.4. A run with its own outline of 2 gets widths 2.4 and 0.4, so 2 remain for
            // the outline's colour.
            if (run.mBold || font.GetForceBold()) {
                float extra = float(run.mSize) * scale * 0.0125f * font.GetBoldScale();
                if (outline0 == 0) {
                    outline0 = extra;
                    raster.SetColor(TKxMiniVecDraw::kOutlineSlot0, colour);
                } else {
                    outline1 = extra;
                    outline0 += extra;
                    raster.SetColor(TKxMiniVecDraw::kOutlineSlot1, colour);
                }
            }
            raster.SetOutlineWidth(0, outline0);
            raster.SetOutlineWidth(1, outline1);
            raster.SetColor(TKxMiniVecDraw::kTextSlot, colour);
            if (target)
                raster.Start(lineX, lineY, *target);
            else
                raster.Start(lineX, lineY);

            // Both read pen at the moment of the call. The underline below relies on this: it
            // swaps the run's start into pen, asks for the position and swaps back.
            auto penX = [&] { return RoundHalfAway(pen * mCos); };
            auto penY = [&] { return int(std::clamp(pen * mSin, -1.0e8f, 1.0e8f)); };
            float runPen = pen;
            // mLast is inclusive; the default range of 0 to -2 of an empty run makes no step.
            for (int i = run.mFirst; i <= run.mLast && i < length;) {
                if (text[i] == '<') {
                    size_t tag = TTextState::TagLength(text + i, size_t(length - i));
                    // Length 0 means the '<' opens no tag and is drawn as a character.
                    if (tag) {
                        i += int(tag);
                        continue;
                    }
                }
                if (text[i] == '\n') {
                    ++i;
                    continue;
                }
                // A backslash is dropped and the character after it drawn as it stands, so an
                // escaped '<' is not read as a tag; a backslash at the very end draws itself.
                int at = (text[i] == '\\' && i + 1 < length) ? i + 1 : i;
                int size = 1;
                uint32_t code = TTextState::DecodeChar(text, length, at, &size);
                i = at + size;
                int glyph = font.GetGlyphIndex(code);
                if (glyph < 0) continue;
                // The fit factor squeezes height only; the advance below uses plain runScale, so
                // spacing stays even.
                raster.SetScale(runScale, runScale * font.GetGlyphScaleY(glyph));
                raster.Draw(font, glyph, penX(), penY());
                pen += font.GetGlyphAdvance(glyph) * runScale;
            }
            // Bars are given in quarter pixels already, so slant, outlines and glyph scale must be
            // off before they are drawn.
            raster.SetOblique(false);
            raster.SetOutlineWidth(0, 0);
            raster.SetOutlineWidth(1, 0);
            raster.SetScale(1, 1);
            if (run.mCursor)
                DrawBar(raster, 0, -font.GetAscent() * runScale, 3, font.GetDescent() * runScale, penX(), penY());
            if (run.mUnderline && pen > runPen) {
                float start = runPen;
                std::swap(pen, start);
                int sx = penX(), sy = penY();
                std::swap(pen, start);
                DrawBar(raster, 0, 8, pen - runPen, 11, sx, sy);
            }
            // An absolute position from the line's start, set after the underline so that the bar
            // does not stretch across the tab.
            if (run.mTabPos) pen = float(run.mTabPos);
        }
        y += float(line.mHeight + lineSpacing);
    }
    raster.Stop();
}
