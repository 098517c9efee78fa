#pragma once
// FlashContainer: the splash screen. It plays three movies one after the other, each in a
// movie host: the studio's movie for 2.9 s, the engine's logo for as long as its jingle
// lasts, the game's logo for as long as the title music lasts; then it runs the script
// function StartGame(). A click, Enter or Escape skips to the next movie.
//
// A movie that is still playing when its time is up is waited for, up to 10 s more (the
// player can be slow to start); a sound that is missing or has no length times its movie
// at 2.9 s. Without a movie window the screen is timed by the sounds alone. A movie that
// ends before its time holds its last picture (the movie window keeps it) while the time
// runs out, and stays over the game window until the next movie's page is loaded.
//
// Under each movie the screen draws that movie's poster, a still of its title card
// (Splash/qztsplash, devlogo, gamelogo as .jpg): it is what the player sees where no movie
// can play. A missing poster is logged once and the screen stays empty. A movie with a
// poster starts only once its poster has been drawn: the movie host stops the game window's
// drawing while it plays, and the poster is what stands under the movie window until the
// movie is up.

#include <cstdint>
#include <memory>

#include "core/foundation/str.h"
#include "core/platform/flashhost.h"
#include "core/window/window.h"

class TSound;
class TTexture;

class FlashContainer : public TWindow {
    KX_WINDOW_CLASS(FlashContainer, TWindow)

public:
    static constexpr uint32_t kPublisherTime = 2900;    // ms
    static constexpr uint32_t kFallbackTime = 2900;     // a sound without a length
    static constexpr uint32_t kPlayingGrace = 10000;    // a movie still playing, at most

    FlashContainer();
    ~FlashContainer() override;

    void Init(TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const TPoint&) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    void Draw() override;

    void OnNextFlash();
    // "next" stops every movie and sound; the shell then starts the game itself.
    void SendGameMessage(str message);

    // For tests.
    const TFlashHost* GetCurrent() const { return mCurrent; }
    const TFlashHost& GetPublisherMovie() const { return mPublisherMovie; }
    const TFlashHost& GetDeveloperMovie() const { return mDeveloperMovie; }
    const TFlashHost& GetTitleMovie() const { return mTitleMovie; }
    uint32_t GetElapsed() const { return mElapsed; }
    // The time the current movie is shown for (before any wait for a playing movie).
    uint32_t GetLimit() const;
    // The picture drawn for the current movie; null when it is missing.
    const std::shared_ptr<TTexture>& GetPoster() const { return mPoster; }
    // The current movie's poster (a picture name without extension); the game's stays
    // after the last movie until the next screen replaces this one.
    const char* GetPosterName() const;

private:
    static uint32_t SoundTime(const std::shared_ptr<TSound>& sound);
    // Loads the current movie's poster and starts the movie, or has it started once the
    // poster has been drawn.
    void BeginCurrent();

    TFlashHost mPublisherMovie{"Splash/qztsplash.swf"};
    TFlashHost mDeveloperMovie{"Splash/devlogo.swf"};
    TFlashHost mTitleMovie{"Splash/gamelogo.swf"};
    TFlashHost* mCurrent = nullptr;
    uint32_t mLastTime = 0;
    bool mHaveLastTime = false;  // a clock may well read 0 at the first frame
    uint32_t mElapsed = 0;
    bool mDone = false;          // the last movie has run out: nothing more by itself
    std::shared_ptr<TSound> mTitleMusic;
    std::shared_ptr<TSound> mDeveloperJingle;
    std::shared_ptr<TTexture> mPoster;
    bool mStartPending = false;  // the current movie starts after its poster is drawn
    bool mPosterDrawn = false;
};

TWindow* FlashContainerDynamicCreate();
