#include "core/platform/moviehost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/foundation/task.h"
#include "core/platform/flashhost.h"
#include "core/platform/platform.h"

namespace {

const char kHostName[] = "kxmoviehost";

bool IsFile(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder the running program lies in; empty when it cannot be told.
std::string ProgramFolder() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    exe[n] = 0;
    std::string folder = exe;
    return folder.substr(0, folder.rfind('/'));
}

// `relative` beside the program or up to six folders above it, then in the working folder.
std::string FindNearProgram(const std::string& relative, const std::string& probe) {
    std::string up = ProgramFolder();
    for (int level = 0; level < 7 && !up.empty(); ++level) {
        if (IsFile(up + "/" + relative + probe)) return up + "/" + relative;
        up = up.substr(0, up.rfind('/'));
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) && IsFile(std::string(cwd) + "/" + relative + probe))
        return std::string(cwd) + "/" + relative;
    return std::string();
}

// Runs a function in the idle passes: every pass, at the display's pace, while a movie
// window is up and for a second after (the host's last words come in); then once a
// second, so a game standing still is not woken for it.
class TMovieIdleTask : public TTask {
public:
    static constexpr uint32_t kAfterMovieMs = 1000;
    static constexpr uint32_t kRestingMs = 1000;
    TMovieIdleTask(void (*fn)(void*), void* arg) : mFn(fn), mArg(arg) {}
    int MsUntilReady() const override {
        const uint32_t now = TPlatform::Timer();
        if (gbFlashPlaying || now - mLastShown < kAfterMovieMs) return kEveryPass;
        int32_t left = static_cast<int32_t>(mLastRun + kRestingMs - now);
        return left > 0 ? left : 0;
    }
    bool Ready(ETaskContext) override { return !mFn || MsUntilReady() <= 0; }
    bool DoTask() override {
        if (!mFn) return false;  // its window has gone
        mLastRun = TPlatform::Timer();
        if (gbFlashPlaying) mLastShown = mLastRun;
        mFn(mArg);
        return true;
    }

    void End() { mFn = nullptr; }

private:
    void (*mFn)(void*);
    void* mArg;
    uint32_t mLastRun = TPlatform::Timer();
    uint32_t mLastShown = TPlatform::Timer() - kAfterMovieMs;
};

}  // namespace

TTask* NewMovieIdleTask(void (*fn)(void*), void* arg) { return new TMovieIdleTask(fn, arg); }

void EndMovieIdleTask(TTask* task) {
    if (task) static_cast<TMovieIdleTask*>(task)->End();
}

std::string FindMovieHost() {
    if (const char* env = getenv("KESTRELIX_MOVIE_HOST")) return IsFile(env) ? std::string(env) : std::string();
    std::string near = FindNearProgram(kHostName, "");
    if (!near.empty()) return near;
    // An installed program keeps its helpers under the prefix: <prefix>/bin/game beside
    // <prefix>/lib/kestrelix/.
    std::string prefix = ProgramFolder();
    if (prefix.empty()) return std::string();
    prefix = prefix.substr(0, prefix.rfind('/'));
    std::string installed = prefix + "/lib/kestrelix/" + kHostName;
    return IsFile(installed) ? installed : std::string();
}

std::string FindMoviePlayerFolder() {
    if (const char* env = getenv("KESTRELIX_RUFFLE_DIR"))
        return IsFile(std::string(env) + "/ruffle.js") ? std::string(env) : std::string();
    return FindNearProgram("ruffle", "/ruffle.js");
}
