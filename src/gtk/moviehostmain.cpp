// kxmoviehost: plays the game's movies in a window of its own, as the game asks over the
// channel it was started with (core/platform/movieprotocol.h):
//   kxmoviehost --channel FD --player FOLDER --assets FOLDER
// It leaves when the game closes the channel (or ends), so the web view's memory goes back
// to the system once the movies are over.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/platform/movieprotocol.h"
#include "gtk/webviewflashwindow.h"

namespace {

movie::TChannel gChannel;
TWebViewFlashWindow* gWindow = nullptr;
GMainLoop* gLoop = nullptr;
guint gWriting = 0;  // the watch that writes the queue while the socket is full

struct TPending {
    WebKitURISchemeRequest* request;
    std::string path;
};
std::map<unsigned, TPending> gPending;  // asset requests the game has not answered yet
unsigned gNextRequest = 1;

gboolean OnWritable(GIOChannel*, GIOCondition, gpointer) {
    if (gChannel.Flush() || !gChannel.Open()) {
        gWriting = 0;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void Send(char kind, const std::string& payload) {
    gChannel.Send(kind, payload);
    if (!gChannel.Open()) {
        // The game has gone, or does not read what it is sent: this program leaves.
        if (gLoop) g_main_loop_quit(gLoop);
        return;
    }
    if (gChannel.Pending() && !gWriting) {
        GIOChannel* io = g_io_channel_unix_new(gChannel.Fd());
        gWriting = g_io_add_watch(io, G_IO_OUT, OnWritable, nullptr);
        g_io_channel_unref(io);
    }
}

void SayLog(const char* line) { Send(movie::kLog, line); }
void SayLocation(const std::string& uri) { Send(movie::kLocation, uri); }
void SayDied() { Send(movie::kDied, std::string()); }

void WantAsset(const std::string& name, WebKitURISchemeRequest* request, const std::string& path) {
    unsigned id = gNextRequest++;
    gPending[id] = {WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), path};
    Send(movie::kAssetWanted, std::to_string(id) + "\n" + name);
}

void Answered(const std::string& payload) {
    size_t line = payload.find('\n');
    if (line == std::string::npos || line + 1 >= payload.size()) return;
    auto it = gPending.find(unsigned(strtoul(payload.c_str(), nullptr, 10)));
    if (it == gPending.end()) return;
    TPending pending = it->second;
    gPending.erase(it);
    bool found = payload[line + 1] == '+';
    gWindow->Answer(pending.request, pending.path, found, found ? payload.substr(line + 2) : std::string());
    g_object_unref(pending.request);
}

void SendPicture() {
    std::vector<uint32_t> pixels;
    unsigned w = 0, h = 0;
    if (!gWindow->Snapshot(pixels, &w, &h)) {
        Send(movie::kPicture, std::string());
        return;
    }
    std::string payload = std::to_string(w) + " " + std::to_string(h) + "\n";
    payload.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
    Send(movie::kPicture, payload);
}

void Handle(const movie::TMessage& m) {
    switch (m.kind) {
    case movie::kShow: gWindow->Show(strtoul(m.payload.c_str(), nullptr, 10)); break;
    case movie::kHide: gWindow->Hide(); break;
    case movie::kLoad: gWindow->LoadHTML(m.payload); break;
    case movie::kServe: gWindow->Serve(m.payload); break;
    case movie::kUnserve: gWindow->Unserve(m.payload); break;
    case movie::kAsset: Answered(m.payload); break;
    case movie::kSnapshot: SendPicture(); break;
    case movie::kPing: Send(movie::kPong, std::string()); break;
    default: break;
    }
}

gboolean OnReadable(GIOChannel*, GIOCondition, gpointer) {
    std::vector<movie::TMessage> messages;
    bool open = gChannel.Receive(&messages);
    for (const movie::TMessage& m : messages) Handle(m);
    if (!open) {
        g_main_loop_quit(gLoop);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// Writes the queue out before leaving, waiting up to a second for the socket.
void Drain() {
    for (int i = 0; i < 100 && gChannel.Open() && !gChannel.Flush(); ++i) usleep(10000);
}

}  // namespace

int main(int argc, char** argv) {
    int fd = -1;
    std::string player, assets;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--channel")) fd = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--player")) player = argv[i + 1];
        else if (!strcmp(argv[i], "--assets")) assets = argv[i + 1];
    }
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) {
        fprintf(stderr, "kxmoviehost: started by the game only (--channel FD --player FOLDER --assets FOLDER)\n");
        return 2;
    }
    // The web view's own processes must not hold the channel: the game sees this program
    // end by the channel closing.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Leaves with the game, even when the game could not close the channel.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGPIPE, SIG_IGN);
    gChannel.Reset(fd);
    // At once, before the toolkit's slow start: the game knows this program is alive.
    gChannel.Send(movie::kHello, std::string());

    TWebViewServices services;
    services.log = SayLog;
    services.location = SayLocation;
    services.died = SayDied;
    services.wantAsset = WantAsset;
    static TWebViewFlashWindow window(services, player, assets);
    gWindow = &window;
    std::string why;
    if (!window.Init(&why)) {
        gChannel.Send(movie::kFailed, why);
        Drain();
        _exit(0);
    }
    Send(movie::kReady, std::string());

    gLoop = g_main_loop_new(nullptr, FALSE);
    GIOChannel* io = g_io_channel_unix_new(fd);
    g_io_add_watch(io, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), OnReadable, nullptr);
    g_io_channel_unref(io);
    g_main_loop_run(gLoop);
    // The toolkit's memory is the system's again at the process's end: nothing to tidy.
    _exit(0);
}
