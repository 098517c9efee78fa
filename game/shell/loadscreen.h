#pragma once
// LoadScreen: what a hidden-object scene shows while it loads its pictures one per frame:
// a background, the game's logo, a progress bar and a line of text ("nowloading", then
// "clickanywhere"). The scene calls Update once per loaded asset; the first click after
// loading dismisses it (Disable). ProgressBar is its bar. Both are drawn by their owner.

#include <memory>

#include "core/foundation/str.h"

class TTexture;
class TSprite;
class TTextGraphic;

class ProgressBar {
public:
    static constexpr int kHalfWidth = 220;

    void Init();
    void SetValue(float value) { mValue = value; }
    float GetValue() const { return mValue; }
    void SetPosition(float x, float y) {
        mX = x;
        mY = y;
    }
    // Inside a 2D pass. Once full, each call counts one pulse frame.
    void Draw();
    int GetPulse() const { return mPulse; }
    // Where the knob stands: at the right end of the fill, which grows from 220 pixels
    // left of the centre to 220 pixels right of it.
    float KnobX() const;
    // The glow's alpha for a pulse count: a triangle 0 -> 1 -> 0 over 80 frames.
    static float GlowAlpha(int pulse);
    // Whether the button's glow is drawn at that pulse count (the first 79 frames only).
    static bool ButtonGlowShown(int pulse) { return pulse <= 79; }

private:
    std::shared_ptr<TSprite> mFill;
    std::shared_ptr<TTexture> mFillGlow, mButton, mButtonGlow, mBackBar;
    float mX = 420, mY = 265;
    float mValue = 0;
    int mPulse = 0;
};

class LoadScreen {
public:
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";
    static constexpr const char* kLogo = "HiddenObject/UI/Background/marrowicklogo";

    LoadScreen() = default;
    ~LoadScreen();
    LoadScreen(const LoadScreen&) = delete;
    LoadScreen& operator=(const LoadScreen&) = delete;

    // Chooses the layout by the screen's occurrence in the game flow, loads the pictures.
    void Init(int steps);
    // One more step done; true on the call that completes the last one.
    bool Update();
    bool IsLoadCompleted() const { return mStep == mSteps; }
    bool IsFirstClickAfterLoad() const { return !mDisabled && mStep == mSteps; }
    void Disable() { mDisabled = true; }
    bool IsDisabled() const { return mDisabled; }
    // Draws the whole screen in its own 2D pass unless dismissed; returns whether it drew.
    // The text block argument is not used.
    bool Draw(TTextGraphic* text = nullptr);

    int GetStep() const { return mStep; }
    int GetSteps() const { return mSteps; }
    int GetBarY() const { return mBarY; }
    const ProgressBar& GetBar() const { return mBar; }
    // Where the line of text was last drawn (its left end; the line is centred on 400).
    float GetLabelX() const { return mLabelX; }
    float GetLabelY() const { return mLabelY; }
    const TTextGraphic* GetLabel() const { return mLabel; }
    // The background picture chosen by Init.
    const str& GetBackgroundName() const { return mBackgroundName; }

private:
    int mStep = 0;
    int mSteps = 50;
    bool mDisabled = false;
    std::shared_ptr<TTexture> mBackground;
    str mBackgroundName;
    TTextGraphic* mLabel = nullptr;
    ProgressBar mBar;
    std::shared_ptr<TTexture> mLogo;
    float mLogoX = 0, mLogoY = 0;
    float mLabelX = 0, mLabelY = 0;
    int mBarY = 350;
};
