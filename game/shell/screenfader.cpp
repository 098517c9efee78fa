/*
 * Runs a timed fade as a small state machine: Update adds up frame time, and GetAlpha turns the
 * elapsed share into the cover's opacity for Draw. When a fade-out has lasted mDuration,
 * HandleStateChange begins the fade-in and performs the action in mData. The action stays set
 * afterwards, so a later fade-out repeats it unless SetData replaces it.
 */
#include "game/shell/screenfader.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/debug.h"
#include "core/render/texture.h"
#include "game/hiddenobject/levelselector.h"
#include "game/shell/gamescript.h"

namespace {

ScreenFader* sInstance = nullptr;
// Kept outside the instance, so it outlasts DestroyInstance.
ScreenFader::TNextAction sNextAction;

void MoveToNextScreen() {
    if (sNextAction) {
        sNextAction();
        return;
    }
    LevelSelector::GetInstance()->ChangeToNextLevel();
}

}  // namespace

ScreenFader* ScreenFader::GetInstance() {
    if (!sInstance) sInstance = new ScreenFader();
    return sInstance;
}

void ScreenFader::DestroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

bool ScreenFader::IsMovingOn() { return sInstance && sInstance->mState == kFadingOut && sInstance->mData == "next"; }

void ScreenFader::SetNextAction(TNextAction action) { sNextAction = std::move(action); }

ScreenFader::ScreenFader() {
    mTexture = TTexture::Get(kCoverImage, 0);
    if (!mTexture) WriteDbg("ScreenFader: no cover picture %s", kCoverImage);
}

ScreenFader::~ScreenFader() = default;

void ScreenFader::TriggerIncreasingAlpha() {
    // A second trigger must not set the elapsed time back, or the cover would jump back to clear.
    if (mState == kFadingOut) return;
    mState = kFadingOut;
    mElapsed = 0;
}

void ScreenFader::TriggerDecreasingAlpha() {
    mState = kFadingIn;
    mElapsed = 0;
}

bool ScreenFader::Update(int dtMs) {
    if (mState == kIdle) return false;
    mElapsed += dtMs;
    if (mElapsed < mDuration) return false;
    if (mState == kFadingIn) {
        mElapsed = 0;
        mState = kIdle;
    } else {
        HandleStateChange();
    }
    return true;
}

void ScreenFader::HandleStateChange() {
    // The state changes before the action runs, so a fade the action itself starts is not
    // overwritten.
    mState = kFadingIn;
    mElapsed = 0;
    if (mData == "next") {
        MoveToNextScreen();
    } else if (!mData.empty()) {
        // A copy: the action may set a new one while it runs.
        str action = mData;
        RunGameLua(action);
    }
}

float ScreenFader::GetAlpha() const {
    if (mState == kIdle) return 0;
    // Halfway, at 250 of 500 ms, t is 0.5 and the alpha about 0.71.
    float t = std::min(1.0f, static_cast<float>(mElapsed) / static_cast<float>(mDuration));
    if (mState == kFadingIn) t = 1 - t;
    // 22/14 rather than pi/2: at full cover the alpha stays just below 1.
    return std::sin(t * 22.0f / 14.0f);
}

void ScreenFader::Draw() {
    if (mState == kIdle || !mTexture) return;
    mTexture->DrawSprite(400, 300, GetAlpha(), 1.0f, 0, 0);
}
