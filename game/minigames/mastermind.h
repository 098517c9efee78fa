#pragma once
// Mastermind: the code-breaking screen. The player drags colour pegs from the palette on
// the right into the current row, presses "go" and reads one mark per position. A code
// found within nine attempts plays the win effect, pays hints by the attempts used and
// shows the result panel; running out of rows (or "reveal") shows the code and offers a
// retry.

#include <memory>

#include "core/particles/luaparticlesystem.h"
#include "game/minigames/mastermindboard.h"
#include "game/minigames/mastermindstatistics.h"
#include "game/minigames/minigamescreen.h"
#include "game/shell/messagewindow.h"

class TSound;
class TSprite;
class TTexture;
class TTextGraphic;

struct MastermindSfx {
    std::shared_ptr<TSound> pegPlaced, win, hints, reveal, music;
};

class Mastermind : public MiniGameScreen {
    KX_WINDOW_CLASS(Mastermind, TWindow)

public:
    Mastermind();
    ~Mastermind() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;

    void SendGameMessage(str message) override;
    bool IsWindowActive() override { return WindowActive(); }
    bool WindowActive() const { return !statistics.IsActive() && !retryWindow.IsActive(); }

    const MastermindBoard& GetBoard() const { return board; }
    const MastermindStatistics& GetPanel() const { return statistics; }
    const MessageWindow& GetRetry() const { return retryWindow; }
    bool IsPlaying() const { return playing; }
    bool IsEnded() const { return ended; }
    // The colour in hand (-1 when none).
    int GetDragged() const { return dragged; }
    // Where the peg in hand is drawn while the button is held.
    TPoint GetDragPoint() const { return TPoint(dragX, dragY); }
    // The big text's colour: (173, 193, 161) on the 0-255 scale.
    static TColor BigTextColour() { return TColor(173 / 255.0f, 193 / 255.0f, 161 / 255.0f, 1); }

    // The random source of the next code (tests; the screen uses the time of day).
    static void SetRandomForTests(MiniGameRandom random);

private:
    void Reset();
    void LoadLevel();
    void CreateCodePegs();
    void ReadFxFromXml();
    void EnableButtons() { ShowChild("ok", true); }
    void EnableRetryButtons() { ShowChildren({"retry_no", "retry_yes"}, true); }
    // The code is broken or revealed: pause, skip, go and reveal no longer do anything.
    void ShowEndButtons() {
        ShowDisabledButtons();
        ShowChildren({"go", "reveal"}, false);
    }
    // The palette's peg under a point (-1 when none); the palette lies right of x 610.
    static constexpr int kPaletteLeft = 610;
    int PaletteIndexAt(const TPoint& point) const;
    void PlacePeg(const TPoint& point);
    void DrawSecretCode();
    void DrawCodeBreakerPegs();
    void DrawHints();

    MastermindBoard board;
    int carrying = 0;
    std::shared_ptr<TTexture> pegs[5], glowPegs[5], glows[5], hintImages[3];
    std::shared_ptr<TSprite> pegSprites[5];  // the palette pegs, for hit tests
    std::shared_ptr<TTexture> pegBlock, arrow, keyBroken, goGlow;
    str labels[7];
    str solvedHeader;  // the retry box's heading after the code is broken
    int hintPositions[MastermindBoard::kRows][MastermindBoard::kPegs][2] = {};
    int attempts1 = 0, attempts2 = 0, hintsSlot1 = 0, hintsSlot2 = 0;
    int dragged = -1;
    bool pressedOnPalette = false;  // the button went down on a palette peg
    int dragX = 0, dragY = 0;
    int lastMouseX = 0, lastMouseY = 0;
    FrameClock frameClock;
    uint32_t frameTime = 0;
    float pulse = 0;  // the glow's alpha; after the game the end timer (ms)
    bool ended = false;
    bool winEffectStarted = false;
    bool playing = true;
    bool glowRising = true;
    bool goHover = false;
    bool effectLoaded = false;
    bool retryMade = false;
    TTextGraphic* legendText = nullptr;
    TTextGraphic* bigText = nullptr;
    TLuaParticleSystem effect;
    MastermindSfx sfx;
    MastermindStatistics statistics;
    MessageWindow retryWindow;
};

void RegisterMastermind(TWindowManager& wm);
