#pragma once
// StoryScreen: a story between scenes. Its pictures "<info>1".."<info>N" (N from the
// story file "<info>story.xml", <info> being the game flow's Information text) are paged
// with the script's "next" and "previous" buttons through a soft-edged wipe, with music
// from the end of the fade-in; "skip", or "next" on the last picture, fades out and moves
// the game flow on.

#include <cstdint>
#include <memory>

#include "core/foundation/str.h"
#include "core/window/window.h"
#include "game/shell/screenglobals.h"

class FrameSequence;
class TSound;
class TSoundInstance;

class StoryScreen : public TWindow {
    KX_WINDOW_CLASS(StoryScreen, TWindow)
public:
    static constexpr const char* kDefaultMusic = "HiddenObject/Audio/Music/level1.ogg";

    StoryScreen();
    ~StoryScreen() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    void SendGameMessage(str message);
    // The buttons for the picture shown.
    void UpdateUI();
    void OnSkip();

    // The picture count and music of a story file; a missing file or Story element gives
    // 0 pictures and the default music (with a debug line).
    struct StoryFile {
        int count = 0;
        str music = kDefaultMusic;
    };
    static StoryFile ReadStoryFile(const str& name);

    FrameSequence* sequence = nullptr;
    std::shared_ptr<TSound> music;
    int lastTime = 0;
    bool haveTime = false;  // lastTime was taken (a clock may well read 0)

private:
    void Enable(const char* name, bool on);
    std::shared_ptr<TSoundInstance> mPlaying;
    ScreenGlobals mGlobals;
};

TWindow* StoryScreenDynamicCreate();
