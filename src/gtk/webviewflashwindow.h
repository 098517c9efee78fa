#pragma once
// The movie window on a web view, in the movie host program: a GTK window holding a
// WebKitGTK view, laid exactly over the game window's client area and kept there while the
// game window moves, never taking the focus and letting every click through to the game
// window below. It is a window of its own that no window manager handles (no frame, no
// task bar entry), placed by the root coordinates of the game window's client area. The
// page's files are served through the URI scheme "kxmovie": the movie player's own files,
// the game's temporary files and the asset tree (asked of the game, pack members
// included), nothing else. The movie player (a Flash emulator in WebAssembly) is put into
// every page by a user script.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// What the window tells the program around it.
struct TWebViewServices {
    // One line for the debug log.
    void (*log)(const char* line) = nullptr;
    // The page's address changed (percent-decoded).
    void (*location)(const std::string& uri) = nullptr;
    // The page's process died: its movie can never end by itself.
    void (*died)() = nullptr;
    // Asks for a file of the asset tree by its virtual name; the answer comes later, given
    // to TWebViewFlashWindow::Answer with the same request.
    void (*wantAsset)(const std::string& name, WebKitURISchemeRequest* request, const std::string& path) = nullptr;
};

class TWebViewFlashWindow {
public:
    TWebViewFlashWindow(const TWebViewServices& services, std::string player, std::string assets);
    // Makes the window; false with the reason (one line ending in "movies are skipped").
    bool Init(std::string* why);
    // Places the window over the game window (X window id; 0 places it at the screen's
    // corner) and maps it out of sight until its movie has started.
    void Show(unsigned long gameWindow);
    // Hides the window and gives it an empty black page.
    void Hide();
    void LoadHTML(const std::string& html);
    void Serve(const std::string& path) { mServed.insert(path); }
    void Unserve(const std::string& path) { mServed.erase(path); }
    // A frame of the window as shown (0xAARRGGBB, rows from the top); false when hidden.
    bool Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height);
    // The game's answer to wantAsset: the file's bytes, or found false.
    void Answer(WebKitURISchemeRequest* request, const std::string& path, bool found, const std::string& bytes);

    // For the toolkit's callbacks.
    void Request(WebKitURISchemeRequest* request);
    bool Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void Died();
    void Look();
    void Looked(cairo_surface_t* shot, unsigned generation);
    void Follow();
    void UriChanged();
    void Loaded(int event, const char* uri);
    void Failed(const char* uri, const char* why);

private:
    void Reveal();
    void CancelReveal();
    // The stage page (see the .cpp): loading it, putting the waiting movie page on it.
    void LoadStage();
    void PutOnStage();
    void Script(const std::string& script);
    void Conceal();
    // The game window's client area in root coordinates.
    void GameArea(int* x, int* y, int* w, int* h);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    TWebViewServices mServices;
    std::string mPlayer;
    std::string mAssets;
    bool mOk = false;
    bool mStage = false;         // the stage is loaded and shown
    bool mStageLoading = false;
    std::string mPending;        // the body of the movie page waiting for the stage
    bool mHasPending = false;
    std::set<std::string> mServed;
    GtkWidget* mWindow = nullptr;
    WebKitWebView* mView = nullptr;
    // Until its movie has started the window is kept out of sight (mapped, so that the page
    // runs, but beside the screen): the game window below shows the movie's poster, where
    // the page would show black while the player loads. It stays in place once revealed.
    bool mRevealed = false;
    guint mRevealTimer = 0;
    guint mFollowTimer = 0;
    bool mLooking = false;     // a snapshot is on its way
    unsigned mGeneration = 0;  // the page's; a snapshot of an older page is ignored
    int mX = 0, mY = 0, mW = 800, mH = 600;
    GdkWindow* mGame = nullptr;  // the game window, as a foreign window
    unsigned long mGameId = 0;
};
