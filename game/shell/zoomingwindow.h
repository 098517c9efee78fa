#pragma once
// Dialog zooms of the game screens. ZoomingWindow grows a dialog picture from nothing to
// full size over 250 ms while an optional backdrop fades in, runs "DoModal('<script>');"
// at full size, and shrinks the picture away over the next 250 ms once the dialog has
// closed (the owner's tasks stand still while the dialog is the top modal window).
// PauseScreen is the same zoom with the pause pictures and "HiddenObject/script/pause.lua";
// it also hides the room while the game is paused.
// Both are plain objects: the owner calls Update with its frame time and Draw in its own
// 2D pass.
//
// DisplayTutorial(key) is true once per player for a tutorial key
// ("hiddenobjectgame_tutorials", "concentration_tutorials", ...): a screen activates its
// help zoom when it answers true (the mini-games ask only while the fader is idle).

#include <memory>

#include "core/foundation/str.h"

class TTexture;

// The zoom factor: 0 at 0 ms, 1 at duration/2, 0 at duration.
float ZoomFactor(int elapsed, int duration);

class ZoomingWindow {
public:
    static constexpr int kDuration = 500;

    // An empty backdrop name: only the picture is drawn.
    void Init(str backdropImage, str pictureImage, str scriptFile);
    // Where the picture grows, the centre of the dialog it opens: (400, 255), a little above
    // the playfield's middle, unless set.
    void SetCentre(float x, float y) {
        mX = x;
        mY = y;
    }
    void Activate() { mActive = true; }
    bool IsActive() const { return mActive; }
    // Advances the zoom; on the step that reaches half the duration the dialog opens.
    void Update(int dtMs);
    // Draws the zoom when active; returns whether it is active.
    bool Draw();

    int GetElapsed() const { return mElapsed; }
    const str& GetScript() const { return mScript; }

private:
    std::shared_ptr<TTexture> mBackdrop;
    std::shared_ptr<TTexture> mPicture;
    int mDuration = kDuration;
    int mElapsed = 0;
    bool mActive = false;
    bool mHasBackdrop = true;
    float mX = 400, mY = 255;
    str mScript;
};

class PauseScreen {
public:
    static constexpr int kDuration = 500;
    static constexpr const char* kBackdrop = "HiddenObject/UI/Background/pausescreen";
    static constexpr const char* kPicture = "HiddenObject/UI/Background/pausedialog";
    static constexpr const char* kScript = "HiddenObject/script/pause.lua";
    // The pause dialog's modal name, and the picture that hides the room while it is open
    // (the menus' blurred room, the same in every room).
    static constexpr const char* kMenuName = "pausemenu";
    static constexpr const char* kCover = "HiddenObject/UI/Background/menuscreen";
    // The modal name of the screen it belongs to; while another modal window is on top the
    // backdrop is drawn at full strength.
    static constexpr const char* kSceneName = "thegame";

    void Init();
    void Activate() { mActive = true; }
    bool IsActive() const { return mActive; }
    void Update(int dtMs);
    void Draw();

    int GetElapsed() const { return mElapsed; }

private:
    std::shared_ptr<TTexture> mBackdrop;
    std::shared_ptr<TTexture> mPicture;
    std::shared_ptr<TTexture> mCover;
    int mDuration = kDuration;
    int mElapsed = 0;
    bool mActive = false;
};

// True the first time for the current player and key (an absent key counts as not yet
// shown); the key is then stored as 0 and the preferences saved. False without settings.
bool DisplayTutorial(const char* key);
