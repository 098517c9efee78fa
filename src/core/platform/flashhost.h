#pragma once
// TFlashHost: plays one movie (a ".swf" file of the asset tree) in a window of its own,
// placed over the game window. The host writes three private temporary files (the loader
// movie, the strings file and the end page), loads a page that embeds the loader, and the
// loader plays the real movie scaled to the stage and fed with the localised strings. When
// the movie has stopped changing frames the loader asks for the end page; the host sees
// that and reports the movie over.
//
// The window itself is a back end (TFlashWindow; the web view of src/gtk, in the movie host
// program started when a movie is to play, see core/platform/moviehost.h). The window is made and shown by the first Start, not by
// the constructor: a host made ahead of its movie costs nothing. Without a working back
// end, or for a movie that does not exist, the host is inert: Start and IsPlaying answer
// false, nothing is shown, and callers go on without the movie.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/classid.h"

class TStringTable;

// True from the first Start of a host until its destruction; Alt+Enter does not toggle
// full screen then.
extern bool gbFlashPlaying;
// Set when the movie window cannot be made (no display, no web view, no player files).
extern bool gbMissingNIB;

// The movie window back end. One per process; it lives until the process ends.
class TFlashWindow {
public:
    virtual ~TFlashWindow() = default;
    // Makes the window when there is none (at the first movie, or after the window's host
    // has left); false when it cannot exist (the reason is logged once).
    virtual bool Init() = 0;
    // Places the window exactly over the game window and shows it, without taking the
    // focus: keys and clicks keep going to the game.
    virtual void Show() = 0;
    // Hides the window and gives it an empty black page.
    virtual void Hide() = 0;
    virtual void LoadHTML(const std::string& html) = 0;
    // The page's address ("location.href").
    virtual std::string Location() = 0;
    // True once the page's process has died: its movie can never end by itself.
    virtual bool IsDead() = 0;
    // The files the page may read besides the asset tree: the host's temporary files.
    virtual void Serve(const std::string& path) = 0;
    virtual void Unserve(const std::string& path) = 0;
    // True when the window keeps out of sight until its movie has started: the game window
    // then goes on drawing during the movie, so that what it shows stands while the player
    // loads. Otherwise the game window's drawing stops while a movie plays.
    virtual bool ShowsOnlyOnceStarted() { return false; }
    // A frame of the window as shown (0xAARRGGBB, rows from the top); false when hidden.
    virtual bool Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) { return false; }
};

// The process's back end: the movie host's window, made on the first call, else a window
// that never exists. A test may put in its own (null restores the default); the caller keeps
// ownership of what it puts in.
TFlashWindow* GetFlashWindow();
void SetFlashWindow(TFlashWindow* window);

// What a host knows about its movie; the temporary paths are empty when not made.
struct TFlashHostData {
    bool ready = false;
    bool loop = false;
    bool strings = false;
    bool third = false;  // stored by Start, without effect
    std::string movieURL;
    std::string loaderPath;
    std::string stringsPath;
    std::string endPagePath;
    bool shown = false;       // the host has shown the movie window (from its first Start on)
    bool started = false;     // Start has suspended the window manager's drawing
    bool cursorShown = true;  // the system cursor's state before the host showed it
};

class TFlashHost {
public:
    explicit TFlashHost(const char* movieFile);
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // Starts the movie window's program ahead of the movie, showing nothing, so that its
    // player is ready when Start comes; false when the host is inert.
    bool Prepare();
    // Writes the temporary files and loads the page; false when the host is inert or the
    // files cannot be made.
    bool Start(bool loop, bool strings, bool third);
    // True until the page has gone to the end page (or its process died).
    bool IsPlaying();
    // Lets the window manager draw again; the movie window stays until destruction.
    void Stop();

    const char* GetMovieFile() const { return mMovieFile; }
    const TFlashHostData& GetData() const { return *mData; }

private:
    // Makes the movie window and shows it; false when it cannot exist.
    bool Open();
    void WriteTempFiles();
    void Release();

    char* mMovieFile;
    std::unique_ptr<TFlashHostData> mData;
};

// The folder holding the asset tree, with a trailing "/"; empty when unknown.
std::string GetAssetsFolder();
// A new private file (mode 0600, never an existing file or link) in the temporary folder,
// its name ending in `extension`, open for writing. Null, with a line on the standard error
// stream and `path` left empty, when it cannot be made.
FILE* GetTempFile(const char* extension, std::string* path);
// "file://" and the path with every byte but the unreserved ones and "/" percent-encoded.
std::string AsFileURL(const std::string& path);

// The parts of the page, for the host and its tests.
std::string FlashPageText(const std::string& loaderURL, const std::string& stringsURL, const std::string& movieURL,
                          const std::string& endURL, unsigned width, unsigned height, bool loop);
// The built-in loader movie; a movie named "intro.swf" or "outro.swf" gets it at 12 frames
// per second instead of 30.
std::vector<unsigned char> FlashLoaderBytes(const std::string& movieURL);
// The strings file: key and text of every Flash label, each followed by the separator.
std::string FlashStringsText(TStringTable* table);
extern const char kFlashEndPage[];
extern const char kFlashStringSeparator[];

// The cross-sell window's class, registered by the window manager under "XSellWindow" when
// a window script is attached. The game sets it (the engine has no such window itself).
void SetCrossSellWindowClass(TClassId classId);
TClassId GetCrossSellWindowClass();
