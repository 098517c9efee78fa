#pragma once
// MiniGameScreen: the frame the three mini-game screens share. It holds the pause, skip
// and help zooms, the paused flag and the frame clock; binds the screen's script
// functions; shows the tutorial once the fader is idle; and leaves the screen through the
// fader. Each game keeps its own message table (SendGameMessage) and its own rule for
// long frames.

#include <cstdint>
#include <memory>

#include "core/foundation/color.h"
#include "core/foundation/str.h"
#include "core/window/window.h"
#include "game/minigames/minigameframe.h"
#include "game/shell/zoomingwindow.h"

class MessageWindow;
class TLuaParticleSystem;
class TSound;
class TTextGraphic;

class MiniGameScreen : public TWindow {
public:
    ~MiniGameScreen() override;

    // The message handler of the screen's script ("SendGameMessage").
    virtual void SendGameMessage(str message) = 0;
    // Whether the screen's own dialogs (result panel, retry message) are closed.
    virtual bool IsWindowActive() = 0;

    // The screen the script functions act on: the most recent mini-game screen; null when
    // it has gone.
    static MiniGameScreen* Current() { return sCurrent; }

protected:
    // Steps 1-2 of every mini-game's construction: the game's name for the settings and
    // the three zooms (the help zoom with the game's own help script). helpButton names
    // the frame's help button ("hint", or Simon's "simonhint").
    MiniGameScreen(const char* gameName, const char* helpScript, const char* helpButton);

    // Registers "SendGameMessage" and the activity function under `activeName`
    // ("IsWindowActive", or Mastermind's "WindowActive") in the window script, for this
    // screen; with `instanceCount` also "GetInstanceCount".
    void BindScript(const char* activeName, bool instanceCount = false);
    // The time of the window's animation clock (ms); 0 outside a modal window.
    uint32_t AnimNow();
    // The frame's tutorial step: the help zoom once per player, when the fader is idle.
    void ShowTutorial(const char* key);
    void ShowChild(const char* name, bool show) { ::ShowChild(this, name, show); }
    void ShowChildren(std::initializer_list<const char*> names, bool show) { ::ShowChildren(this, names, show); }
    // Once a game is over (its answer, result or retry question on show) pause, help and
    // skip do nothing: their greyed stand-ins take their place. A new round brings them back.
    void ShowDisabledButtons() { ShowFrameButtons(false); }
    // The column of pause, help and skip (with their stand-ins), and the game's buttons
    // beside the playfield, are hidden while a dialog is up over the screen: one of the screen's zooms runs, or a modal window lies over the
    // screen's own. The dialogs are wider than the space left of the column, and a button
    // is shown whole or not at all. Each game calls it first in its Draw, which runs under
    // an open dialog too (its other steps stand still then).
    void HideFrameUnderDialogs();
    // The windows hidden with it (made by the screen's script): the column, and the
    // game's own buttons beside the playfield (Mastermind's Go and Reveal).
    static constexpr const char* kFrameColumn = "framebuttons";
    static constexpr const char* kGameButtons = "gamebuttons";
    void ShowPlayButtons() { ShowFrameButtons(true); }
    // Fades out and moves on in the game flow.
    static void Leave();
    static void SetPauseScreenDisabled(bool disabled);
    // A one-line Lua text in an effect's own script state.
    static void EffectLua(TLuaParticleSystem& effect, const char* text);
    static void PlaySound(const std::shared_ptr<TSound>& sound, bool loop = false);
    // Draws a text block: SetText, SetColor, then at (x, y) with the height limit.
    static void DrawLabel(TTextGraphic* label, str text, float x, float y, unsigned limit, const TColor& colour);
    // The hint count as shown: the number below 999, else "999".
    static str HintText(int count);
    // The retry question's box (Concentration and Mastermind): its header and text centred
    // in the box, the text just under the header and clear of the Retry and Continue
    // buttons below it.
    static void InitRetry(MessageWindow& retry, str header);
    static void DrawRetry(MessageWindow& retry, str text);
    // Saves the game as it stood when this screen opened: a resumed game opens the screen
    // afresh, so the hints it paid this time are taken back (it pays them again when it is
    // played again) rather than kept and paid twice.
    void SaveOnQuit();

    ZoomingWindow pauseWindow, skipWindow, helpWindow;
    bool paused = false;

private:
    void ShowFrameButtons(bool play);

    str helpButton;
    static MiniGameScreen* sCurrent;
    bool tutorialAsked = false;
    int hintsAtOpen = 0;
};
