#include "game/shell/mainmenu.h"

#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/foundation/task.h"
#include "core/platform/platform.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/markup.h"
#include "game/shell/settings.h"

TWindow* TMainMenuDynamicCreate() { return new TMainMenu(); }
TClassId TMainMenu::ClassId() { return KX_CLASS_ID_OF(TMainMenuDynamicCreate); }

TMainMenu::TMainMenu() {
    LevelSelector* levels = LevelSelector::GetInstance();
    levels->StartMusic();
    levels->PauseMusic(false);
    mGlobals.Bind("SetWelcomeName", this, &TMainMenu::SetWelcomeName);
    mGlobals.Bind("SendGameMessage", this, &TMainMenu::SendGameMessage);
    if (TSettings* settings = TSettings::GetInstance()) {
        SavableGameData::GetInstance()->SetCurrentUserID(static_cast<unsigned>(settings->GetCurrentUser()));
        settings->SetMainMenu(true);
        settings->SetPauseScreenDisabled(true);
    }
}

void TMainMenu::Init(TWindowStyle& style) {
    TWindow::Init(style);
    StartWindowAnimation(3000, false, false, false);
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    srand(2345);
    interval = 3000;
}

void TMainMenu::PostChildrenInit(TWindowStyle& style) {
    SetWelcomeName();
    if (TButton* timeless = GetCast<TButton>(GetChildWindow("timelessmodebutton", -1)))
        timeless->SetOn(SavableGameData::GetInstance()->GetTimelessMode());
    TWindow::PostChildrenInit(style);
}

void TMainMenu::Show(const char* name, bool shown) {
    TWindow* child = GetChildWindow(name, -1);
    if (!child) return;
    uint32_t flags = child->GetFlags();
    child->SetFlags(shown ? flags | kWindowEnabled : flags & ~static_cast<uint32_t>(kWindowEnabled));
}

void TMainMenu::ShowLayer(int index, bool shown) { Show(str::getFormatted("layer%d", index).c_str(), shown); }

void TMainMenu::ChooseContinueButton() {
    Show("loadgame_disabled", false);
    Show("loadgame", false);
    if (SavableGameData::GetInstance()->IsNewUser()) Show("loadgame_disabled", true);
    else Show("loadgame", true);
}

void TMainMenu::SetWelcomeName() {
    TSettings* settings = TSettings::GetInstance();
    WriteDbg("MainMenu: welcome %s", settings && settings->GetNumUsers() != 0
                                         ? settings->GetCurrentUserName().c_str()
                                         : "(no player)");
    if (settings && settings->GetNumUsers() != 0) {
        // The name is the player's own text: shown as typed, never read as mark-up.
        if (TText* welcome = GetCast<TText>(GetChildWindow("welcome", -1)))
            welcome->SetText(MarkupEscape(settings->GetCurrentUserName()));
        // Shown again when the first player was made while the menu stood.
        Show("welcome", true);
        Show("changeplayer", true);
    } else {
        Show("welcome", false);
        Show("changeplayer", false);
    }
    bool timeless = SavableGameData::GetInstance()->UpdateTimelessMode();
    if (TButton* button = GetCast<TButton>(GetChildWindow("timelessmodebutton", -1))) button->SetOn(timeless);
    ChooseContinueButton();
}

// A new game from the first screen. Score, time and hints start afresh before the flow
// moves on, since moving on saves the game: the first save of the new game must not carry
// the score or hints of a game played before in this run (perhaps by another player).
void TMainMenu::StartNewGame() {
    LevelSelector* levels = LevelSelector::GetInstance();
    SavableGameData* saved = SavableGameData::GetInstance();
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    scores->ResetToDefault();
    scores->UpdatePreviousScore();
    saved->SetElapsedTime(0);
    saved->SetScore(0);
    saved->SetHintCount(scores->GetHintCount());
    saved->ResetHiddenObjectStatus();
    levels->Reset();
    levels->ChangeToNextLevel();
    levels->SetResumedFromSave(false);
}

void TMainMenu::SendGameMessage(str message) {
    TSettings* settings = TSettings::GetInstance();
    LevelSelector* levels = LevelSelector::GetInstance();
    SavableGameData* saved = SavableGameData::GetInstance();
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    // Without the whole game flow a game would end at once at the high scores: the menu
    // stays (its script tells the player), and the saved game is left as it is.
    if ((message == "resetlevel" || message == "loadLevel") && !levels->IsPlayable()) {
        WriteDbg("MainMenu: the game flow is damaged or missing; no game is %s, the main menu stays",
                 message == "loadLevel" ? "continued" : "started");
        return;
    }
    if (message == "resetlevel") {
        if (settings) settings->SetMainMenu(false);
        levels->PauseMusic(true);
        StartNewGame();
    } else if (message == "loadLevel") {
        if (settings) settings->SetMainMenu(false);
        levels->PauseMusic(true);
        // A player with nothing to continue (who never saved, or finished the game) starts
        // a new game, whatever record the store still holds.
        if (!saved->IsNewUser() && saved->LoadGame()) {
            scores->SetTotalTime(saved->GetElapsedTime());
            scores->SetHintCount(saved->GetHintCount());
            scores->SetTotalScore(saved->GetScore());
            scores->UpdatePreviousScore();
            levels->LoadSavedLevel();
            levels->SetResumedFromSave(true);
        } else {
            StartNewGame();
        }
    } else if (message == "pause") {
        paused = true;
        StopWindowAnimation();
    } else if (message == "resume") {
        paused = false;
        StartWindowAnimation(0, true, true, false);
    } else if (message == "timeless") {
        saved->ToggleTimelessMode();
        ChooseContinueButton();
    } else if (message == "saveTimeMode") {
        saved->SaveTimelessMode();
    }
}

bool TMainMenu::Step(uint32_t now) {
    if (!mHasLastUpdate) {
        mLastUpdate = now;
        mHasLastUpdate = true;
    }
    int before = elapsed;
    elapsed += static_cast<int>(now - mLastUpdate);
    mLastUpdate = now;
    if (layer == -1) {
        if (elapsed <= interval) return false;
        elapsed = 0;
        layer = rand() % 4;
        interval = rand() % 2000 + 2000;
        ShowLayer(layer, true);
        return true;
    }
    if (before > 249 || elapsed <= 249) return false;
    elapsed = 0;
    ShowLayer(layer, false);
    layer = -1;
    return true;
}

int TMainMenu::MsUntilNextChange() const {
    // A layer shows once more than the interval has passed, and goes after 250 ms.
    int due = layer == -1 ? interval + 1 - elapsed : 250 - elapsed;
    return due > 1 ? due : 1;
}

bool TMainMenu::OnTaskAnimate() {
    if (paused) return false;
    TAnimTask* task = GetWindowAnim();
    uint32_t now = task && task->GetClock() ? task->GetClock()->GetTime() : 0;
    // In the background (another window has the focus) the layers rest: a flash that is
    // up goes, and the menu looks again once a second, drawing nothing.
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && !platform->IsForeground()) {
        if (layer >= 0) {
            ShowLayer(layer, false);
            layer = -1;
            if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
        }
        elapsed = 0;
        mLastUpdate = now;
        if (task) task->SetDelay(kBackgroundLookMs, true, true, false);
        return true;
    }
    // Only a change of picture needs a redraw, and only where the layer lies (showing or
    // hiding it marks its area): a menu standing still draws nothing.
    Step(now);
    // Nothing changes before the next flash or its end: the loop may sleep until then.
    if (task) task->SetDelay(static_cast<unsigned>(MsUntilNextChange()), true, true, false);
    return true;
}
