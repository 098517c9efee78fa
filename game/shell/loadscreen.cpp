/*
 * Draws the loading screen and its progress bar. LoadScreen::Init picks the layout and loads the
 * pictures, each Update counts one finished step and passes the fraction to the bar, and Draw
 * shows the state reached so far. When the last step is counted, the bar changes to its pulsing
 * form and the label changes from the loading text to the click prompt. Missing pictures are
 * logged and left out of the drawing.
 */
#include "game/shell/loadscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"

namespace {

const TColor kLabelColour(0.8f, 0.7765f, 0.7176f, 1.0f);

std::shared_ptr<TTexture> GetPicture(const str& name) {
    std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
    if (!texture) WriteDbg("LoadScreen: no picture %s", name.c_str());
    return texture;
}

void DrawCentred(const std::shared_ptr<TTexture>& texture, float x, float y, float alpha = 1.0f) {
    if (texture) texture->DrawSprite(x, y, alpha, 1.0f, 0, 0);
}

// Without a string table the label's own key is shown.
str LookUp(const char* label) {
    TStringTable* table = TPlatform::GetInstance() ? TPlatform::GetInstance()->GetStringTable() : nullptr;
    return table ? table->GetString(label, str(), str(), str(), str(), str()) : str(label);
}

// The screen's 1-based occurrence in the game flow.
int OccurrenceInFlow() {
    return LevelSelector::GetInstance()->GetGameInstanceIndex();
}

// Whether a saved game was resumed in this run and the game keeps time.
bool ShowsSavedGameNotice() {
    return LevelSelector::GetInstance()->IsResumedFromSave() && !SavableGameData::GetInstance()->GetTimelessMode();
}

}  // namespace

// --- ProgressBar -----------------------------------------------------------------------------

void ProgressBar::Init() {
    std::shared_ptr<TTexture> fill = GetPicture("HiddenObject/UI/LoadScreen/progress");
    mFill = TSprite::Create(0, fill);
    mFillGlow = GetPicture("HiddenObject/UI/LoadScreen/progressglow");
    mButton = GetPicture("HiddenObject/UI/LoadScreen/loadbutton");
    mButtonGlow = GetPicture("HiddenObject/UI/LoadScreen/loadbuttonglow");
    mBackBar = GetPicture("HiddenObject/UI/LoadScreen/backbar");
    mX = 420;
    mY = 265;
    mValue = 0;
    mPulse = 0;
}

// A triangle wave over 80 draws: pulse 0 gives 0, 20 gives 0.5, 40 gives 1, 60 gives 0.5 and 80 is
// back at 0.
float ProgressBar::GlowAlpha(int pulse) {
    int m = pulse % 80;
    return 1.0f - static_cast<float>(std::abs(m - 40)) / 40.0f;
}

// The knob travels from mX - kHalfWidth at 0 to mX + kHalfWidth at 1; a value of 0.25 puts it half
// of kHalfWidth left of the middle. The clamp keeps it on the bar.
float ProgressBar::KnobX() const {
    return mX - kHalfWidth + 2 * kHalfWidth * std::clamp(mValue, 0.0f, 1.0f);
}

void ProgressBar::Draw() {
    // Scaling shrinks the fill about its middle, so the middle moves left to make up for it. At
    // 0.25 it moves by 0.75 kHalfWidth, and the quarter-size fill reaches another 0.25 kHalfWidth
    // to the same left end.
    if (mValue < 1) {
        // The fill grows to the right from a fixed left end.
        TDrawSpec spec(TVec2(mX - kHalfWidth * (1 - mValue), mY), 1.0f, 1.0f, 0);
        spec.mMatrix.Scale(mValue, 1.0f);
        if (mFill) mFill->Draw(spec, -1);
        DrawCentred(mButton, KnobX(), mY);
        return;
    }
    // The pulse counts draws, not milliseconds, so the glow's speed follows the frame rate.
    ++mPulse;
    float glow = GlowAlpha(mPulse);
    DrawCentred(mBackBar, mX, mY);
    if (mFill && mFill->GetTexture()) DrawCentred(mFill->GetTexture(), mX, mY);
    DrawCentred(mFillGlow, mX, mY, glow);
    DrawCentred(mButton, KnobX(), mY);
    if (ButtonGlowShown(mPulse)) DrawCentred(mButtonGlow, KnobX(), mY, glow);
}

// --- LoadScreen ------------------------------------------------------------------------------

LoadScreen::~LoadScreen() {
    if (mLabel) TTextGraphic::Destroy(mLabel);
}

void LoadScreen::Init(int steps) {
    bool odd = OccurrenceInFlow() % 2 == 1;
    mBackgroundName = odd ? "HiddenObject/UI/Background/introscreen" : "HiddenObject/UI/LoadScreen/loadscreen";
    mBarY = odd ? 350 : 250;
    mStep = 0;
    mSteps = steps;
    mBackground = GetPicture(mBackgroundName);
    mLogo = GetPicture(kLogo);
    float w = mLogo ? static_cast<float>(mLogo->GetWidth()) : 0;
    float h = mLogo ? static_cast<float>(mLogo->GetHeight()) : 0;
    mLogoX = w / 2;
    // The position is the logo's middle: on odd occurrences its top touches the screen's top,
    // otherwise its bottom stands at 570. A logo 100 high is centred at 50 or 520.
    mLogoY = odd ? h / 2 : 570 - h / 2;
    mBar.Init();
    // A repeated Init replaces the label, so the old one is destroyed first.
    if (mLabel) TTextGraphic::Destroy(mLabel);
    mLabel = TTextGraphic::Create("0", 500, 100, 0, kFont, 32, kLabelColour);
}

bool LoadScreen::Update() {
    if (mStep >= mSteps) return false;
    ++mStep;
    mBar.SetValue(static_cast<float>(mStep) / static_cast<float>(mSteps));
    return mStep == mSteps;
}

bool LoadScreen::Draw(TTextGraphic*) {
    if (mDisabled) return false;
    TBegin2d pass;
    DrawCentred(mBackground, 400, 300);
    mBar.SetPosition(400, static_cast<float>(mBarY));
    mBar.Draw();
    // x < 0: the line is centred on the screen, whatever its length in the language.
    auto say = [this](const char* label, float x, float y) {
        if (!mLabel) return;
        mLabel->SetText(LookUp(label));
        if (x < 0) {
            TRect bounds;
            mLabel->GetTextBounds(&bounds, 1.0f);
            // Bounds are measured from the drawing position: a text from 10 to 210 gets x = 290
            // and covers 300 to 500, centred on 400.
            x = 400.0f - static_cast<float>(bounds.left + bounds.right) / 2;
        }
        mLabelX = x;
        mLabelY = y;
        mLabel->Draw(TVec2(x, y), 32);
    };
    const float above = static_cast<float>(mBarY - 16);
    if (mStep != mSteps) {
        say("nowloading", -1, above);
        if (ShowsSavedGameNotice()) say("loadingsavedgame", 445, 540);
    } else {
        say("clickanywhere", -1, above);
    }
    DrawCentred(mLogo, mLogoX, mLogoY);
    return true;
}
