/*
 * Runs a chain of three movies that is moved on by time or by input. OnTaskAnimate adds up the
 * frame times and calls OnNextFlash when the current movie's time is over; a click, Enter or
 * Escape calls it directly. OnNextFlash stops the movie, points mCurrent at the next one and has
 * BeginCurrent load its poster. Draw then records that the poster has been shown, and a later
 * OnTaskAnimate starts the movie. After the third movie mDone halts the timing and the script
 * takes over.
 */
#include "game/movies/flashcontainer.h"

#include <cmath>

#include "core/foundation/clock.h"
#include "core/foundation/debug.h"
#include "core/platform/event.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/lpcd.h"
#include "core/sound/sound.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

TWindow* FlashContainerDynamicCreate() { return new FlashContainer(); }
TClassId FlashContainer::ClassId() { return KX_CLASS_ID_OF(FlashContainerDynamicCreate); }

FlashContainer::FlashContainer() {
    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
    mTitleMusic = TSound::Get("Splash/mrw.ogg", false, 1001);
    mDeveloperJingle = TSound::Get("Splash/qv.ogg", false, 1001);
    if (TWindowManager* wm = TWindowManager::GetInstance())
        if (TWindowScript* script = wm->GetScript())
            LPCD::Register(script->GetLuaState(), "SendGameMessage", this, &FlashContainer::SendGameMessage);
}

FlashContainer::~FlashContainer() {
    if (mTitleMusic) mTitleMusic->Kill();
    if (mDeveloperJingle) mDeveloperJingle->Kill();
    mPublisherMovie.Stop();
    mDeveloperMovie.Stop();
    mTitleMovie.Stop();
}

void FlashContainer::Init(TWindowStyle& style) {
    TWindow::Init(style);
    StartWindowAnimation(0, true, true, false);
    // With the default focus here, key presses can reach OnKeyDown without a click on the screen
    // first.
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    mCurrent = &mPublisherMovie;
    // The movie host starts now, while the studio's card is drawn: its player is ready by
    // the time the first movie starts, and stays for the two that follow.
    mPublisherMovie.Prepare();
    BeginCurrent();
}

const char* FlashContainer::GetPosterName() const {
    if (mCurrent == &mPublisherMovie) return "Splash/qztsplash";
    if (mCurrent == &mDeveloperMovie) return "Splash/devlogo";
    if (mCurrent == &mTitleMovie) return "Splash/gamelogo";
    return nullptr;
}

void FlashContainer::BeginCurrent() {
    const char* name = GetPosterName();
    mPoster = name ? TTexture::Get(name, 0) : nullptr;
    if (name && !mPoster) WriteDbg("FlashContainer: no poster %s for %s", name, mCurrent->GetMovieFile());
    // Cleared for each movie, since the flag may still be set from the previous poster and would
    // let the new movie start before its own poster is drawn.
    mPosterDrawn = false;
    mStartPending = mPoster != nullptr;
    // Without a poster Draw returns early and never sets mPosterDrawn, so a movie left pending
    // would not start at all; it is started here instead.
    if (!mStartPending) mCurrent->Start(false, false, false);
}

void FlashContainer::Draw() {
    // The playfield is 800 x 600; the poster fills it whatever the window's own size.
    if (!mPoster) return;
    TBegin2d block;
    mPoster->DrawSprite(400, 300, 1.0f, 1.0f, 0.0f, 0);
    mPosterDrawn = true;
}

uint32_t FlashContainer::SoundTime(const std::shared_ptr<TSound>& sound) {
    if (!sound) return kFallbackTime;
    float seconds = sound->GetSoundLength() * 1000.0f;
    // Written as a negation so that a NaN length takes the fallback too, as well as zero and
    // negative ones. A length of 4.2 seconds passes and becomes 4200 ms.
    if (!(seconds > 0.0f)) return kFallbackTime;  // no length: it would never end by itself
    return static_cast<uint32_t>(std::lround(seconds));
}

uint32_t FlashContainer::GetLimit() const {
    if (mCurrent == &mPublisherMovie) return kPublisherTime;
    if (mCurrent == &mDeveloperMovie) return SoundTime(mDeveloperJingle);
    return SoundTime(mTitleMusic);
}

void FlashContainer::OnNextFlash() {
    WriteDbg("FlashContainer: %s ends after %u ms", mCurrent ? mCurrent->GetMovieFile() : "-", mElapsed);
    // The count starts again for each movie, so one that follows an early skip still gets its full
    // time.
    mElapsed = 0;
    if (mCurrent == &mPublisherMovie) {
        mPublisherMovie.Stop();
        mCurrent = &mDeveloperMovie;
        BeginCurrent();
        // The jingle starts at once, although the movie may still be waiting for its poster. The
        // movie's time limit is the length of this sound, and both run from about this moment.
        if (mDeveloperJingle) mDeveloperJingle->Play(false);
    } else if (mCurrent == &mDeveloperMovie) {
        mDeveloperMovie.Stop();
        if (mDeveloperJingle) mDeveloperJingle->Kill();
        mCurrent = &mTitleMovie;
        BeginCurrent();
        if (mTitleMusic) mTitleMusic->Play(false);
    } else {
        if (mTitleMusic) mTitleMusic->Kill();
        mTitleMovie.Stop();
        // mCurrent stays on the title movie, so OnTaskAnimate needs this flag to know that the
        // chain is over; without it the time would run out again and StartGame() would be called
        // repeatedly.
        mDone = true;
        mStartPending = false;
        if (TWindowManager* wm = TWindowManager::GetInstance())
            if (TWindowScript* script = wm->GetScript()) script->DoLuaString("StartGame();", -1, 0);
        return;
    }
    // The new poster has to be drawn before its movie can start, so a redraw is asked for here.
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

bool FlashContainer::OnTaskAnimate() {
    if (!mCurrent) return true;
    if (mStartPending && mPosterDrawn && !mDone) {
        mStartPending = false;
        mCurrent->Start(false, false, false);
        // The movie window may have moved off the game window, which must be drawn again.
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    }
    TAnimTask* anim = GetWindowAnim();
    TClock* clock = anim ? anim->GetClock() : nullptr;
    uint32_t now = clock ? clock->GetTime() : TPlatform::Timer();
    // The first frame only sets the starting point and gives dt = 0. Otherwise the clock's whole
    // reading would count as elapsed time and could end the first movie at once.
    if (!mHaveLastTime) {
        mLastTime = now;
        mHaveLastTime = true;
    }
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    uint32_t dt = now - mLastTime;
    mLastTime = now;
    if (mDone) return true;
    uint32_t limit = GetLimit();
    mElapsed += dt;
    if (mElapsed < limit) return true;
    // A movie that is still playing gets its time to end, within reason.
    if (mCurrent->IsPlaying() && mElapsed < limit + kPlayingGrace) return true;
    OnNextFlash();
    return true;
}

bool FlashContainer::OnMouseDown(const TPoint&) {
    OnNextFlash();
    return true;
}

bool FlashContainer::OnKeyDown(char key, unsigned int) {
    if (key == TEvent::kEnter || key == TEvent::kEscape) OnNextFlash();
    return true;
}

void FlashContainer::SendGameMessage(str message) {
    if (message != "next") return;
    // A movie still waiting for its poster would otherwise be started by the next OnTaskAnimate,
    // after everything has been stopped here.
    mStartPending = false;
    if (mTitleMusic) mTitleMusic->Kill();
    mTitleMovie.Stop();
    mDeveloperMovie.Stop();
    if (mDeveloperJingle) mDeveloperJingle->Kill();
    mPublisherMovie.Stop();
}
