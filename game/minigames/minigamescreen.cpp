/*
 * Gives a mini-game screen its common parts: the script functions that reach it, three dialog
 * zooms, the button column and the way out through the fader. Lua calls plain functions, which
 * find their screen through one static pointer that BindScript sets and the destructor clears. The
 * hint count is noted at construction and SaveOnQuit falls back to it, so a screen has to be built
 * before it pays hints. ShowTutorial and HideFrameUnderDialogs look at the fader and the windows
 * afresh on every call.
 */
#include "game/minigames/minigamescreen.h"

#include "core/foundation/clock.h"
#include "core/foundation/debug.h"
#include "core/particles/luaparticlesystem.h"
#include "core/script/lpcd.h"
#include "core/script/script.h"
#include "core/sound/sound.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/messagewindow.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"

MiniGameScreen* MiniGameScreen::sCurrent = nullptr;

namespace {

// A registered function carries no object, so the message goes to the current screen; without one
// it is dropped.
void ScriptSendGameMessage(str message) {
    if (MiniGameScreen* screen = MiniGameScreen::Current()) screen->SendGameMessage(message);
}
bool ScriptIsWindowActive() {
    MiniGameScreen* screen = MiniGameScreen::Current();
    return screen && screen->IsWindowActive();
}
int ScriptGetInstanceCount() { return MiniGameInstanceIndex(); }

}  // namespace

MiniGameScreen::MiniGameScreen(const char* gameName, const char* helpScript, const char* helpButton)
    : helpButton(helpButton), hintsAtOpen(MiniGameHintCount()) {
    if (TSettings* settings = TSettings::GetInstance()) settings->SetGameName(gameName);
    // The pause zoom grows the pause dialog's own picture, as in the rooms: at full size it
    // lies exactly under the dialog, which draws the same picture over it.
    pauseWindow.Init("", PauseScreen::kPicture, PauseScreen::kScript);
    skipWindow.Init("", "HiddenObject/UI/Background/namedialog", "HiddenObject/Script/skip.lua");
    helpWindow.Init("", "HiddenObject/UI/HelpWindow/background", helpScript);
    // The mini-games' own dialogs (MiniGameDialog) lie centred on the playfield: their zooms
    // grow there, so the picture left under an open dialog is covered by it exactly.
    skipWindow.SetCentre(400, 300);
    helpWindow.SetCentre(400, 300);
}

MiniGameScreen::~MiniGameScreen() {
    // A newer screen may have bound itself before this one is destroyed, and its pointer must then
    // stay.
    if (sCurrent == this) sCurrent = nullptr;
}

void MiniGameScreen::BindScript(const char* activeName, bool instanceCount) {
    // Set before the early return, so the screen is current even without a window script to
    // register with.
    sCurrent = this;
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    if (!script) return;
    lua_State* L = script->GetLuaState();
    LPCD::Register(L, "SendGameMessage", &ScriptSendGameMessage);
    LPCD::Register(L, activeName, &ScriptIsWindowActive);
    if (instanceCount) LPCD::Register(L, "GetInstanceCount", &ScriptGetInstanceCount);
}

uint32_t MiniGameScreen::AnimNow() {
    TAnimTask* anim = GetWindowAnim();
    TClock* clock = anim ? anim->GetClock() : nullptr;
    return clock ? clock->GetTime() : 0;
}

void MiniGameScreen::ShowTutorial(const char* key) {
    if (!ScreenFader::GetInstance()->IsIdle()) return;
    const bool show = DisplayTutorial(key);
    if (show) helpWindow.Activate();
    // tutorialAsked only keeps the log to one line. DisplayTutorial is asked on each call with an
    // idle fader, so its answer alone decides whether the help opens.
    if (!tutorialAsked) WriteDbg("mini-game: tutorial %s", show ? "shown" : "already seen");
    tutorialAsked = true;
}

void MiniGameScreen::Leave() {
    WriteDbg("mini-game: leaving for the next screen");
    ScreenFader::GetInstance()->SetData("next");
    ScreenFader::GetInstance()->TriggerIncreasingAlpha();
}

// Opened with 5 hints and 3 paid, the count is 8 and goes back to 5. This has to happen before
// SaveGame, or the save would be made with 8.
void MiniGameScreen::SaveOnQuit() {
    // Mini-games only ever pay hints, never spend them.
    if (MiniGameHintCount() > hintsAtOpen) SetMiniGameHintCount(hintsAtOpen);
    SavableGameData::GetInstance()->SaveGame();
}

void MiniGameScreen::ShowFrameButtons(bool play) {
    // A named local, because the second loop keeps only its c_str() pointer and a temporary would
    // be gone before the loop body runs.
    const str helpStandIn = helpButton + "_Disabled";
    for (const char* name : {"pause", "skip", helpButton.c_str()}) ShowChild(name, play);
    for (const char* name : {"pause_Disabled", "skip_Disabled", helpStandIn.c_str()}) ShowChild(name, !play);
}

void MiniGameScreen::HideFrameUnderDialogs() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TModalWindow* own = FindParentModal();
    // The zooms are tested besides the modal stack, as one can run while the screen's own window
    // is still on top. Without a modal parent only the zooms count.
    const bool dialogOver = (own && wm && wm->GetTopModalWindow() != own) || pauseWindow.IsActive() ||
                            skipWindow.IsActive() || helpWindow.IsActive();
    ShowChildren({kFrameColumn, kGameButtons}, !dialogOver);
}

void MiniGameScreen::SetPauseScreenDisabled(bool disabled) {
    if (TSettings* settings = TSettings::GetInstance()) settings->SetPauseScreenDisabled(disabled);
}

void MiniGameScreen::EffectLua(TLuaParticleSystem& effect, const char* text) {
    if (TScript* script = effect.GetScript()) script->DoLuaString(text, -1, 0);
}

void MiniGameScreen::PlaySound(const std::shared_ptr<TSound>& sound, bool loop) {
    if (sound) sound->Play(loop);
}

void MiniGameScreen::DrawLabel(TTextGraphic* label, str text, float x, float y, unsigned limit,
                               const TColor& colour) {
    if (!label) return;
    label->SetText(text);
    label->SetColor(colour);
    label->Draw(TVec2(x, y), limit, 1.0f, 0, 1.0f, nullptr);
}

str MiniGameScreen::HintText(int count) { return count < 999 ? str::getFormatted("%d", count) : str("999"); }

namespace {
constexpr float kRetryBoxX = 412, kRetryBoxY = 330;
// The text column starts half its width left of x 412, so its middle falls on the box's centre.
constexpr float kRetryLeft = kRetryBoxX - MessageWindow::kTextWidth / 2.0f;
}  // namespace

void MiniGameScreen::InitRetry(MessageWindow& retry, str header) {
    retry.Init(TTextGraphic::kCentre, 26, MessageWindow::kBoxImage);
    retry.InitHeader(header, TTextGraphic::kCentre, 32);
}

void MiniGameScreen::DrawRetry(MessageWindow& retry, str text) {
    retry.Draw(kRetryLeft, 282, kRetryBoxX, kRetryBoxY, text);
    retry.HeaderDraw(kRetryLeft, 218);
}
