#pragma once
// Concentration: the card-memory screen. Twelve pairs and a wild card lie face down over
// a picture puzzle (the rebus); matched pairs vanish and uncover it. The clock counts up;
// a cleared board plays the win effect, then asks for the rebus answer, then shows the
// result panel and pays hints by the time taken. "ok" moves on, or offers a retry when
// the time was not good enough (always from the third Concentration of the game on).

#include <memory>
#include <vector>

#include "game/minigames/concentrationboard.h"
#include "game/minigames/concentrationstatistics.h"
#include "game/minigames/minigamescreen.h"
#include "core/particles/luaparticlesystem.h"
#include "game/shell/messagewindow.h"
#include "game/shell/timer.h"

class TSound;
class TTexture;
class TTextGraphic;

struct ConcentrationSfx {
    std::shared_ptr<TSound> wild, match, mismatch, click;
};

class Concentration : public MiniGameScreen {
    KX_WINDOW_CLASS(Concentration, TWindow)

public:
    Concentration();
    ~Concentration() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;

    void SendGameMessage(str message) override;
    bool IsWindowActive() override;

    // For tests and the developer's checks.
    const ConcentrationBoard& GetBoard() const { return board; }
    const ConcentrationStatistics& GetPanel() const { return panel; }
    const MessageWindow& GetRetry() const { return retryMessage; }
    bool IsRunning() const { return running; }
    const int* GetTimeSlots() const { return timeSlots; }
    const int* GetSlotHints() const { return slotHints; }
    // The words shown beside the match and mismatch icons.
    const str& GetMatchWord() const { return matchWord; }
    const str& GetMismatchWord() const { return mismatchWord; }
    // The board cells where the rebus shows: those whose cards have been taken away.
    std::vector<int> RebusCells() const;

    // The random source of the next deal (tests; the screen uses the time of day).
    static void SetRandomForTests(MiniGameRandom random);

private:
    void Reset();
    void LoadLevel();
    void ReadXml();
    void ReadMessagesFromXml();
    void EnableButtons() { ShowChild("ok", true); }
    void EnableRetryButtons() { ShowChildren({"retry_no", "retry_yes"}, true); }
    void UpdateEndSequence(uint32_t dt);

    ConcentrationBoard board;
    int rebusX = 0, rebusY = 0;
    // How far below the board's middle the rebus answer's box stands.
    static constexpr int kRebusDrop = 172;
    std::shared_ptr<TTexture> rebusPicture;
    std::shared_ptr<TSound> music;
    std::shared_ptr<TTexture> matchIcon, mismatchIcon;
    ConcentrationSfx sfx;
    TLuaParticleSystem winEffect;
    std::shared_ptr<TTexture> faces[13];
    int timeSlots[3] = {0, 0, 0};
    int slotHints[3] = {0, 0, 0};
    Timer clock;
    TTextGraphic* bigLabel = nullptr;
    TTextGraphic* matchLabel = nullptr;
    TTextGraphic* mismatchLabel = nullptr;
    // The overlays and the play clock take the frame clamped to 500 ms, the cards the
    // real time.
    FrameClock frameClock;
    bool running = true;
    bool endEffectStarted = false;
    str rebusText, retryText, retryHeader;
    str matchWord, mismatchWord;
    ConcentrationStatistics panel;
    MessageWindow rebusMessage, retryMessage;
};

void RegisterConcentration(TWindowManager& wm);
