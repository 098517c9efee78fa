/*
 * Measures and places up to ten names, moves found ones into a second list according to the text
 * effect, and draws the frame with its numbers and names. HiddenObjectPostion fills the displayed
 * list, HorizontalTextLineUp applies finds made earlier, and TextSpecialEffects handles a new find
 * and starts the pulse. Two text objects are reused for the drawing and measuring, so text, colour
 * and line height stay as last set and must be set again before the next use.
 */
#include "game/hiddenobject/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"

namespace {
const TColor kStatusColor(0.1f, 0.1f, 0.2f, 1.0f);
const TColor kRed(1, 0, 0, 1);
// Names and the hint count are one line each: drawn without a height limit, so a font
// whose line is taller than its size still shows them.
constexpr unsigned kNoClip = 0xFFFF;
// The width the score, time and hint count are laid out in.
constexpr unsigned kStatusWidth = 100;
// Pixels a line of text may reach outside its layout box (smoothing, overhanging glyphs).
constexpr int kTextMargin = 4;

// One FNV-1a step on a whole value: XOR, then multiply, with the unsigned 64-bit product wrapping
// round.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
uint64_t Mix(uint64_t h, const str& text) {
    for (unsigned char c : std::string(text.c_str())) h = Mix(h, c);
    // 0x100 lies outside the range of a byte and so marks the end of the text: "ab" followed by
    // "c" is mixed differently from "a" followed by "bc".
    return Mix(h, 0x100);
}
uint64_t Mix(uint64_t h, float f) {
    uint32_t bits = 0;
    // The bit pattern is mixed, as a plain cast to an integer would make colours such as 0.1 and
    // 0.2 equal.
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, static_cast<uint64_t>(bits));
}
uint64_t Mix(uint64_t h, const TColor& c) { return Mix(Mix(Mix(Mix(h, c.r), c.g), c.b), c.a); }
}  // namespace

Hud::Hud() : mFrameSpec(TVec2(400, 300), 1.0f, 1.0f, 0) {
    mStatusText = TTextGraphic::Create("Test text", kStatusWidth, 100, 0, mFont.c_str(), 18, kStatusColor);
    mFrame = TSprite::Create(0, TTexture::Get("HiddenObject/UI/Background/MainFrame.png", 0));
    mStrike = TSprite::Create(0, TTexture::Get("HiddenObject/Image/strikeoffimage.png", 0));
    HiddenObjTextGraphicsInit();
}

Hud::~Hud() {
    if (mStatusText) TTextGraphic::Destroy(mStatusText);
    if (mNamesText) TTextGraphic::Destroy(mNamesText);
}

void Hud::HiddenObjTextGraphicsInit() {
    // Destroyed first, so that the method can be called again to rebuild the text.
    if (mNamesText) TTextGraphic::Destroy(mNamesText);
    mNamesText = TTextGraphic::Create("q", 240, 60, 0, mFont.c_str(), mTextSize, TColor(1, 1, 0, 1));
}

void Hud::SetHintCount(int count) { mHintCount = std::min(count, kMaxHints); }

bool Hud::IsHudClicked(const TPoint& point) const {
    return mFrame && mFrame->GetTexture() && mFrame->HitTest(point, mFrameSpec, 1, -1);
}

TVec3 Hud::GetScoreDisplayPosition() const {
    return TVec3(static_cast<float>(mScoreRect.left + 20), static_cast<float>(mScoreRect.top + 10), 0);
}

int Hud::TextWidth(const str& text) {
    mNamesText->SetText(text);
    TRect bounds{0, 0, 0, 0};
    mNamesText->GetTextBounds(&bounds, 1.0f);
    return bounds.right - bounds.left;
}

// Adds to the displayed names without clearing them; a new layout needs ClearHiddenObjectTextList
// first, or the old entries stay.
void Hud::HiddenObjectPostion(std::list<str>* names) {
    // Two rows of five; more names than that have no place in the frame.
    std::vector<HiddenObjectText> entries;
    for (const str& name : *names) {
        if (entries.size() == 10) break;
        HiddenObjectText entry;
        entry.text = name;
        entry.color = TColor(0, 0, 0, 1);
        entry.y = entries.size() < 5 ? mFirstY : mFirstY + mLineSpacing;
        entry.width = TextWidth(name);
        entries.push_back(entry);
    }
    const size_t n = entries.size();
    // The first pass places the columns with the current gap and then widens it; the second places
    // them again with the wider one. With a gap of 2 and an end at 430, (680 - 430) / 5 = 50 makes
    // the gap 52. Four gaps and the one counted after the last name move the end by 250 to 680, so
    // the second pass widens nothing. The gap is kept for later calls.
    for (int pass = 0; pass < 2; ++pass) {
        int x = mFirstX;
        for (size_t j = 0; j < 5 && j < n; ++j) {
            if (j > 0) {
                const size_t previous = j - 1;
                const int width = (5 + previous < n) ? entries[5 + previous].width : entries[previous].width;
                x += mGap + width;
            }
            entries[j].x = x;
            if (5 + j < n) entries[5 + j].x = x;
        }
        if (n >= 5) {
            const HiddenObjectText& last = entries[n == 10 ? 9 : 4];
            const int end = last.x + last.width + mGap;
            if (end < mRightLimit && mGap <= static_cast<uint16_t>(mRightLimit - end))
                mGap = static_cast<uint16_t>(mGap + (mRightLimit - end) / 5);
        }
    }
    mDisplayed.insert(mDisplayed.end(), entries.begin(), entries.end());
}

void Hud::HorizontalTextLineUp(std::list<str>* names, bool* found, int effect) {
    int i = 0;
    for (const str& name : *names) {
        // The flags are matched to names by position, and there are ten at most, so a later name
        // counts as not found.
        const bool isFound = i < 10 && found[i];
        ++i;
        if (!isFound) continue;
        for (auto it = mDisplayed.begin(); it != mDisplayed.end();) {
            if (it->text != name) {
                ++it;
                continue;
            }
            // Strike keeps the name displayed and copies it to the found list, colour moves it
            // there, kShrinkOff drops it and kShrinkOn leaves it alone. No pulse is started here.
            if (effect == kStrike || effect == kColor) mFoundNames.push_back(*it);
            if (effect == kColor || effect == kShrinkOff)
                it = mDisplayed.erase(it);
            else
                ++it;
        }
    }
}

void Hud::TextSpecialEffects(str name) {
    for (auto it = mDisplayed.begin(); it != mDisplayed.end();) {
        if (it->text != name) {
            ++it;
            continue;
        }
        if (mTextEffect == kColor) {
            it->color = kRed;
            mFoundNames.push_back(*it);
            // The erase makes the iterator invalid, so the loop has to end here; the copy for the
            // found list was taken before.
            mDisplayed.erase(it);
            break;
        }
        if (mTextEffect == kShrinkOff) {
            mDisplayed.erase(it);
            break;
        }
        if (mTextEffect == kStrike) mFoundNames.push_back(*it);
        ++it;
    }
    // The pulse also needs OnObjectFound, which sets the clock back to 0; with the clock at 2500
    // or more IsPulsing stays false.
    mEffectRunning = true;
}

TColor Hud::GetColor() const {
    float c = 0.0f;
    // A triangle wave with a period of 500 ms: clock 0 gives c = 1 (yellow), 125 gives 0.5, 250
    // gives 0 (white) and 500 is yellow again. From 2500 on the colour is white.
    if (mEffectClock < 2500) c = static_cast<float>(std::abs(mEffectClock % 500 - 250)) / 250.0f;
    return TColor(1, 1, 1.0f - c, 1);
}

TPoint Hud::GetHintCountPosition() const {
    return TPoint(mHintPosition.left - (mHintCount > 100 ? 6 : 0), mHintPosition.top);
}

str Hud::GetShownTime() const {
    return SavableGameData::GetInstance()->GetTimelessMode() ? str("--:--") : mTimeText;
}

// With the time at 428, 520 the area runs from 424 to 428 + 100 + 4 = 532 across and from 516 to
// 594 down.
TRect Hud::GetTimeArea() const {
    return TRect(mTimeRect.left - kTextMargin, mTimeRect.top - kTextMargin,
                 mTimeRect.left + static_cast<int>(kStatusWidth) + kTextMargin, mTimeRect.bottom + kTextMargin);
}

// Of the pulse just its on/off state is mixed in, not the changing colour, so while IsPulsing
// holds an equal key does not mean an equal picture. The list sizes keep a move from one list to
// the other visible.
uint64_t Hud::GetListKey() const {
    uint64_t h = Mix(Mix(14695981039346656037ull, static_cast<uint64_t>(mTextEffect)), IsPulsing() ? uint64_t{1} : uint64_t{0});
    for (const auto* list : {&mDisplayed, &mFoundNames}) {
        h = Mix(h, static_cast<uint64_t>(list->size()));
        for (const HiddenObjectText& e : *list)
            h = Mix(Mix(Mix(Mix(Mix(h, e.text), static_cast<uint64_t>(static_cast<uint32_t>(e.x))),
                                static_cast<uint64_t>(static_cast<uint32_t>(e.y))),
                            static_cast<uint64_t>(static_cast<uint32_t>(e.width))),
                    e.color);
    }
    return h;
}

TVec2 Hud::StatusTextPosition(const str& text, const TRect& box) {
    // The text stays set afterwards, and Draw relies on that: it draws right after this call
    // without setting the text itself.
    mStatusText->SetText(text);
    TRect bounds{0, 0, 0, 0};
    mStatusText->GetTextBounds(&bounds, 1.0f);
    const float middle = static_cast<float>(box.left + box.right) / 2.0f;
    // Floored to start on a whole pixel: in a box from 428 to 508 the middle is 468, and bounds of
    // 0 to 41 give 447.5, so 447.
    return TVec2(std::floor(middle - static_cast<float>(bounds.left + bounds.right) / 2.0f),
                 static_cast<float>(box.top));
}

void Hud::Draw() {
    if (mFrame) mFrame->Draw(mFrameSpec, -1);
    // The score and the time stand in the middle of their boxes, whatever their widths.
    mStatusText->SetColor(kStatusColor);
    // Set again at each draw, because the hint count below leaves the shared text at 18.
    mStatusText->SetLineHeight(20);
    const str score = str::getFormatted("%d", ScoreManager::GetScoreMgr()->GetPreviousScore());
    mStatusText->Draw(StatusTextPosition(score, mScoreBox), static_cast<unsigned>(mScoreBox.bottom - mScoreBox.top));
    const str time = GetShownTime();
    mStatusText->Draw(StatusTextPosition(time, mTimeBox), static_cast<unsigned>(mTimeBox.bottom - mTimeBox.top));
    mStatusText->SetText(str::getFormatted("%d", mHintCount));
    mStatusText->SetLineHeight(18);
    const TPoint at = GetHintCountPosition();
    mStatusText->Draw(TVec2(static_cast<float>(at.x), static_cast<float>(at.y)), kNoClip);
}

TDrawSpec Hud::StrikeSpec(const HiddenObjectText& entry) const {
    TDrawSpec spec(TVec2(static_cast<float>(entry.x) + static_cast<float>(entry.width) / 2.0f,
                         static_cast<float>(entry.y + mTextSize / 2)),
                   1.0f);
    const auto& picture = mStrike ? mStrike->GetTexture() : nullptr;
    const float drawn = picture && picture->GetWidth() > 0 ? static_cast<float>(picture->GetWidth()) : kStrikeWidth;
    // A name 27 wide with a picture 70 wide gives (27 + 8) / 70 = 0.5, half the picture's width.
    spec.mMatrix.m[0][0] = (static_cast<float>(std::max(entry.width, 0)) + 2 * kStrikeOverhang) / drawn;
    return spec;
}

void Hud::HiddenObjTextDraw() {
    for (const HiddenObjectText& entry : mDisplayed) {
        mNamesText->SetText(entry.text);
        mNamesText->SetColor(entry.color);
        mNamesText->Draw(TVec2(static_cast<float>(entry.x), static_cast<float>(entry.y)), kNoClip);
    }
    // Drawn after the displayed names, so a strike lies over its name and the pulse over both.
    for (size_t i = 0; i < mFoundNames.size(); ++i) {
        const HiddenObjectText& entry = mFoundNames[i];
        const TVec2 at(static_cast<float>(entry.x), static_cast<float>(entry.y));
        if (mTextEffect == kStrike && mStrike) {
            mStrike->Draw(StrikeSpec(entry), -1);
        } else if (mTextEffect == kColor) {
            mNamesText->SetText(entry.text);
            mNamesText->SetColor(kRed);
            mNamesText->Draw(at, kNoClip);
        }
        // Only while it pulses: the name found last is then drawn as the others are.
        if (i + 1 == mFoundNames.size() && IsPulsing()) {
            mNamesText->SetText(entry.text);
            mNamesText->SetColor(GetColor());
            mNamesText->Draw(at, kNoClip);
        }
    }
}
