/*
 * Loads the movie window's library at run time. LoadMovieModule finds the path, opens the library,
 * looks up its entry point and calls it with one filled-in services table; a step that fails
 * writes its reason to why and gives null. Through that table the library calls back to log, read
 * assets, ask for an exit, or queue a TModuleIdleTask, which paces itself by gbFlashPlaying.
 * MovieSchemeFilePath, also in the table, turns an address path into a file path or empty text.
 */
#include "core/platform/moviemodule.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/foundation/task.h"
#include "core/platform/file.h"
#include "core/platform/flashhost.h"
#include "core/platform/platform.h"

namespace {

const char kModuleName[] = "kxmoviewindow.so";

bool IsFile(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder the running program lies in; empty when it cannot be told.
std::string ProgramFolder() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    // readlink writes no NUL, which is why one byte of the buffer was held back.
    exe[n] = 0;
    std::string folder = exe;
    return folder.substr(0, folder.rfind('/'));
}

// `relative` beside the program or up to six folders above it, then in the working folder.
std::string FindNearProgram(const std::string& relative, const std::string& probe) {
    std::string up = ProgramFolder();
    for (int level = 0; level < 7 && !up.empty(); ++level) {
        // The probe is only tested for, not returned: "ruffle" with "/ruffle.js" gives the folder.
        // From "/opt/game/bin" the search tries that folder, "/opt/game" and "/opt", then stops as
        // up becomes empty.
        if (IsFile(up + "/" + relative + probe)) return up + "/" + relative;
        up = up.substr(0, up.rfind('/'));
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) && IsFile(std::string(cwd) + "/" + relative + probe))
        return std::string(cwd) + "/" + relative;
    return std::string();
}

// Runs a module's function in the idle passes: every pass, at the display's pace, while
// its movie window is up and for a second after (the window goes away and the toolkit
// tidies up); then once a second, so a game standing still is not woken for it.
class TModuleIdleTask : public TTask {
public:
    static constexpr uint32_t kAfterMovieMs = 1000;
    static constexpr uint32_t kRestingMs = 1000;
    TModuleIdleTask(void (*fn)(void*), void* arg) : mFn(fn), mArg(arg) {}
    int MsUntilReady() const override {
        const uint32_t now = TPlatform::Timer();
        if (gbFlashPlaying || now - mLastShown < kAfterMovieMs) return kEveryPass;
        // The signed cast makes an overdue run negative: with mLastRun 5000, 600 ms are left at
        // 5400, while 6200 gives -200 and so 0.
        int32_t left = static_cast<int32_t>(mLastRun + kRestingMs - now);
        return left > 0 ? left : 0;
    }
    bool Ready(ETaskContext) override { return MsUntilReady() <= 0; }
    bool DoTask() override {
        mLastRun = TPlatform::Timer();
        // The second of full pace after a movie counts from the last run that still saw it
        // playing.
        if (gbFlashPlaying) mLastShown = mLastRun;
        mFn(mArg);
        return true;
    }

private:
    void (*mFn)(void*);
    void* mArg;
    uint32_t mLastRun = TPlatform::Timer();
    // Set back by the whole after-movie time, so a new task starts at the resting pace unless a
    // movie is playing.
    uint32_t mLastShown = TPlatform::Timer() - kAfterMovieMs;
};

void ServiceLog(const char* line) { WriteDbg("%s", line); }

bool ServiceReadAsset(const char* name, std::string* bytes) {
    TFile file;
    // Text mode would drop CR bytes and the count read would fall short of Size, so the file is
    // opened with kFileRead.
    if (!name || !file.Open(str(name), kFileRead)) return false;
    long size = file.Size();
    bytes->resize(size > 0 ? size_t(size) : 0);
    // A short read is a failure, though bytes has already been resized by then.
    return file.Read(bytes->data(), bytes->size()) == bytes->size();
}

void ServiceExit() {
    if (TPlatform* p = TPlatform::GetInstance()) p->Exit(0);
}

void ServiceEveryIdlePass(void (*fn)(void*), void* arg) {
    // DoTask calls fn without a check, so a null one is dropped here. Without a platform nothing
    // is queued either, and the caller is not told.
    if (TPlatform* p = TPlatform::GetInstance(); p && fn) p->AdoptTask(NewMovieIdleTask(fn, arg));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TTask* NewMovieIdleTask(void (*fn)(void*), void* arg) { return new TModuleIdleTask(fn, arg); }

std::string FindMovieModule() {
    if (const char* env = getenv("KESTRELIX_MOVIE_MODULE")) return IsFile(env) ? std::string(env) : std::string();
    std::string near = FindNearProgram(kModuleName, "");
    if (!near.empty()) return near;
    // An installed program keeps its modules under the prefix: <prefix>/bin/game beside
    // <prefix>/lib/kestrelix/.
    std::string prefix = ProgramFolder();
    if (prefix.empty()) return std::string();
    // Cuts the last folder off: "/usr/bin" becomes "/usr", and the module is then looked for in
    // "/usr/lib/kestrelix/".
    prefix = prefix.substr(0, prefix.rfind('/'));
    std::string installed = prefix + "/lib/kestrelix/" + kModuleName;
    return IsFile(installed) ? installed : std::string();
}

std::string FindMoviePlayerFolder() {
    if (const char* env = getenv("KESTRELIX_RUFFLE_DIR"))
        return IsFile(std::string(env) + "/ruffle.js") ? std::string(env) : std::string();
    return FindNearProgram("ruffle", "/ruffle.js");
}

TFlashWindow* LoadMovieModule(std::string* why) {
    std::string path = FindMovieModule();
    if (path.empty()) {
        *why = "movie window: no movie module (" + std::string(kModuleName) + ") here; movies are skipped";
        return nullptr;
    }
    // Never closed: the toolkit it loads cannot be unloaded.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's functions while loading, so a missing one shows up here and
    // not in the middle of a movie.
    if (!module) {
        const char* error = dlerror();
        *why = "movie window: the movie module cannot be loaded (" + std::string(error ? error : path) +
               "); movies are skipped";
        return nullptr;
    }
    auto entry = reinterpret_cast<TMovieModuleEntry>(dlsym(module, KX_MOVIE_MODULE_ENTRY));
    if (!entry) {
        *why = "movie window: " + path + " is no movie module; movies are skipped";
        return nullptr;
    }
    // Static because the module gets a pointer to it and may use it as long as its window lives.
    // Another call refills the same table.
    static TMovieModuleServices services;
    services.version = kMovieModuleVersion;
    services.log = ServiceLog;
    services.readAsset = ServiceReadAsset;
    services.assetsFolder = GetAssetsFolder;
    services.schemePath = MovieSchemeFilePath;
    services.requestExit = ServiceExit;
    services.everyIdlePass = ServiceEveryIdlePass;
    services.playerFolder = FindMoviePlayerFolder();
    TFlashWindow* window = entry(&services);
    if (!window) *why = "movie window: the movie module has no window; movies are skipped";
    return window;
}

std::string MovieSchemeFilePath(const std::string& uriPath) {
    std::string path;
    for (size_t i = 0; i < uriPath.size(); ++i) {
        if (uriPath[i] != '%') {
            path += uriPath[i];
            continue;
        }
        // Both digits must lie inside the text, so "%2" at the end is refused. "%2F" gives hi 2
        // and lo 15, hence 2 * 16 + 15 = 47, a slash.
        int hi = i + 2 < uriPath.size() ? HexValue(uriPath[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(uriPath[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return std::string();  // a bad escape or an escaped NUL
        path += static_cast<char>(hi * 16 + lo);
        // Skips the two digits, with the loop's own step passing the percent sign. Decoding
        // happens once: "%252e" becomes the plain text "%2e".
        i += 2;
    }
    // No step up anywhere, however it was written.
    if (path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
        return std::string();
    if (path.compare(0, 8, "/ruffle/") == 0) {
        std::string name = path.substr(8);
        // Just one plain name may follow the prefix: no subfolder, and no name starting with a
        // dot. The checks see the decoded text, so an escaped slash counts too.
        if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return std::string();
        return path;
    }
    // Cuts five characters, not six, to keep the slash that makes the path absolute:
    // "/file/home/a.swf" gives "/home/a.swf". The player's paths above keep their prefix instead.
    if (path.compare(0, 6, "/file/") == 0) return path.substr(5);
    return std::string();
}
