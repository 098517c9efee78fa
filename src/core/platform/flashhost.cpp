/*
 * Takes a movie through one cycle on a window that the hosts share. Start opens the window, writes
 * the temporary files and loads the page; the caller then polls IsPlaying, Stop gives drawing
 * back, and the destructor hides the window and deletes the files. TFlashHostData carries the
 * state between these calls: ready gates playing, shown tells Release what to undo and started
 * tells Stop. The free functions build the page, the loader bytes and the strings text without
 * touching a host.
 */
#include "core/platform/flashhost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <list>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/platform/file.h"
#include "core/platform/moviehost.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/window/windowmanager.h"

extern const unsigned char kFlashLoader[];
extern const std::size_t kFlashLoaderSize;

bool gbFlashPlaying = false;
bool gbMissingNIB = false;

const char kFlashEndPage[] = "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>\n";
const char kFlashStringSeparator[] = "@@~~@@~~";

namespace {

// The window of a run without the movie host: it never exists. Why is said once.
class TNoFlashWindow : public TFlashWindow {
public:
    explicit TNoFlashWindow(std::string why) : mWhy(std::move(why)) {}
    // Each host that gets as far as Prepare calls this, so the flag keeps a run with many movies
    // from logging the same reason again and again.
    bool Init() override {
        if (!mSaid) WriteDbg("%s", mWhy.c_str());
        mSaid = true;
        return false;
    }
    void Show() override {}
    void Hide() override {}
    void LoadHTML(const std::string&) override {}
    std::string Location() override { return std::string(); }
    bool IsDead() override { return true; }
    void Serve(const std::string&) override {}
    void Unserve(const std::string&) override {}

private:
    std::string mWhy;
    bool mSaid = false;
};

TFlashWindow* gTestWindow = nullptr;
TClassId gCrossSellClass = 0;

// A plain flag without a count: one call with false ends the suspension however often it was set.
// The screen is invalidated then because what it shows may be out of date.
void SetDrawSuspended(bool on) {
    if (TWindowManager* wm = TWindowManager::GetInstance()) {
        wm->mDrawSuspended = on;
        if (!on) wm->InvalidateScreen();
    }
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// An empty block counts as written without a call to fwrite, as the strings text may be empty.
bool WriteAll(FILE* f, const void* data, size_t size) { return size == 0 || fwrite(data, 1, size, f) == size; }

}  // namespace

TFlashWindow* GetFlashWindow() {
    if (gTestWindow) return gTestWindow;
    // Made on first use, that is when the first movie starts; the host program itself is
    // started by the window's Init.
    static TFlashWindow* window = [] {
        std::string why;
        TFlashWindow* host = NewMovieHostWindow(&why);
        return host ? host : new TNoFlashWindow(why);  // lives with the process
    }();
    return window;
}

void SetFlashWindow(TFlashWindow* window) { gTestWindow = window; }

void SetCrossSellWindowClass(TClassId classId) { gCrossSellClass = classId; }
TClassId GetCrossSellWindowClass() { return gCrossSellClass; }

// --- Free functions ---------------------------------------------------------------------------

std::string GetAssetsFolder() {
    // The folder follows the working directory at the moment of the call: "/games/demo" gives
    // "/games/demo/assets/". A path of more than 1024 bytes before the last slash counts as
    // unknown.
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return std::string();
    std::string folder = std::string(cwd) + "/assets";
    if (folder.size() > 1024) return std::string();
    return folder + "/";
}

FILE* GetTempFile(const char* extension, std::string* path) {
    const char* dir = getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/kxmovieXXXXXX" + (extension ? extension : "");
    // mkstemps writes the final name over the six X characters, so it needs a writable, terminated
    // copy. It must also know the length of the ending, 4 for ".swf", to find them.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    // mkstemps makes the file itself, with O_EXCL: never an existing file or a planted link.
    int fd = mkstemps(buffer.data(), extension ? static_cast<int>(strlen(extension)) : 0);
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        // When fdopen fails the file already exists and its descriptor is open, so both are
        // cleaned up here. On success the caller closes the stream and removes the file.
        if (fd >= 0) {
            close(fd);
            unlink(buffer.data());
        }
        fprintf(stderr, "unable to open tmp file %s\n", buffer.data());
        if (path) path->clear();
        return nullptr;
    }
    if (path) *path = buffer.data();
    return f;
}

std::string AsFileURL(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The unsigned type keeps both table indexes within 0 to 15 for bytes above 127. A space,
    // 0x20, becomes "%20", and the byte 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string FlashPageText(const std::string& loaderURL, const std::string& stringsURL, const std::string& movieURL,
                          const std::string& endURL, unsigned width, unsigned height, bool loop) {
    std::string page =
        "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" data=\"$filename\" border=\"0\" "
        "width=\"$width\" height=\"$height\" loop=\"$loop\" >";
    // "&" and "=" divide the variables here. Start passes URLs from AsFileURL, which writes these
    // two as "%26" and "%3D" and a quote as "%22", so a path cannot break the list or the
    // attribute.
    page += "<PARAM NAME=\"flashvars\" VALUE=\"strings=";
    page += stringsURL;
    page += "&swf=";
    page += movieURL;
    page += "&endurl=";
    page += endURL;
    page += "\">";
    page += "</object></body></html>";
    // The first hit is the placeholder in the object tag, since that tag stands before the
    // flashvars. AsFileURL turns "$" into "%24", so an inserted loader URL cannot be hit by the
    // replacements that follow.
    ReplaceFirst(page, "$filename", loaderURL);
    ReplaceFirst(page, "$width", std::to_string(width));
    ReplaceFirst(page, "$height", std::to_string(height));
    ReplaceFirst(page, "$loop", loop ? "true" : "false");
    return page;
}

std::vector<unsigned char> FlashLoaderBytes(const std::string& movieURL) {
    // A copy, because the built-in loader is constant and the frame rate may be patched. The names
    // are looked for anywhere in the URL, so "gameintro.swf" is patched too.
    std::vector<unsigned char> bytes(kFlashLoader, kFlashLoader + kFlashLoaderSize);
    // Byte 18 is the integer part of the frame rate.
    if (bytes.size() > 18 &&
        (movieURL.find("outro.swf") != std::string::npos || movieURL.find("intro.swf") != std::string::npos))
        bytes[18] = 12;
    return bytes;
}

std::string FlashStringsText(TStringTable* table) {
    std::string text;
    if (!table) return text;
    std::list<str> labels;
    // The label "FLASH_TITLE" with the text "Play" gives "TITLE@@~~@@~~Play@@~~@@~~". A label
    // shorter than six bytes that does not begin with "flash" gets an empty key.
    table->GetFlashStrings(labels);
    for (const str& label : labels) {
        // "flash..." labels keep their name; others ("FLASH_...") lose the six-byte prefix.
        const char* key = strncmp(label.c_str(), "flash", 5) == 0 ? label.c_str()
                          : label.length() >= 6                    ? label.c_str() + 6
                                                                   : "";
        text += key;
        text += kFlashStringSeparator;
        text += table->GetString(label, 0, nullptr).c_str();
        text += kFlashStringSeparator;
    }
    return text;
}

// --- The host ---------------------------------------------------------------------------------

TFlashHost::TFlashHost(const char* movieFile)
    : mMovieFile(strdup(movieFile ? movieFile : "")), mData(std::make_unique<TFlashHostData>()) {
    TFlashHostData& d = *mData;
    d.ready = TFile::Exists(mMovieFile);
    if (!d.ready) {
        WriteDbg("movie %s: no such file; skipped", mMovieFile);
        return;
    }
    d.movieURL = AsFileURL(GetAssetsFolder() + mMovieFile);
}

bool TFlashHost::Prepare() {
    TFlashHostData& d = *mData;
    if (!d.ready) return false;
    // The window (and the host program behind it) is made only now, when a movie is to play.
    if (!GetFlashWindow()->Init()) {
        // The failure is final for this host, as ready is never set again. Another host still
        // tries Init for itself.
        gbMissingNIB = true;
        d.ready = false;
        return false;
    }
    return true;
}

bool TFlashHost::Open() {
    TFlashHostData& d = *mData;
    // A second Start must not run the steps below again: it would record the cursor this host has
    // shown itself as the state to restore.
    if (d.shown) return true;
    if (!Prepare()) return false;
    TFlashWindow* window = GetFlashWindow();
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetData()) {
        // Read before ShowCursor changes it. Without platform data cursorShown keeps its default
        // of true, and Release then leaves the cursor alone.
        d.cursorShown = platform->GetData()->IsCursorShown();
        platform->ShowCursor(true);
    }
    window->Show();
    d.shown = true;
    gbFlashPlaying = true;
    return true;
}

TFlashHost::~TFlashHost() {
    Release();
    free(mMovieFile);
}

void TFlashHost::WriteTempFiles() {
    TFlashHostData& d = *mData;
    if (FILE* f = GetTempFile(".swf", &d.loaderPath)) {
        std::vector<unsigned char> loader = FlashLoaderBytes(d.movieURL);
        if (!WriteAll(f, loader.data(), loader.size())) WriteDbg("movie: cannot write the loader %s", d.loaderPath.c_str());
        fclose(f);
    }
    // The file is made even when no strings are wanted and then stays empty, so the page still has
    // a file to name.
    if (FILE* f = GetTempFile(".txt", &d.stringsPath)) {
        if (d.strings) {
            TPlatform* platform = TPlatform::GetInstance();
            std::string text = FlashStringsText(platform ? platform->GetStringTable() : nullptr);
            WriteAll(f, text.data(), text.size());
        }
        fclose(f);
    }
    if (FILE* f = GetTempFile(".html", &d.endPagePath)) {
        WriteAll(f, kFlashEndPage, strlen(kFlashEndPage));
        fclose(f);
    }
    // The window has to know the files before Start loads the page that refers to them.
    TFlashWindow* window = GetFlashWindow();
    for (const std::string* p : {&d.loaderPath, &d.stringsPath, &d.endPagePath})
        if (!p->empty()) window->Serve(*p);
}

bool TFlashHost::Start(bool loop, bool strings, bool third) {
    TFlashHostData& d = *mData;
    if (!d.ready || !Open()) return false;
    // Stored before the files are written, because WriteTempFiles reads strings.
    d.loop = loop;
    d.strings = strings;
    d.third = third;
    // The files are written once and reused by a later Start, so the strings choice of the first
    // writing stands until Release.
    if (d.loaderPath.empty()) WriteTempFiles();
    // Without a loader nothing plays, and without an end page nothing ends.
    if (d.loaderPath.empty() || d.endPagePath.empty()) {
        WriteDbg("movie %s: the temporary files cannot be made; skipped", mMovieFile);
        return false;
    }
    // These values hold when there is no platform to ask.
    unsigned width = 800, height = 600;
    bool fullscreen = false;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->GetDisplay(&width, &height, &fullscreen);
    // Drawing is settled before the page loads. started is set even when drawing goes on, so Stop
    // then merely clears the flag and invalidates the screen.
    SetDrawSuspended(!GetFlashWindow()->ShowsOnlyOnceStarted());
    d.started = true;
    std::string page = FlashPageText(AsFileURL(d.loaderPath), AsFileURL(d.stringsPath), d.movieURL,
                                     AsFileURL(d.endPagePath), width, height, loop);
    GetFlashWindow()->LoadHTML(page);
    return true;
}

bool TFlashHost::IsPlaying() {
    TFlashHostData& d = *mData;
    if (!d.ready || !d.shown) return false;
    TFlashWindow* window = GetFlashWindow();
    // A page whose process died never reaches its end page.
    if (window->IsDead()) return false;
    std::string location = window->Location();
    if (!d.endPagePath.empty() && location.find(d.endPagePath) != std::string::npos) return false;
    return true;
}

void TFlashHost::Stop() {
    TFlashHostData& d = *mData;
    if (!d.ready) return;
    // Without this test a repeated Stop would clear a suspension that another host has set since.
    if (d.started) SetDrawSuspended(false);
    d.started = false;
}

void TFlashHost::Release() {
    TFlashHostData& d = *mData;
    if (d.shown) {
        d.shown = false;
        SetDrawSuspended(false);
        d.started = false;
        TPlatform* platform = TPlatform::GetInstance();
        // The cursor is hidden again only when it was hidden before Open showed it.
        if (platform && platform->GetData() && !d.cursorShown) platform->ShowCursor(false);
        // Both buffers of the game window black, so the last game frame does not flash up
        // when the movie window goes.
        TRenderer* renderer = TRenderer::GetInstance();
        unsigned width = 800, height = 600;
        bool fullscreen = false;
        if (platform) platform->GetDisplay(&width, &height, &fullscreen);
        for (int i = 0; renderer && i < 2; ++i) {
            if (!renderer->BeginDraw(true)) break;
            if (renderer->Begin2d()) {
                renderer->FillRect(TURect(0, 0, width, height), TColor(0, 0, 0, 1));
                renderer->End2d();
            }
            renderer->EndDraw(true);
        }
        // Comes after the black frames, since hiding the window uncovers the game window.
        GetFlashWindow()->Hide();
        gbFlashPlaying = false;
    }
    TFlashWindow* window = GetFlashWindow();
    // Runs even when the window was never shown. The path is needed by Unserve and remove, so it
    // is cleared last; an empty path then means that no file is left to delete.
    for (std::string* p : {&d.loaderPath, &d.stringsPath, &d.endPagePath}) {
        if (p->empty()) continue;
        window->Unserve(*p);
        remove(p->c_str());
        p->clear();
    }
}
