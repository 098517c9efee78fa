#include "game/shell/mainloop.h"

#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/event.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/lpcd.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/framecapture.h"
#include "game/shell/framewatch.h"
#include "game/shell/gamescript.h"
#include "game/shell/namerepair.h"
#include "game/shell/playernotice.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"
#include "game/shell/windowtypes.h"

// The desktop icon's 128 px picture, compiled in (windowicon_data.cpp).
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

namespace {

// Fixed values of the preference file and the publisher's records.
const char* const ENCRYPTION_KEY = "urmrgspmXJKY";
const char* const KXGAMEHANDLE = "Fernhollow Skeleton Application";
const char* const kGameModeNames[2] = {"fernhollow_gamemode1", "fernhollow_gamemode2"};
const char* const kMedalNames[2] = {"fernhollow_medal1", "fernhollow_medal2"};

const char* const kFirstScript = "HiddenObject/script/mainloop.lua";
const char* const kNoPlayerScript = "HiddenObject/script/bypassflash.lua";

bool IsGameScreen(const str& name) {
    return name == "thegame" || name == "ConcentrationWindow" || name == "SimonWindow" || name == "MastermindWindow";
}

TWindowManager* WindowManager() { return TWindowManager::GetInstance(); }

// Escape on an open, enabled pause dialog resumes the game. True when it did: the key is
// then spent, and the game screen under the dialog must not take it as a new pause.
bool OnEscape() {
    TWindowManager* wm = WindowManager();
    TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
    if (!top || top->GetName() != "pausemenu" || !top->IsEnabled()) return false;
    RunGameLua("SendGameMessage('resume');");
    wm->PopModal("pausemenu");
    return true;
}

// Control-V in a name dialog: pasting a name enables its confirm button, unless the field
// still shows the prompt.
void OnPasteKey() {
    TWindowManager* wm = WindowManager();
    TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
    if (!top) return;
    TWindow* ok = top->GetChildWindow("enterok", -1);
    if (!ok) return;
    if (TText* field = TWindow::GetCast<TText>(top->GetChildWindow("nameedit", -1))) {
        TStringTable* strings = TPlatform::GetInstance() ? TPlatform::GetInstance()->GetStringTable() : nullptr;
        str prompt = strings ? strings->GetString("enternameprompt") : str();
        if (field->GetText() == prompt) return;
    }
    ok->SetFlags(ok->GetFlags() | TWindow::kWindowEnabled);
}

// The developer key: the flow's grid screen.
void OnDebugKey() {
    LevelSelector* flow = LevelSelector::GetInstance();
    if (!flow->IsDeveloperMode()) return;
    flow->PauseMusic(true);
    if (TSettings* settings = TSettings::GetInstance()) settings->PopAllChildWindows();
    RunGameLua("SwapToModal('debug/debug.lua');");
}

// Lua: whether a file of the asset tree exists (the first scripts pick their screens).
bool GameFileExists(str name) { return TFile::Exists(name); }
// Lua: a line in the debug log.
void GameLog(str text) { WriteDbg("script: %s", text.c_str()); }
// Lua: whether a game can be started or continued (the game flow was read whole).
bool GameCanBePlayed() { return LevelSelector::GetInstance()->IsPlayable(); }
// Lua: a screen script failed; true when it was a screen of the game flow, now skipped.
bool FlowScreenFailed(str file) { return LevelSelector::GetInstance()->ScreenScriptFailed(file); }

// Writes "screen: <name>" whenever the top modal window changes its name.
void NoteScreenChange() {
    static str shown("\x01");
    str now = TopModalName();
    if (now == shown) return;
    shown = now;
    WriteDbg("screen: %s", now.c_str());
}

// True when the key was spent here and goes no further.
bool OnKeyDown(const TEvent& e) {
    if (e.data == TEvent::kEscape && OnEscape()) return true;
    if ((e.data == 'V' || e.data == 'v') && e.mods == TEvent::kControl) OnPasteKey();
    if (e.data == '4') OnDebugKey();
    return false;
}

}  // namespace

// --- Entry -----------------------------------------------------------------------------------

void FernhollowInit() {
    TPlatform::SetConfig(TPlatform::kGameName, "Fernhollow");
    TPlatform::SetConfig(TPlatform::kEncryptionKey, ENCRYPTION_KEY);
    TPlatform::SetConfig(TPlatform::kKXGameHandle, KXGAMEHANDLE);
    // Typed text arrives as UTF-8 code points: a player's name may be "Zoë".
    TPlatform::SetConfig(TPlatform::kUTF8Mode, "1");
    // The window belongs to the menu entry org.kestrelix.Fernhollow.desktop and shows its icon.
    TPlatform::SetConfig(TPlatform::kDesktopId, "org.kestrelix.Fernhollow");
    TPlatform::SetWindowIcon(kWindowIconPng, kWindowIconPngSize);
    for (int i = 0; i < 2; ++i)
        TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kKXGameModeName, i + 1), kGameModeNames[i]);
    for (int i = 0; i < 2; ++i)
        TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kKXGameMedalName, i + 1), kMedalNames[i]);
}

void Main(TPlatform* platform, const char* commandLine) {
    FrameCapture capture(platform);
    FrameWatch watch;
    // A screen script that fails leaves nothing to play: the run ends through the normal
    // quit path (the game is saved) with status 1.
    watch.Begin();
    if (!GameShell::StartUp(platform, commandLine)) platform->Exit(1);
    watch.End("the start-up");
    bool failed = false;
    for (;;) {
        TEvent event;
        platform->GetEvent(&event);
        watch.Begin();
        if (GameShell::HandleEvent(platform, &event)) {
            watch.End("the quit");
            break;
        }
        if (!failed && GameShell::ScriptFailed()) {
            failed = true;
            WriteDbg("The screen script has failed; the game ends");
            platform->Exit(1);
        }
        // The high scores the table's thread read or wrote since, and its failure to tell.
        HighScoreManager::GetInstance()->Update();
        ShowPlayerNotice();
        // The frame read back for the checks is theirs, not the game's.
        watch.End("a frame on " + TopModalName());
        capture.AfterEvent();
    }
    GameShell::ReleaseSingletons();
}

// --- Background and splash -------------------------------------------------------------------

void DisplayPauseDialog() {
    str top = TopModalName();
    if (top == "creditswindow") {
        RunGameLua("StopScrolling();");
        return;
    }
    TSettings* settings = TSettings::GetInstance();
    if (settings && settings->IsPauseScreenDisabled()) return;
    if (IsGameScreen(top)) {
        RunGameLua("SendGameMessage('simplepause');");
        RunGameLua("DoModal('HiddenObject/script/pause.lua');");
    } else if (top == "mainmenu") {
        RunGameLua("SendGameMessage('pause');");
    }
}

void ShowPlayerNotice() {
    if (!PlayerNotice::Pending()) return;
    str top = TopModalName();
    lua_State* L = TSettings::ScriptState();
    // One dialog at a time: the next notice waits until this one is closed.
    if (top.empty() || top == "FlashContainer" || top == "savefailed" || !L) return;
    str text;
    PlayerNotice::EKind kind;
    PlayerNotice::Take(&kind, &text);
    lua_pushstring(L, text.c_str());
    lua_setglobal(L, "gSaveFailedText");
    lua_pushstring(L, PlayerNotice::Name(kind));
    lua_setglobal(L, "gNoticeKind");
    RunGameLua(str::getFormatted("DoModal('%s');", PlayerNotice::kScript));
}

void CheckForSplash() {
    if (TopModalName() != "FlashContainer") return;
    RunGameLua("SendGameMessage('next');");
    RunGameLua("StartGame();");
}

void CheckForInvalidUserNames() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return;
    int i = 0;
    while (i < settings->GetNumUsers()) {
        str name = settings->GetUserName(i);
        if (settings->IsNameInvalid(name)) {
            WriteDbg("CheckForInvalidUserNames: player %d of %d is deleted: the name \"%s\" is invalid", i,
                     settings->GetNumUsers(), NameRepair::Escaped(std::string(name.c_str())).c_str());
            settings->DeleteUser(i);  // the later players move down: look at i again
        } else {
            ++i;
        }
    }
}

// --- The pieces of Main ----------------------------------------------------------------------

namespace GameShell {

bool ScriptFailed() {
    TWindowManager* wm = WindowManager();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script && script->HasFailed();
}

str ReadSettingsFile() {
    TXmlNode document;
    document.ParseFile("settings.xml");
    TXmlNode* settings = document.HasChildren() ? document.GetChild("settings") : nullptr;
    if (!settings) {
        // No file, or one whose top element is something else: as if there were none.
        if (document.HasChildren()) WriteDbg("settings.xml: no <settings> element; the file is ignored");
        return str();
    }
    settings->ResetChildren();
    SavableGameData::GetInstance()->SetHintCount(settings->GetChildContent("HintCount").to_int());
    return settings->GetChildContent("Language");
}

void LoadLanguageStrings(str language) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : TStringTable::GetInstance();
    if (!table) return;
    str name = str("strings") + language + ".xml";
    if (!TFile::Exists(name)) {
        WriteDbg("No string table %s; the labels of strings.xml stay", name.c_str());
        return;
    }
    if (!table->LoadStringTable(name)) {
        WriteDbg("The string table %s could not be read; strings.xml is used", name.c_str());
        table->LoadStringTable("strings.xml");
    }
}

bool IsWindowForced(const char* commandLine) {
    if (commandLine && strstr(commandLine, "windowed=1")) return true;
    const char* env = getenv("windowed");
    return env && strcmp(env, "1") == 0;
}

bool StartUp(TPlatform* platform, const char* commandLine) {
    LevelSelector* flow = LevelSelector::GetInstance();
    flow->LoadGameFlow();
    flow->ConfigureDeveloperMode(commandLine ? commandLine : "");

    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetOption("new_subtractive", "1");
    renderer->SetOption("new_render_blend", "1");

    LoadLanguageStrings(ReadSettingsFile());
    TStringTable* strings = platform->GetStringTable();
    platform->SetWindowTitle(strings ? strings->GetString("windowtitle") : str("Fernhollow"));

    bool windowed = IsWindowForced(commandLine);
    // A window first, so that a forced window never flashes up full screen.
    if (windowed) platform->SetDisplay(800, 600, false);
    TSettings* settings = TSettings::CreateSettings();
    settings->InitGameToSettings();
    if (windowed && platform->IsFullscreen()) platform->SetDisplay(800, 600, false);

    platform->SetCursor(TTexture::GetSimple("HiddenObject/UI/Cursor/cursor"), TPoint(1, 1), true);

    TWindowManager* wm = platform->GetWindowManager();
    RegisterGameWindowTypes(*wm);
    // A stored score beyond what the whole flow can award is damage, not a score.
    const LevelSelector::GameFlow& screens = flow->GetGameFlow();
    HighScoreManager* table = HighScoreManager::GetInstance();
    table->SetScoreLimit(HighScoreManager::ReachableScore(screens.Script, screens.Information));
    // Another account may hold the table's lock, and the common folder may be slow: the table
    // is read and written by a thread of its own, and the first screen opens without it.
    table->StartWorker();
    table->Init();

    // Under every screen: the colour of the game's night sky, where no picture covers.
    if (TScreen* root = wm->GetScreen()) root->mBackground = TColor(0.05f, 0.09f, 0.08f, 1);
    TWindowScript* script = wm->GetScript();
    if (script) RegisterScriptFunctions(script->GetLuaState(), settings);
    const char* first = settings->GetNumUsers() != 0 ? kFirstScript : kNoPlayerScript;
    bool ran = script && script->RunScript(first);
    // A screen script returns the function that serves its screens; it must be waiting now.
    if (!ran || script->HasFailed() || !script->CoroutineActive()) {
        WriteDbg("The first screen script %s did not start", first);
        return false;
    }
    return true;
}

void RegisterScriptFunctions(lua_State* L, TSettings* settings) {
    // The screens lay their panels out with Lua's math library (floor, min, max).
    lua_pushcfunction(L, luaopen_math);
    lua_pushstring(L, LUA_MATHLIBNAME);
    lua_call(L, 1, 0);
    LPCD::Register(L, "GameFileExists", &GameFileExists);
    LPCD::Register(L, "GameLog", &GameLog);
    LPCD::Register(L, "FlowScreenFailed", &FlowScreenFailed);
    LPCD::Register(L, "GameCanBePlayed", &GameCanBePlayed);
    // Screens and dialogs that must not be interrupted by the pause dialog switch it off.
    if (settings) LPCD::Register(L, "SetPauseScreenDisabled", settings, &TSettings::SetPauseScreenDisabled);
}

TWindow* FindCurrentScreen() {
    TWindowManager* wm = WindowManager();
    TWindow* screen = wm ? wm->GetTopModalWindow() : nullptr;
    if (!screen) return nullptr;
    TWindow* parent = screen->FindParentModal();
    while (parent && parent->GetName() != "_screen_" && !parent->GetName().empty()) {
        screen = parent;
        parent = screen->FindParentModal();
    }
    return screen;
}

void Shutdown() {
    TWindow* screen = FindCurrentScreen();
    str name = screen ? screen->GetName() : str();
    // A screen already left (its fade to the next one runs) has saved what it did; the
    // game is saved at the next screen, as the end of the fade would have saved it. Its
    // quit handling would undo the leaving (a mini-game takes back its reward).
    const bool movingOn = ScreenFader::IsMovingOn();
    if (movingOn) LevelSelector::GetInstance()->SaveMoveOn();
    else if (IsGameScreen(name)) RunGameLua("SendGameMessage('quit');");
    SavableGameData* saved = SavableGameData::GetInstance();
    if (saved->IsNewUser()) {
        saved->SaveTimelessMode();
    } else if (name != "mainmenu") {
        saved->SaveGame();
    }
    CheckForInvalidUserNames();
    HighScoreManager::GetInstance()->Save();
    TSettings::DeleteSettings();
}

void Close() {
    str top = TopModalName();
    if (top == "FlashContainer") {
        HighScoreManager::GetInstance()->Save();
        TSettings::DeleteSettings();
        return;
    }
    if (top == "optionsmenu") RunGameLua("OnClose();");
    Shutdown();
}

bool HandleEvent(TPlatform* platform, TEvent* event) {
    bool spent = false;  // handled here, not handed to the windows
    switch (event->type) {
        case TEvent::kQuit:
            Shutdown();
            return true;
        case TEvent::kClose:
            Close();
            return true;
        case TEvent::kActivate:
            if (event->data == 0) {
                DisplayPauseDialog();
                CheckForSplash();
            } else if (event->data == 1) {
                if (TWindowManager* wm = WindowManager()) wm->InvalidateScreen();
                if (TopModalName() == "creditswindow") RunGameLua("ResumeScrolling();");
            }
            break;
        case TEvent::kKeyDown:
            spent = OnKeyDown(*event);
            break;
        case TEvent::kFullscreenToggled:
            if (TSettings* settings = TSettings::GetInstance()) settings->UpdateFullScreen();
            break;
        default:
            break;
    }
    // The statistics overlay stays off whatever key switched it.
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->ToggleHUD()) renderer->ToggleHUD();
    if (TWindowManager* wm = platform->GetWindowManager(); wm && !spent) wm->HandleEvent(event);
    NoteScreenChange();
    return false;
}

void ReleaseSingletons() {
    // The screens go first, while everything they may ask for on the way out still exists:
    // a screen's destructor must not make a singleton afresh after it was released.
    if (TWindowManager* wm = WindowManager()) {
        while (wm->GetTopModalWindow() && wm->GetTopModalWindow() != wm->GetScreen()) wm->_PopModal();
        wm->ClearDestroyedWindows();
    }
    ScreenFader::DestroyInstance();
    LevelSelector::ResetInstance();
}

}  // namespace GameShell
