// The game's side of the movie host: a movie window whose pages play in the host program.
// The host is started by the first Init (when a movie is to play) and told to leave a few
// seconds after its last movie was hidden; the next movie starts it again. Nothing here
// waits on the host, not even while it starts: what it says is read at every idle pass (and
// whenever the game asks where the page stands), and what the game says is queued. The
// game keeps drawing and taking clicks meanwhile.
//
// The host is another program and is not trusted: it is served files of the asset tree
// only, its messages and the queue of what it has not read yet are bounded, its log lines
// are cut and rate-limited, and a host that breaks a rule, stops answering or does not
// start in time is stopped with one line that says what it did.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/foundation/task.h"
#include "core/platform/file.h"
#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/platform/movieprotocol.h"
#include "core/platform/platform.h"
#include "sdl/moviehostlog.h"
#include "sdl/sdldrawablesize.h"

extern char** environ;

namespace {

// How long a host may take to say it has started, and then to make its window (the web
// view's toolkit starts slowly on a loaded machine or a sanitizer build). The game goes on
// meanwhile: its splash shows each movie's poster and takes clicks.
constexpr uint32_t kHelloMs = 8000;
constexpr uint32_t kReadyMs = 30000;
// While a movie is shown the host is asked every second whether it is still there; one that
// has not answered for this long hangs.
constexpr uint32_t kPingMs = 1000;
constexpr uint32_t kAnswerMs = 10000;

// KESTRELIX_MOVIE_HOST_WAIT=SECONDS gives the host longer for each of these waits (never
// less): for a machine so busy that the web view takes minutes to start, such as a test
// machine running many programs at once, where movies should still play.
uint32_t HostWaitMs(uint32_t usual) {
    const char* env = getenv("KESTRELIX_MOVIE_HOST_WAIT");
    if (!env || !*env) return usual;
    char* end = nullptr;
    unsigned long seconds = strtoul(env, &end, 10);
    if (*end != '\0' || seconds > 3600) return usual;
    return std::max(usual, static_cast<uint32_t>(seconds * 1000));
}

// The largest message the host may send (a frame of a large screen), and the largest file
// it is served.
constexpr uint32_t kLargestFromHost = 64u << 20;
constexpr unsigned long kLargestAsset = 64ul << 20;
// How long the host stays after its movie was hidden: the splash's movies follow each
// other within this, and share one host.
constexpr uint32_t kLingerMs = 5000;
// How long the game waits for a frame of the window (tests).
constexpr uint32_t kPictureMs = 5000;

class TMovieHostWindow : public TFlashWindow {
public:
    TMovieHostWindow(std::string program, std::string player) : mProgram(std::move(program)), mPlayer(std::move(player)) {}
    // (The game's window lives with the process; tests make and end their own.)
    ~TMovieHostWindow() override {
        EndMovieIdleTask(mPump);
        Stop();
        for (pid_t pid : mLeaving) {
            for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) usleep(10000);
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    bool Init() override {
        if (Running()) return true;
        if (mGaveUp) return false;
        if (mPlayer.empty()) {
            GiveUp("movie window: the movie player's files are missing (set KESTRELIX_RUFFLE_DIR or run "
                   "scripts/fetch-movie-player.sh); movies are skipped");
            return false;
        }
        if (!Start()) return false;
        if (!mPumping) {
            if (TPlatform* p = TPlatform::GetInstance()) {
                mPump = NewMovieIdleTask(&TMovieHostWindow::IdlePass, this);
                p->AdoptTask(mPump);
            }
            mPumping = true;
        }
        return true;
    }

    void Show() override {
        if (!Running()) return;
        mShown = true;
        Send(movie::kShow, std::to_string(SdlX11WindowId(SDL_GL_GetCurrentWindow())));
    }

    void Hide() override {
        mShown = false;
        mHiddenAt = TPlatform::Timer();
        if (Running()) Send(movie::kHide, std::string());
    }

    void LoadHTML(const std::string& html) override {
        if (!Running()) return;
        mDead = false;
        mLocation.clear();
        Send(movie::kLoad, html);
    }

    std::string Location() override {
        Poll();
        return mLocation;
    }

    // A host that has gone is a page that never ends by itself.
    bool IsDead() override {
        Poll();
        return mDead || !Running();
    }

    void Serve(const std::string& path) override {
        if (mServed.insert(path).second && Running()) Send(movie::kServe, path);
    }

    void Unserve(const std::string& path) override {
        if (mServed.erase(path) && Running()) Send(movie::kUnserve, path);
    }

    bool ShowsOnlyOnceStarted() override { return true; }

    bool Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) override {
        if (!Running() || !mShown) return false;
        // One question at a time: a host slow to answer (busy, or still starting) is not
        // asked again meanwhile, or it would answer every question at once, with pictures
        // of megabytes each, past what the channel holds. A late picture answers this call.
        if (!mPictureAsked) {
            mPicture.clear();
            mPictureCame = false;
            Send(movie::kSnapshot, std::string());
            mPictureAsked = true;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPictureMs);
        while (!mPictureCame && Running() && std::chrono::steady_clock::now() < until) Wait(50);
        if (!mPictureCame) return false;
        mPictureAsked = mPictureCame = false;
        if (mPicture.empty()) return false;
        size_t line = mPicture.find('\n');
        unsigned w = 0, h = 0;
        if (line == std::string::npos || sscanf(mPicture.c_str(), "%u %u", &w, &h) != 2) return false;
        if (mPicture.size() - line - 1 != size_t(w) * h * 4) return false;
        pixels.resize(size_t(w) * h);
        memcpy(pixels.data(), mPicture.data() + line + 1, pixels.size() * 4);
        *width = w;
        *height = h;
        return true;
    }

private:
    bool Running() const { return mPid > 0 && mChannel.Open(); }

    void GiveUp(const std::string& why) {
        if (!mGaveUp) WriteDbg("%s", why.c_str());
        mGaveUp = true;
    }

    // Starts the host; it says when it has made its window (or why it cannot), read by Poll.
    bool Start() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            WriteDbg("movie window: no channel to the movie host (%s); this movie is skipped", strerror(errno));
            return false;
        }
        fcntl(ends[1], F_SETFD, 0);  // the host's end goes over to it
        std::string fd = std::to_string(ends[1]);
        std::string assets = GetAssetsFolder();
        std::vector<const char*> argv = {mProgram.c_str(), "--channel", fd.c_str(), "--player", mPlayer.c_str(),
                                         "--assets",       assets.c_str(), nullptr};
        pid_t pid = -1;
        int error = posix_spawn(&pid, mProgram.c_str(), nullptr, nullptr, const_cast<char* const*>(argv.data()), environ);
        close(ends[1]);
        if (error != 0) {
            close(ends[0]);
            WriteDbg("movie window: the movie host %s cannot be started (%s); this movie is skipped", mProgram.c_str(),
                     strerror(error));
            return false;
        }
        mPid = pid;
        mChannel.Reset(ends[0]);
        mReady = mHello = mFailed = mDead = false;
        mStartedAt = mHiddenAt = TPlatform::Timer();
        mHelloMs = HostWaitMs(kHelloMs);
        mReadyMs = HostWaitMs(kReadyMs);
        mAnswerMs = HostWaitMs(kAnswerMs);
        mPingAt = 0;
        mPingOut = false;
        mLocation.clear();
        // What the game says before the host is ready waits in the socket until it reads.
        for (const std::string& path : mServed) Send(movie::kServe, path);
        return true;
    }

    // Closes the channel (the host leaves when it sees it closed) and reaps the host later.
    void Stop() {
        mChannel.Close();
        if (mPid > 0) mLeaving.push_back(mPid);
        mPid = -1;
        mReady = false;
        mShown = false;
        mPictureAsked = mPictureCame = false;
        mHostLog.Flush(0, true);
        Reap();
    }

    // Stops a host that broke the rules or hangs: it is not waited for.
    void StopForGood(const std::string& what) {
        WriteDbg("movie window: the movie host %s; it is stopped and this movie is skipped", what.c_str());
        pid_t pid = mPid;
        Stop();
        if (pid > 0) kill(pid, SIGKILL);
    }

    void Reap() {
        for (size_t i = 0; i < mLeaving.size();) {
            pid_t done = waitpid(mLeaving[i], nullptr, WNOHANG);
            if (done == mLeaving[i] || (done < 0 && errno == ECHILD)) {
                mLeaving.erase(mLeaving.begin() + long(i));
            } else {
                ++i;
            }
        }
    }

    // Waits up to `ms` for the host to say something, and reads it.
    void Wait(int ms) {
        mChannel.Flush();
        pollfd p = {mChannel.Fd(), short(POLLIN | (mChannel.Pending() ? POLLOUT : 0)), 0};
        poll(&p, 1, ms);
        Poll();
    }

    void Poll() {
        if (mPid <= 0) return;
        mChannel.Flush();
        std::vector<movie::TMessage> messages;
        bool open = mChannel.Receive(&messages);
        for (const movie::TMessage& m : messages) {
            if (mPid <= 0) break;  // stopped by an earlier message
            Handle(m);
        }
        if (mPid <= 0) return;
        if (!mChannel.Open() || !open) {
            if (!mChannel.Fault().empty()) {
                StopForGood(mChannel.Fault());
            } else {
                if (mReady) WriteDbg("movie window: the movie host has ended");
                else if (!mFailed) GiveUp("movie window: the movie host ended as it started; movies are skipped");
                Stop();
            }
            return;
        }
        uint32_t now = TPlatform::Timer();
        if (!mReady && now - mStartedAt >= (mHello ? mReadyMs : mHelloMs)) {
            GiveUp(mHello ? "movie window: the movie host did not make its window within " + std::to_string(mReadyMs / 1000) +
                                " s; movies are skipped"
                          : "movie window: the movie host did not answer within " + std::to_string(mHelloMs / 1000) +
                                " s; movies are skipped");
            StopForGood("did not start in time");
            return;
        }
        if (mReady && mShown) {
            if (mPingOut && now - mPingAt >= mAnswerMs) {
                StopForGood("has not answered for " + std::to_string(mAnswerMs / 1000) + " s");
                return;
            }
            if (!mPingOut && now - mPingAt >= kPingMs) {
                mPingOut = true;
                mPingAt = now;
                Send(movie::kPing, std::string());
            }
        }
        mHostLog.Flush(now);
    }

    // Queues a message; a host that leaves too much unread is stopped.
    void Send(char kind, const std::string& payload) {
        if (!mChannel.Send(kind, payload) && !mChannel.Fault().empty() && mPid > 0) StopForGood(mChannel.Fault());
    }

    void Handle(const movie::TMessage& m) {
        switch (m.kind) {
        case movie::kHello: mHello = true; break;
        case movie::kReady: mReady = mHello = true; break;
        case movie::kFailed:
            mFailed = true;
            GiveUp(LoggableName(m.payload, TMovieHostLog::kLongest));
            break;
        case movie::kLog: mHostLog.Line(m.payload, TPlatform::Timer()); break;
        case movie::kPong: mPingOut = false; break;
        case movie::kLocation: mLocation = m.payload; break;
        case movie::kDied: mDead = true; break;
        case movie::kPicture:
            mPicture = m.payload;
            mPictureCame = true;
            break;
        case movie::kAssetWanted: SendAsset(m.payload); break;
        default:
            mHostLog.Line("(a message of unknown kind " + std::to_string(static_cast<unsigned char>(m.kind)) + ", ignored)",
                          TPlatform::Timer());
            break;
        }
    }

    // A file of the asset tree (loose or in a pack) by its virtual name; nothing else.
    void SendAsset(const std::string& request) {
        size_t line = request.find('\n');
        if (line == std::string::npos) return;
        std::string name = request.substr(line + 1);
        std::string reply = request.substr(0, line + 1);
        std::string bytes, why;
        bool found = TFile::ReadAssetTreeFile(name, &bytes, &why, kLargestAsset);
        if (!why.empty())
            WriteDbg("movie window: the movie host asked for %s: %s; refused", LoggableName(name).c_str(), why.c_str());
        reply += found ? '+' : '-';
        if (found) reply += bytes;
        Send(movie::kAsset, reply);
    }

    static void IdlePass(void* self) {
        auto* window = static_cast<TMovieHostWindow*>(self);
        window->Poll();
        window->Reap();
        if (window->Running() && !window->mShown && TPlatform::Timer() - window->mHiddenAt >= kLingerMs) window->Stop();
    }

    std::string mProgram;
    std::string mPlayer;
    movie::TChannel mChannel{-1, kLargestFromHost};
    pid_t mPid = -1;
    std::vector<pid_t> mLeaving;
    bool mReady = false;
    bool mHello = false;  // the host has said it started
    bool mFailed = false;
    bool mGaveUp = false;
    bool mDead = false;
    bool mShown = false;
    bool mPumping = false;
    TTask* mPump = nullptr;  // owned by the platform's task list
    uint32_t mHiddenAt = 0;
    uint32_t mStartedAt = 0;
    uint32_t mHelloMs = kHelloMs, mReadyMs = kReadyMs, mAnswerMs = kAnswerMs;  // this host's waits
    uint32_t mPingAt = 0;
    bool mPingOut = false;  // a ping has not been answered yet
    TMovieHostLog mHostLog;
    std::string mLocation;
    std::set<std::string> mServed;
    std::string mPicture;
    bool mPictureCame = false;
    bool mPictureAsked = false;  // a picture was asked for and has not come yet
};

}  // namespace

TFlashWindow* NewMovieHostWindow(std::string* why) {
    std::string program = FindMovieHost();
    if (program.empty()) {
        *why = "movie window: no movie host (kxmoviehost) here; movies are skipped";
        return nullptr;
    }
    return new TMovieHostWindow(program, FindMoviePlayerFolder());
}
