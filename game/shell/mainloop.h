#pragma once
// The game's entry and its event loop. main() stores the fixed configuration through
// FernhollowInit and hands Main to the engine entry. Main prepares the game, runs the
// first screen script and then serves events until a quit or close request, saves what
// must be saved and tears the game side down while the renderer still exists.
//
// Main is made of the pieces below so that each can be driven on its own.

#include "core/foundation/str.h"

class TPlatform;
class TSettings;
class TWindow;
struct TEvent;
struct lua_State;

// The fixed configuration values (game name, preference key, handle, mode and medal names).
void FernhollowInit();
// The whole game run, called once by the engine.
void Main(TPlatform* platform, const char* commandLine);

// The application went to the background: the pause dialog on a game screen, the credits
// stop scrolling, the main menu stops its animation.
void DisplayPauseDialog();
// A splash movie on top is skipped and the game starts.
void CheckForSplash();
// Opens the dialog of a notice for the player (a failed save, a damaged saved game) once an
// ordinary screen is up.
void ShowPlayerNotice();
// Players whose names are invalid (given this run: a damaged one was replaced when the
// file was read) are deleted, each with a line in the debug log.
void CheckForInvalidUserNames();

namespace GameShell {

// Reads "settings.xml": the hint count goes to the saved game; returns the language
// ("" when the file is missing or its top element is not "settings").
str ReadSettingsFile();
// Loads "strings<language>.xml" over the engine's table; a missing or unreadable file
// keeps "strings.xml".
void LoadLanguageStrings(str language);
// True when "windowed=1" is on the command line or windowed=1 is in the environment.
bool IsWindowForced(const char* commandLine);

// Start-up: everything before the event loop. False when the first screen script failed
// (the run then ends through the quit path with exit status 1).
bool StartUp(TPlatform* platform, const char* commandLine);
// The game's own Lua functions in the window script: GameFileExists(name), GameLog(text),
// SetPauseScreenDisabled(on) (with settings), and Lua's math library.
void RegisterScriptFunctions(lua_State* L, TSettings* settings);
// Main's reaction to one event, then the event goes on to the window manager. True when
// the run ends (quit or close request; the game has been saved and the settings deleted).
bool HandleEvent(TPlatform* platform, TEvent* event);
// The modal window directly under the root screen window beneath the top modal window
// (the game screen under any dialogs); null without modal windows.
TWindow* FindCurrentScreen();
// Quit request: the running game screen quits, the game and the high scores are saved,
// players with invalid names deleted, the settings deleted.
void Shutdown();
// Close request: a splash movie only saves the high scores; the options dialog first puts
// its sounds back; then Shutdown.
void Close();
// Closes the screens and releases every texture and sound that the game's singletons hold
// (the fader, the flow's music); called before Main returns, while the renderer exists.
void ReleaseSingletons();

// Whether the screen script's coroutine has ended with an error (the game cannot go on).
bool ScriptFailed();

}  // namespace GameShell
