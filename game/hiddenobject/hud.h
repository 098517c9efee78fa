#pragma once
// Hud: the bottom frame of a hidden-object scene: the frame picture, the score, the time
// left, the hints held and the names still to find in two rows of five. A found name is
// struck, turned red, dropped or left for the scene to lay out again (the text effect),
// and the name found last pulses yellow for a while.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/render/drawspec.h"
#include "game/hiddenobject/hiddenobjecttext.h"

class TSprite;
class TTextGraphic;

class Hud {
public:
    enum ETextEffect { kStrike = 0, kColor = 1, kShrinkOn = 2, kShrinkOff = 3 };
    static constexpr int kMaxHints = 999;

    Hud();
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void HiddenObjTextGraphicsInit();
    void ChangeTextEffects(int effect) { mTextEffect = effect; }
    int GetTextEffect() const { return mTextEffect; }
    void SetScore(int score) { mScore = score; }
    int GetScore() const { return mScore; }
    void SetHintCount(int count);
    int GetHintCount() const { return mHintCount; }
    void SetTime(str text) { mTimeText = text; }
    str GetTime() const { return mTimeText; }
    // What the time box shows: the time, or in the untimed mode a dashed clock, so the
    // box never stands empty.
    str GetShownTime() const;
    bool IsHudClicked(const TPoint& point) const;
    TVec3 GetScoreDisplayPosition() const;
    void OnObjectFound() { mEffectClock = 0; }
    void Update(unsigned dt) { mEffectClock += static_cast<int>(dt); }
    void ClearHiddenObjectTextList() { mDisplayed.clear(); }
    void HiddenObjectPostion(std::list<str>* names);
    void HorizontalTextLineUp(std::list<str>* names, bool* found, int effect);
    void TextSpecialEffects(str name);
    TColor GetColor() const;
    void Draw();
    void HiddenObjTextDraw();
    // Where the strike-through of a found name is drawn: the line stretched to the name's
    // width (a little over each end), so a short name's line stays inside the list.
    TDrawSpec StrikeSpec(const HiddenObjectText& entry) const;
    // (kStrikeWidth: the line picture's width when it is missing.)
    static constexpr float kStrikeWidth = 70, kStrikeOverhang = 4;

    // Where the hint count is drawn (its left edge moves for counts above 100).
    TPoint GetHintCountPosition() const;
    const std::vector<HiddenObjectText>& GetDisplayed() const { return mDisplayed; }
    const std::vector<HiddenObjectText>& GetFoundNames() const { return mFoundNames; }
    unsigned GetGap() const { return mGap; }
    bool IsEffectRunning() const { return mEffectRunning; }
    // Whether the name found last still pulses (its colour changes from frame to frame).
    bool IsPulsing() const { return mEffectRunning && mEffectClock < kPulseMs; }
    // The box the time's text stays inside, whatever time it shows.
    TRect GetTimeArea() const;
    // The frame's boxes of the score and of the time.
    TRect GetScoreBox() const { return mScoreBox; }
    TRect GetTimeBox() const { return mTimeBox; }
    // Where a line of the score's and time's text starts so that it stands centred in `box`.
    TVec2 StatusTextPosition(const str& text, const TRect& box);
    // A digest of the names as drawn (texts, places, colours, the found ones and the text
    // effect): it changes whenever the list drawn does.
    uint64_t GetListKey() const;
    static constexpr int kPulseMs = 2500;

private:
    // The width of a name laid out in the names text.
    int TextWidth(const str& text);

    int mTextEffect = kStrike;
    TTextGraphic* mStatusText = nullptr;
    TTextGraphic* mNamesText = nullptr;
    TRect mScoreRect{320, 520, 500, 584};
    int mScore = 0;
    TRect mTimeRect{428, 520, 500, 590};
    // The boxes drawn in the frame picture around the score and the time.
    TRect mScoreBox{312, 520, 420, 584};
    TRect mTimeBox{428, 520, 508, 590};
    str mTimeText;
    TRect mHintPosition{685, 560, 800, 600};
    int mHintCount = 0;
    std::shared_ptr<TSprite> mFrame;
    TDrawSpec mFrameSpec;
    std::shared_ptr<TSprite> mStrike;
    uint16_t mTextSize = 16;
    int mRightLimit = 680;
    str mFont = "HiddenObject/UI/Font/times.mvec";
    uint16_t mGap = 2;
    uint16_t mLineSpacing = 20;
    uint16_t mFirstX = 140;
    uint16_t mFirstY = 560;
    int mEffectClock = 0;
    std::vector<HiddenObjectText> mDisplayed;
    std::vector<HiddenObjectText> mFoundNames;
    bool mEffectRunning = false;
};
