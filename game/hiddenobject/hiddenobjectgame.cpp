/*
 * Runs a hidden-object scene as a window: it loads the level, wires the scene to the scripts, and
 * draws the room, bar, effects and dialogs. The constructor loads data and restores saved
 * progress; Init then binds the Lua globals, lays out the object names and switches the effects
 * off; PostChildrenInit turns the buttons off. From then on scripts and the hint button steer the
 * scene through SendGameMessage, whose branches save, reset, pause or leave. Level, score manager
 * and saved game data share the progress, so resets and saves have to touch them in order.
 */
#include "game/hiddenobject/hiddenobjectgame.h"

#include "core/foundation/clock.h"
#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/foundation/task.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/lpcd.h"
#include "core/sound/sound.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/sceneeffect.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"

TWindow* HiddenObjectGameDynamicCreate() { return new HiddenObjectGame(); }
TClassId HiddenObjectGame::ClassId() { return KX_CLASS_ID_OF(HiddenObjectGameDynamicCreate); }

namespace {

constexpr const char* kPauseBackdrop = "HiddenObject/UI/Background/pausescreen";

void SetPauseScreenDisabled(bool disabled) {
    if (TSettings* settings = TSettings::GetInstance()) settings->SetPauseScreenDisabled(disabled);
}

// Null when there is no window manager or script; callers then skip their binding work.
lua_State* ScriptState() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetLuaState() : nullptr;
}

using TMessageFn = void (HiddenObjectGame::*)(str);
using TKeyFn = bool (HiddenObjectGame::*)(char, unsigned int);

// The scene a global is bound to: the object of its closure when the closure is one of
// ours, else null.
template <class Fn, class R, class... A>
HiddenObjectGame* BoundObject(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    // The raw read replaces the name on the stack with the global's value and bypasses any
    // metamethods of the globals table.
    lua_rawget(L, LUA_GLOBALSINDEX);
    HiddenObjectGame* object = nullptr;
    // The function pointer must equal the dispatcher instantiated for this exact signature; only
    // then is the first upvalue known to be a MemberRecord of the type cast to below.
    if (lua_tocfunction(L, -1) == &LPCD::MemberDispatch<HiddenObjectGame, Fn, R, A...> &&
        lua_getupvalue(L, -1, 1)) {
        if (auto* record = static_cast<LPCD::MemberRecord<HiddenObjectGame, Fn>*>(lua_touserdata(L, -1)))
            object = record->object;
        // lua_getupvalue pushes a value only when it succeeds, so its pop belongs inside this
        // branch. The pop after it removes the global itself, leaving the stack as it was found.
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return object;
}

HiddenObjectGame* BoundMessageObject(lua_State* L) {
    return BoundObject<TMessageFn, void, str>(L, "SendGameMessage");
}
HiddenObjectGame* BoundKeyObject(lua_State* L) {
    return BoundObject<TKeyFn, bool, char, unsigned int>(L, "OnKeyDown");
}

}  // namespace

// Judges by the SendGameMessage binding alone; OnKeyDown is not consulted. The result is null when
// that global is absent or belongs to something else.
HiddenObjectGame* HiddenObjectGame::GetBoundScene() {
    lua_State* L = ScriptState();
    return L ? BoundMessageObject(L) : nullptr;
}

HiddenObjectGame::HiddenObjectGame() {
    SetPauseScreenDisabled(true);
    const str levelFile = LevelSelector::GetInstance()->GetLevelInfo();
    WriteDbg("Scene: opens %s", levelFile.c_str());
    str language;
    {
        TXmlNode settings;
        settings.ParseFile("settings.xml");
        if (settings.HasChildren())
            if (TXmlNode* node = settings.GetChild("settings")) language = node->GetChildContent("Language");
    }
    const str nameFile = "objectNameList" + language + ".xml";
    str nameList = levelFile;
    // The name list lies beside the level file: "a/Level.xml" with an empty language becomes
    // "a/objectNameList.xml".
    nameList.replace("Level.xml", nameFile, 0, 0);
    TStringTable* table = TStringTable::GetInstance();
    table->LoadStringTable("strings" + language + ".xml");
    // A path left unchanged had no "Level.xml" to replace, and merging it would feed the level
    // file itself to the string table.
    if (!levelFile.empty() && nameList != levelFile) table->MergeStringTable(nameList);

    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
    // Has to come before hurryUpBox.InitHeader below, which takes the hurryUpText read here.
    ReadMessagesFromXml();

    level.SetLevelFile(levelFile);
    // The number of steps returned here sizes the loading screen.
    const int steps = level.LoadNewLevel();
    loadScreen.Init(steps);
    pauseScreen.Init();
    gameOverWindow.Init(kPauseBackdrop, "HiddenObject/UI/Background/dialog", "HiddenObject/Script/gameover.lua");
    resetWindow.Init(kPauseBackdrop, "HiddenObject/UI/Background/namedialog", "HiddenObject/Script/resetyesno.lua");
    penaltyHelpWindow.Init(kPauseBackdrop, "HiddenObject/UI/Background/dialog",
                           "HiddenObject/script/penaltyforcedhelp.lua");
    bonusHelpWindow.Init(kPauseBackdrop, "HiddenObject/UI/Background/dialog", "HiddenObject/script/bonusforcedhelp.lua");
    helpWindow.Init(kPauseBackdrop, "HiddenObject/UI/HelpWindow/background",
                    "HiddenObject/Script/hiddenobjectgamehelp.lua");
    ReadXml();

    ScoreManager* scores = ScoreManager::GetScoreMgr();
    SavableGameData* saved = SavableGameData::GetInstance();
    clock.SetLimit(level.GetTimeLimit());
    if (level.IsResuming()) {
        // On a resumed level the score manager and the clock both continue from the same saved
        // time; a fresh level resets the total to 0.
        scores->SetTotalTime(saved->GetElapsedTime());
        clock.SetElapsedTime(saved->GetElapsedTime());
    } else {
        scores->SetTotalTime(0);
    }
    hud.SetScore(scores->GetTotalScore());
    hud.SetHintCount(scores->GetHintCount());
    level.CreateHiddenObjectList();

    // Both lines centred in the box, the call to hurry as its heading.
    hurryUpBox.Init(TTextGraphic::kCentre, 26, "Mastermind/Image/retryscreen");
    hurryUpBox.InitHeader(hurryUpText, TTextGraphic::kCentre, 32);
    hurryUpTimer.SetLimit(kHurryUpShown);
    hurryUpPending = true;
    if (TSettings* settings = TSettings::GetInstance()) settings->SetGameName("hiddenObjectGame");
}

HiddenObjectGame::~HiddenObjectGame() {
    WriteDbg("Scene: closed");
    // Must precede the GetBoundScene test at the end: with our own binding gone, a scene found
    // there is a different one, and its music is left playing.
    UnbindGlobals();
    if (debugText) TTextGraphic::Destroy(debugText);
    KillSceneSound(hintSound);
    KillSceneSound(missSound);
    KillSceneSound(quickFindSound);
    KillSceneSound(foundSound);
    // The next scene may already play the same music: stop it only while this scene is
    // the one the scripts talk to (or none is).
    if (!GetBoundScene()) KillSceneSound(level.GetMusic());
}

void HiddenObjectGame::BindGlobals() {
    lua_State* L = ScriptState();
    if (!L) return;
    // The casts name the same member types that BoundObject compares against. If a signature
    // changes here but not there, UnbindGlobals no longer recognises the scene and leaves its
    // globals behind.
    LPCD::Register(L, "SendGameMessage", this, static_cast<TMessageFn>(&HiddenObjectGame::SendGameMessage));
    LPCD::Register(L, "OnKeyDown", this, static_cast<TKeyFn>(&HiddenObjectGame::OnKeyDown));
}

void HiddenObjectGame::UnbindGlobals() {
    lua_State* L = ScriptState();
    if (!L) return;
    for (const char* name : {"SendGameMessage", "OnKeyDown"}) {
        // Each global is checked separately, because a newer scene may already have bound it;
        // clearing it then would cut that scene off from the scripts.
        const bool ours = std::string(name) == "SendGameMessage" ? BoundMessageObject(L) == this : BoundKeyObject(L) == this;
        if (!ours) continue;
        lua_pushstring(L, name);
        // Storing nil removes the global from the table.
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
}

// Prefers an injected time source, then the window animation's clock, and falls back to the
// platform timer when neither exists.
uint32_t HiddenObjectGame::Now() {
    if (mNowSource) return mNowSource();
    TAnimTask* anim = GetWindowAnim();
    if (anim && anim->GetClock()) return anim->GetClock()->GetTime();
    return TPlatform::Timer();
}

void HiddenObjectGame::Init(TWindowStyle& style) {
    TWindow::Init(style);
    BindGlobals();
    statistics.Init(style);
    StartWindowAnimation(0, true, true, false);
    // Gives this window the default focus of its modal parent, if it has one.
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    debugText = TTextGraphic::Create("Test text", 500, 100, 0, "HiddenObject/UI/Font/font3.mvec", 16,
                                     TColor(1.0f, 1.0f, 0.0f, 1.0f));
    objectNames = level.GetHiddenObjectNameList();
    // The fallback applies when the file yields no nodes; a file with an unknown effect name
    // leaves textEffect at its earlier value.
    if (!ReadSettingsXML("settings.xml")) textEffect = STRIKE_TEXT_EFFECT;
    hud.ChangeTextEffects(textEffect);

    bool* found = level.GetFoundObjectFlagArray();
    // A fresh level lists every name, sorted. A resumed one either drops the found names, when
    // found text shrinks away, or lists them all and passes on which ones were found.
    if (!level.IsResuming()) {
        objectNames.sort(SortNameInDescendingOrder);
        hud.HiddenObjectPostion(&objectNames);
    } else if (textEffect == SHRINK_TEXT_ON) {
        std::list<str> open;
        int i = 0;
        for (const str& name : level.GetHiddenObjectNameList()) {
            // Flags exist for the first kListed names, so the index is tested before the array is
            // read; later names count as open. With flags true, false, true for A, B, C, only B is
            // kept.
            if (!(i < Level::kListed && found[i])) open.push_back(name);
            ++i;
        }
        objectNames = open;
        objectNames.sort(SortNameInDescendingOrder);
        hud.HiddenObjectPostion(&objectNames);
    } else {
        std::list<str> sorted = level.GetHiddenObjectNameList();
        sorted.sort(SortNameInDescendingOrder);
        hud.HiddenObjectPostion(&sorted);
        // The found flags are indexed in the level's own order, so this call gets the unsorted
        // list; with the sorted one the flags would mark the wrong names.
        std::list<str> inOrder = level.GetHiddenObjectNameList();
        hud.HorizontalTextLineUp(&inOrder, found, textEffect);
    }

    // The effect was loaded in the constructor by ReadXml; its script global is cleared so that it
    // starts idle. The effects loaded below are silenced in the same way through their own
    // globals.
    RunInEffect(hintEffect, "gActive = false;");
    // Clamped at 0 first, since converting a negative double to an unsigned integer is undefined.
    hintLifetime = static_cast<uint32_t>(std::max(0.0, EffectGlobal(hintEffect, "lifetime")));
    for (int i = 0; i < 4; ++i) {
        // Loads representation0.lua to representation3.lua, one for each slot of findEffects.
        InitSceneEffect(findEffects[i], str::getFormatted("ParticleEffectsLibrary/representation%d.lua", i));
        RunInEffect(findEffects[i], "isDis  = false;");
    }
    InitSceneEffect(penaltyEffect, "ParticleEffectsLibrary/penalityfx.lua");
    InitSceneEffect(untimedPenaltyEffect, "ParticleEffectsLibrary/timelesspenalityfx.lua");
    RunInEffect(penaltyEffect, "isDrawing = false;");
    RunInEffect(untimedPenaltyEffect, "isDrawing = false;");
    penaltyEffectTime = static_cast<uint32_t>(std::max(0.0, EffectGlobal(penaltyEffect, "gExpireTime")));
    InitSceneEffect(penaltyStarsEffect, "ParticleEffectsLibrary/penalitystars.lua");
    RunInEffect(penaltyStarsEffect, "grow = false;");
    InitSceneEffect(quickFindEffect, "ParticleEffectsLibrary/representation.lua");
    RunInEffect(quickFindEffect, "draw = false;");
    popupSound = GetSceneSound("HiddenObject/Audio/Sfx/screenpopup.ogg", true, 1000);
    hintButton.Init("HiddenObject/UI/Button/hintnormal", "HiddenObject/UI/Button/hintmousedown",
                    "HiddenObject/UI/Button/hintmouseover",
                    TVec2(static_cast<float>(style.GetNumber("hint_x", 725)), static_cast<float>(style.GetNumber("hint_y", 567))),
                    "hint");
    MarrowickImage::SetTresholdAlpha(style.GetInt("alphaThreshold", 150));
}

void HiddenObjectGame::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    // The buttons stay off until EnableButtons is called.
    DisableButtons();
    // "ok" and "reset_Disabled" stay off until the level's end says otherwise.
    SetChildEnabled("ok", false);
    SetChildEnabled("reset_Disabled", false);
    lastClock = Now();
    hintButton.SetVisible(false);
}

// Returns whether the file had any content, not whether it named a known effect. An unrecognised
// or missing TextEffects entry changes nothing and still returns true.
bool HiddenObjectGame::ReadSettingsXML(str file) {
    TXmlNode doc;
    doc.ParseFile(file.c_str());
    if (!doc.HasChildren()) return false;
    TXmlNode* settings = doc.GetChild("settings");
    const str effect = settings ? settings->GetChildContent("TextEffects") : str();
    if (effect == "SHRINK_TEXT_ON") textEffect = SHRINK_TEXT_ON;
    else if (effect == "SHRINK_TEXT_OFF") textEffect = SHRINK_TEXT_OFF;
    else if (effect == "COLOR_TEXT_EFFECT") textEffect = COLOR_TEXT_EFFECT;
    else if (effect == "STRIKE_TEXT_EFFECT") textEffect = STRIKE_TEXT_EFFECT;
    return true;
}

// Collects the names first and requests the sounds and the hint effect afterwards, so a missing
// file or node leaves names empty but still reaches those requests.
void HiddenObjectGame::ReadXml() {
    TXmlNode doc;
    doc.ParseFile("common.xml");
    str hintName, foundName, missName, quickName, hintPfx;
    if (TXmlNode* common = doc.GetChild("common"))
        if (TXmlNode* node = common->GetChild("HiddenObject")) {
            hintName = node->GetChildContent("HintSfx");
            foundName = node->GetChildContent("ObjectFoundSfx");
            missName = node->GetChildContent("MisClickSfx");
            quickName = node->GetChildContent("QuickFoundSfx");
            hintPfx = node->GetChildContent("HintPfx");
        }
    hintSound = GetSceneSound(hintName, false, 1000);
    foundSound = GetSceneSound(foundName, false, 1000);
    missSound = GetSceneSound(missName, false, 1000);
    quickFindSound = GetSceneSound(quickName, false, 1000);
    InitSceneEffect(hintEffect, hintPfx);
}

void HiddenObjectGame::ReadMessagesFromXml() {
    TXmlNode doc;
    doc.ParseFile("messagestrings.xml");
    if (TXmlNode* statisticsNode = doc.GetChild("statistics"))
        if (TXmlNode* messages = statisticsNode->GetChild("messages")) {
            underMinuteText = messages->GetChildContent("underminuteLeft");
            hurryUpText = messages->GetChildContent("hurryup");
        }
}

void HiddenObjectGame::SetChildEnabled(const char* name, bool enabled) {
    // Searches the parent's children first and then this window's own, so a button may live at
    // either level. An unknown name is ignored.
    TWindow* child = GetParent() ? GetParent()->GetChildWindow(name, -1) : GetChildWindow(name, -1);
    if (!child) child = GetChildWindow(name, -1);
    if (!child) return;
    const uint32_t flags = child->GetFlags();
    // Changes the enabled bit alone and keeps the child's other flags.
    child->SetFlags(enabled ? (flags | kWindowEnabled) : (flags & ~static_cast<uint32_t>(kWindowEnabled)));
}

void HiddenObjectGame::EnableButtons() {
    SetChildEnabled("pause", true);
    // Reset is offered in timeless mode only, whereas DisableButtons switches it off in either
    // mode.
    if (SavableGameData::GetInstance()->GetTimelessMode()) SetChildEnabled("reset", true);
    SetChildEnabled("hint", true);
    hintButton.SetVisible(true);
}

void HiddenObjectGame::DisableButtons() {
    SetChildEnabled("pause", false);
    SetChildEnabled("hint", false);
    SetChildEnabled("reset", false);
    hintButton.SetVisible(false);
}

// In timeless mode the live reset button gives way to its "reset_Disabled" counterpart; a timed
// level has nothing to swap.
void HiddenObjectGame::OnFinish() {
    if (!SavableGameData::GetInstance()->GetTimelessMode()) return;
    SetChildEnabled("reset_Disabled", true);
    SetChildEnabled("reset", false);
}

void HiddenObjectGame::OnSave() {
    level.OnLevelSave();
    HighScoreManager::GetInstance()->LogScore(ScoreManager::GetScoreMgr()->GetTotalScore());
}

// The level starts again: the hints spent in it come back, the score becomes totalScore, and
// its finds, bonuses and clock are forgotten.
void HiddenObjectGame::RestartLevelTally(int totalScore) {
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    SavableGameData* saved = SavableGameData::GetInstance();
    // Has to read the level's hint count before it is zeroed below: 2 hints left and 1 spent give
    // 3.
    scores->SetHintCount(saved->GetHintCount() + saved->GetLevelHint());
    scores->SetTotalScore(totalScore);
    scores->UpdatePreviousScore();
    saved->SetLevelHint(0);
    saved->SetLevelScore(0);
    saved->SetLevelQuickFindBonus(0);
    saved->SetLevelTimeSaveBonus(0);
    saved->ResetHiddenObjectStatus();
    scores->SetTotalTime(0);
}

void HiddenObjectGame::OnReset() {
    SavableGameData* saved = SavableGameData::GetInstance();
    SetPauseScreenDisabled(false);
    level.ResetObjects();
    // Takes the level's earnings out of the score and gives the penalty back: 5000 - (1200 + 300)
    // + 200 = 3700. It must be computed before the penalty and the level tallies are zeroed;
    // RestartLevelTally then receives at least 0.
    int total = saved->GetScore() - (saved->GetLevelScore() + saved->GetLevelQuickFindBonus()) + saved->GetPenality();
    saved->SetPenality(0);
    RestartLevelTally(std::max(0, total));
    // The save follows the tally reset and the new hit index, so it runs on the restarted state
    // and not on the abandoned one.
    level.RandomizeHitObjectIndex();
    level.OnLevelSave();
    KillSceneSound(level.GetMusic());
}

// The music is optional so that the "pauseSfx" and "resumeSfx" messages can silence effects while
// it plays on.
void HiddenObjectGame::PauseSounds(bool pause, bool withMusic) {
    if (withMusic) PauseSceneSound(level.GetMusic(), pause);
    PauseSceneSound(foundSound, pause);
    PauseSceneSound(quickFindSound, pause);
    PauseSceneSound(hintSound, pause);
}

// Entry point for scripts and for the hint button. The message is compared with each name in turn
// and never altered, so at most one branch runs, and an unknown message does nothing.
void HiddenObjectGame::SendGameMessage(str message) {
    ScreenFader* fader = ScreenFader::GetInstance();
    if (message == "quit") {
        OnSave();
        KillSceneSound(level.GetMusic());
    }
    if (message == "hint") {
        // A hint is refused while the results panel or the hurry-up box is up.
        if (!statistics.IsShown() && !hurryUpBox.IsActive()) OnHint();
    }
    if (message == "gamelose") {
        ScoreManager::GetScoreMgr()->SetTotalTime(0);
        level.RandomizeHitObjectIndex();
        level.OnLevelSave();
        KillSceneSound(level.GetMusic());
    }
    if (message == "resetgame_trigger") {
        // The confirmation opens only on an unfinished level with no other dialog active. Draw
        // tests the same six windows, so a new dialog belongs in both lists.
        if (!level.IsLevelComplete() && !pauseScreen.IsActive() && !gameOverWindow.IsActive() &&
            !resetWindow.IsActive() && !penaltyHelpWindow.IsActive() && !bonusHelpWindow.IsActive() &&
            !helpWindow.IsActive()) {
            // The pause screen is held off while the question is open; "resetgame_no" and OnReset
            // both allow it again.
            SetPauseScreenDisabled(true);
            resetWindow.Activate();
        }
    }
    if (message == "resetgame_no") SetPauseScreenDisabled(false);
    if (message == "resetgame") OnReset();
    if (message == "next") {
        WriteDbg("Scene: leaving for the next screen");
        KillSceneSound(level.GetMusic());
        // The destination is handed to the fader before the fade is started.
        fader->SetData("next");
        fader->TriggerIncreasingAlpha();
        OnSave();
        ++fadeCount;
    }
    if (message == "unpause") simplePaused = false;
    if (message == "pause") {
        if (!statistics.IsShown()) {
            // After "simplepause" the next "pause" opens no screen and just clears simplePaused; a
            // further "pause" then opens it. "unpause" clears the flag too.
            if (!pauseScreen.IsActive() && !simplePaused) {
                pauseScreen.Activate();
                PauseSounds(true, true);
            }
            simplePaused = false;
        }
    }
    if (message == "simplepause") {
        if (!statistics.IsShown()) {
            // Stops the music and sounds without opening the pause screen.
            PauseSounds(true, true);
            simplePaused = true;
        }
    }
    if (message == "resume") {
        PauseSounds(false, true);
        StartWindowAnimation(0, true, true, false);
    }
    if (message == "pauseSfx") PauseSounds(true, false);
    if (message == "resumeSfx") PauseSounds(false, false);
}

bool HiddenObjectGame::OnMouseUp(const TPoint& point) {
    // The state is taken first because the button may change it while handling the click;
    // HintButtonChanged compares the two.
    const QvButton::EState before = hintButton.GetState();
    // Goes through the message path, so a click obeys the same refusals as a hint asked for by a
    // script.
    if (hintButton.OnMouseUp(point)) SendGameMessage("hint");
    HintButtonChanged(before);
    return true;
}

bool HiddenObjectGame::OnMouseMove(const TPoint& point) {
    const QvButton::EState before = hintButton.GetState();
    hintButton.OnMouseMove(point);
    HintButtonChanged(before);
    debugInfo.SetMousePosition(&point);
    return true;
}

void HiddenObjectGame::HintButtonChanged(int before) {
    // Lit or pressed between two frames: the next frame draws it again at once.
    if (hintButton.GetState() == before) return;
    // Redraws the button's own area instead of the whole window.
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateArea(hintButton.GetArea());
}

void HiddenObjectGame::Draw() {
    // While the loading screen reports true, the scene itself is not drawn: the fader goes on top
    // and the frame ends here.
    if (loadScreen.Draw(debugText)) {
        TBegin2d pass;
        ScreenFader::GetInstance()->Draw();
        pass.Done();
        return;
    }
    {
        TBegin2d pass;
        // Draw order is stacking order: the room and hint effect lie lowest, the dialogs cover
        // them, and the bar with its names comes over the dialogs.
        level.Draw();
        hintEffect.Draw(level.GetHintLocation());
        const bool clear = !pauseScreen.IsActive() && !gameOverWindow.IsActive() && !resetWindow.IsActive() &&
                           !penaltyHelpWindow.IsActive() && !bonusHelpWindow.IsActive() && !helpWindow.IsActive();
        pauseScreen.Draw();
        gameOverWindow.Draw();
        resetWindow.Draw();
        penaltyHelpWindow.Draw();
        bonusHelpWindow.Draw();
        helpWindow.Draw();
        hud.Draw();
        hud.HiddenObjTextDraw();
        // The effects that fly over the bar stay under a dialog and its zoom: they are
        // drawn only while none is open (the room's own effects are under everything).
        if (clear) {
            for (int i = 0; i < 4; ++i) findEffects[i].Draw(findEffectPositions[i]);
            if (penaltyEffectActive) {
                // The untimed penalty has its own effect at x 329; the timed one is drawn at x 449
                // together with the stars.
                if (SavableGameData::GetInstance()->GetTimelessMode()) {
                    untimedPenaltyEffect.Draw(TVec3(329, 523, 0));
                } else {
                    penaltyEffect.Draw(TVec3(449, 523, 0));
                    penaltyStarsEffect.Draw(TVec3(449, 523, 0));
                }
            }
            quickFindEffect.Draw(hud.GetScoreDisplayPosition());
        }
        if (LevelSelector::GetInstance()->IsDeveloperMode() && debugText) debugInfo.DisplayInfo(debugText, frameTime);
        // Called on every frame; the panel itself draws nothing until it is shown.
        statistics.Draw();
        if (hurryUpBox.IsActive()) {
            // kLeft lies half a text width left of 399, which centres the text box on the picture.
            constexpr float kBoxX = 399, kBoxY = 270, kLeft = kBoxX - MessageWindow::kTextWidth / 2.0f;
            hurryUpBox.Draw(kLeft, 280, kBoxX, kBoxY, underMinuteText);
            hurryUpBox.HeaderDraw(kLeft, 226);
        }
        hintButton.Draw();
        pass.Done();
    }
    // The fader has a pass of its own after the scene's, so that it covers everything, the hint
    // button and results panel included.
    TBegin2d pass;
    ScreenFader::GetInstance()->Draw();
    pass.Done();
}
