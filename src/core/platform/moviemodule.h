#pragma once
// The movie window lives in a module of its own, "kxmoviewindow.so", opened when the first
// movie starts: GTK, WebKitGTK and their many libraries are then loaded only by runs that
// play a movie. The module reaches the engine only through the services below (it links
// none of the engine), and gives back its window through one C entry point.
//
// The module is looked for in KESTRELIX_MOVIE_MODULE (a path; a missing file there hides
// the module), else beside the program or a few folders up. Without it movies are skipped,
// with one line in the debug log, exactly as in a build without a web view.

#include <string>

class TFlashWindow;
class TTask;

struct TMovieModuleServices {
    int version = 1;
    // One line for the debug log.
    void (*log)(const char* line) = nullptr;
    // The bytes of a file of the asset tree (loose or in a pack) by its virtual name.
    bool (*readAsset)(const char* name, std::string* bytes) = nullptr;
    // The folder holding the asset tree, with a trailing "/".
    std::string (*assetsFolder)() = nullptr;
    // MovieSchemeFilePath, below.
    std::string (*schemePath)(const std::string& uriPath) = nullptr;
    // Asks the engine to end the run (the window's close box).
    void (*requestExit)() = nullptr;
    // Runs fn(arg) in the idle passes of the engine's event loop from now on (see
    // NewMovieIdleTask).
    void (*everyIdlePass)(void (*fn)(void*), void* arg) = nullptr;
    // Where the movie player's files are.
    std::string playerFolder;
};

constexpr int kMovieModuleVersion = 1;
// extern "C" TFlashWindow* KxMovieWindowCreate(const TMovieModuleServices*): the module's
// window, or null when it cannot be had; the services outlive the window.
#define KX_MOVIE_MODULE_ENTRY "KxMovieWindowCreate"
using TMovieModuleEntry = TFlashWindow* (*)(const TMovieModuleServices*);

// The task that runs a module's fn(arg) in the engine's idle passes: at every pass (the
// display's pace) while a movie window is up, else only at the passes events bring and at
// the loop's slow beat.
TTask* NewMovieIdleTask(void (*fn)(void*), void* arg);

// Opens the module and makes its window; null when there is none, with the reason (one
// line for the log, ending in "movies are skipped") in `why`.
TFlashWindow* LoadMovieModule(std::string* why);
// The module's path; empty when it is not there.
std::string FindMovieModule();
// Where the movie player's files are (KESTRELIX_RUFFLE_DIR, else a folder "ruffle" beside
// the program or a few folders up, else in the working folder); empty when not found.
std::string FindMoviePlayerFolder();

// The path that an address of the movie scheme names, for the served files:
// "/file/<path>" is a file address of the page, "/ruffle/<name>" a file of the player.
// Percent-decoded; empty for anything else, for a bad or NUL escape, or for a path that
// steps up with "..".
std::string MovieSchemeFilePath(const std::string& uriPath);
