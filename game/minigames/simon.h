#pragma once
// Simon: the sequence-memory screen. A ring of sounding buttons plays a sequence; the
// player repeats it; each correct repetition adds a note. Repeating a sequence of the
// milestone length pays hints and shows the result panel; a wrong click plays the
// game-over sound, starts a one-note sequence and opens the failure dialog.

#include <memory>
#include <vector>

#include "core/particles/luaparticlesystem.h"
#include "game/minigames/minigamescreen.h"
#include "game/minigames/musicalbutton.h"
#include "game/minigames/simonsequence.h"
#include "game/minigames/simonstatistics.h"

class TSound;
class TTexture;
class TTextGraphic;

class Simon : public MiniGameScreen {
    KX_WINDOW_CLASS(Simon, TWindow)

public:
    enum Turn { kIntroduction = 0, kComputer = 1, kPlayer = 2, kFeedback = 3 };

    Simon();
    ~Simon() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    void OnSetFocus(TWindow* previous) override;

    void SendGameMessage(str message) override;
    bool IsWindowActive() override { return !panel.IsActive(); }

    int GetTurn() const { return turn; }
    int GetMilestone() const { return milestone; }
    const SimonSequence& GetSequence() const { return sequence; }
    const SimonStatistics& GetPanel() const { return panel; }
    size_t GetButtonCount() const { return buttons.size(); }
    // A click on button i as the player's (what OnMouseDown does for a hit).
    void OnMusicalButtonClick(unsigned long index);

    // The random source of the notes (tests; the screen uses the time of day, and plays
    // the buttons in their order in developer mode).
    static void SetRandomForTests(MiniGameRandom random);

private:
    void ReadXml();
    void LoadAssets();
    void Reset();
    void AddRandomIndex();
    void UpdateIntroduction(uint32_t dt);
    void UpdateComputerTurn(uint32_t dt);
    void UpdateUserTurn(uint32_t dt);
    void UpdateFeedBack(uint32_t dt);
    void OnFeedBack();
    void OnSuccess();
    void OnFailure();
    void EnableButtons() { ShowChild("statistics_ok", true); }
    void PlayButton(int index);
    void SetAllIdle();
    static void SetCursor(const char* name, int hotX, int hotY);

    int turn = kIntroduction;
    uint32_t lastTime = 0;
    std::vector<std::unique_ptr<MusicalButton>> buttons;
    SimonSequence sequence;
    int milestone = 0;
    int position = 0;
    int milestoneOffset = 0;
    bool advancing = true;
    std::shared_ptr<TSound> feedbackSound, gameOverSound, completeSound;
    ZoomingWindow failureWindow;
    float phaseTime = 0;
    TTextGraphic* hintLabel = nullptr;
    TTextGraphic* roundsWord = nullptr;
    str roundText = "0";
    SimonStatistics panel;
    std::shared_ptr<TTexture> framePicture, handPicture;
    TLuaParticleSystem effect;
};

void RegisterSimon(TWindowManager& wm);
