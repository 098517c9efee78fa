#pragma once
// ScreenFader: the one full-screen fade between game screens. A cover picture over the
// playfield whose alpha rises (fading out) or falls (fading in). When a fade-out completes
// the fader performs its action at full cover: "next" moves on in the game flow, any other
// non-empty text runs as Lua in the window script, and the fade-in starts at once.
//
// Screens advance it from their per-frame step (Update with the frame time) and draw it
// last in their own 2D pass. To leave a screen:
//     ScreenFader::GetInstance()->SetData("next");
//     ScreenFader::GetInstance()->TriggerIncreasingAlpha();
// A new screen calls TriggerDecreasingAlpha to emerge from under the cover, and waits for
// IsIdle() before it shows a tutorial or enables its buttons.
//
// The instance is made on first use and destroyed by DestroyInstance, which the program
// calls while the renderer still exists (it holds a texture).

#include <functional>
#include <memory>

#include "core/foundation/str.h"

class TTexture;

class ScreenFader {
public:
    enum EState { kFadingOut = 0, kFadingIn = 1, kIdle = 2 };
    static constexpr int kDuration = 500;
    static constexpr const char* kCoverImage = "HiddenObject/Image/fader";

    static ScreenFader* GetInstance();
    // Deletes the instance (and its texture); the next GetInstance makes a fresh one.
    static void DestroyInstance();

    ScreenFader(const ScreenFader&) = delete;
    ScreenFader& operator=(const ScreenFader&) = delete;

    // The action of the next completed fade-out; kept until the next SetData.
    void SetData(str action) { mData = action; }
    const str& GetData() const { return mData; }

    // Starts a fade-out unless one is running (then nothing happens).
    void TriggerIncreasingAlpha();
    // Starts a fade-in, whatever runs.
    void TriggerDecreasingAlpha();
    // Advances the fade; true on the call that completes a phase.
    bool Update(int dtMs);
    // Inside the caller's 2D pass: the cover at its current alpha (nothing when idle).
    void Draw();
    // A fade-out completed: start the fade-in and perform the action.
    void HandleStateChange();

    int GetState() const { return mState; }
    bool IsIdle() const { return mState == kIdle; }
    int GetElapsed() const { return mElapsed; }
    // The cover's alpha as Draw uses it (0 when idle).
    float GetAlpha() const;

    // Whether a screen is being left for the next screen of the game flow: a fade-out
    // with the action "next" runs (false when no fader exists).
    static bool IsMovingOn();

    // Seam for tests: what "next" does (default: LevelSelector::ChangeToNextLevel).
    using TNextAction = std::function<void()>;
    static void SetNextAction(TNextAction action);

private:
    ScreenFader();
    ~ScreenFader();

    int mState = kIdle;
    str mData;
    std::shared_ptr<TTexture> mTexture;
    int mElapsed = 0;
    int mDuration = kDuration;
};
