#include "gtk/webviewflashwindow.h"

// The engine's headers first: the X11 headers define macros (DestroyAll among them).
#include "core/foundation/debug.h"
#include "core/foundation/task.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <climits>
#include <cstring>
#include <set>
#include <vector>

namespace {

const char kScheme[] = "kxmovie";
const char kBase[] = "kxmovie://host/";
const char kBlankPage[] = "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>";
// The window comes over the game window this long after the page has fetched its movie: the
// player then has the movie's first frame on the page.
const guint kRevealDelay = 150;  // ms

// Runs at the start of every page: file addresses are fetched through our scheme (the player
// reads everything with fetch), the player is configured and then loaded; it replaces the
// page's movie object by itself.
const char kUserScript[] = R"JS(
(function () {
  var map = function (u) {
    return (typeof u === "string" && u.indexOf("file://") === 0) ? "kxmovie://host/file" + u.substring(7) : u;
  };
  var fetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    if (typeof input === "string") return fetch(map(input), init);
    if (input instanceof URL) return fetch(map(input.href), init);
    if (input && typeof input.url === "string" && input.url.indexOf("file://") === 0)
      return fetch(new Request(map(input.url), input), init);
    return fetch(input, init);
  };
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    publicPath: "kxmovie://host/ruffle/", autoplay: "on", unmuteOverlay: "hidden", splashScreen: false,
    letterbox: "on", contextMenu: "off", warnOnUnsupportedContent: false, allowScriptAccess: true,
    openUrlMode: "allow", backgroundExecutionMode: "mainThread", logLevel: "warn",
    urlRewriteRules: [[/^file:\/\//, "kxmovie://host/file"]]
  };
  var s = document.createElement("script");
  s.src = "kxmovie://host/ruffle/ruffle.js";
  (document.head || document.documentElement).appendChild(s);
})();
)JS";

// The movie object in the middle of the window whatever the window's size.
const char kUserStyle[] =
    "html, body { background: #000; overflow: hidden; }"
    "body { display: flex; align-items: center; justify-content: center; height: 100vh; }";

bool IsFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* MimeFor(const std::string& path) {
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    if (ext == ".html") return "text/html";
    if (ext == ".js") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".swf") return "application/x-shockwave-flash";
    if (ext == ".txt") return "text/plain";
    if (ext == ".xml") return "text/xml";
    return "application/octet-stream";
}

class TWebViewFlashWindow;

// Pumps GLib's main context in the engine's idle pass.
class TGlibPump : public TTask {
public:
    ~TGlibPump() override;
    bool DoTask() override {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return true;
    }
};
TGlibPump* gPump = nullptr;
TGlibPump::~TGlibPump() {
    if (gPump == this) gPump = nullptr;
}

void Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

class TWebViewFlashWindow : public TFlashWindow {
public:
    bool Init() override;
    void Show() override;
    void Hide() override;
    void LoadHTML(const std::string& html) override;
    std::string Location() override;
    bool IsDead() override {
        Pump();
        return mDead;
    }
    void Serve(const std::string& path) override { mServed.insert(path); }
    void Unserve(const std::string& path) override { mServed.erase(path); }
    bool Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) override;
    bool ShowsOnlyOnceStarted() override { return true; }

    void Answer(WebKitURISchemeRequest* request);
    bool Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void Died() {
        WriteDbg("movie window: the page's process has ended");
        mDead = true;
    }

    void Reveal();

private:
    bool ReadServed(const std::string& path, std::string* bytes);
    void EnsurePump();
    void CancelReveal();
    void Conceal();

    bool mTried = false;
    bool mOk = false;
    bool mDead = false;
    std::string mPlayer;
    std::set<std::string> mServed;
    GtkWidget* mWindow = nullptr;
    WebKitWebView* mView = nullptr;
    // Until its movie has started the window is kept out of sight (mapped, so that the page
    // runs, but beside the screen): the game window below shows the movie's poster, where
    // the page would show black while the player loads. It stays in place once revealed.
    bool mRevealed = false;
    guint mRevealTimer = 0;
    int mX = 0, mY = 0, mW = 800, mH = 600;
};

gboolean OnReveal(gpointer self) {
    static_cast<TWebViewFlashWindow*>(self)->Reveal();
    return G_SOURCE_REMOVE;
}

void OnScheme(WebKitURISchemeRequest* request, gpointer self) { static_cast<TWebViewFlashWindow*>(self)->Answer(request); }

gboolean OnDecide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self) {
    return static_cast<TWebViewFlashWindow*>(self)->Decide(decision, type);
}

// KX_MOVIE_CONSOLE=1 also shows the page's loads and requests on the debug log.
bool Tracing() { return getenv("KX_MOVIE_CONSOLE") != nullptr; }

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (Tracing()) WriteDbg("movie window: load %d %s", int(event), webkit_web_view_get_uri(view));
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
    WriteDbg("movie window: %s failed: %s", uri, error ? error->message : "");
    return FALSE;
}

void OnDied(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) { static_cast<TWebViewFlashWindow*>(self)->Died(); }

// The window's close box (where a window manager draws one) quits the game.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    if (TPlatform* p = TPlatform::GetInstance()) p->Exit(0);
    return TRUE;
}

// Clicks and keys fall through to the game window below.
void OnRealize(GtkWidget* widget, gpointer) {
    cairo_region_t* none = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, none);
    cairo_region_destroy(none);
}

bool TWebViewFlashWindow::Init() {
    if (mTried) return mOk;
    mTried = true;
    mPlayer = FindMoviePlayerFolder();
    if (mPlayer.empty()) {
        WriteDbg("movie window: the movie player's files are missing (set KESTRELIX_RUFFLE_DIR or run "
                 "scripts/fetch-movie-player.sh); movies are skipped");
        return false;
    }
    if (!getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) {
        WriteDbg("movie window: GTK cannot open the display; movies are skipped");
        return false;
    }
    WebKitWebContext* context = webkit_web_context_new();
    // The player needs a valid language tag, whatever the process's locale says.
    const gchar* languages[] = {"en-US", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    webkit_web_context_register_uri_scheme(context, kScheme, OnScheme, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script = webkit_user_script_new(kUserScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    WebKitUserStyleSheet* style = webkit_user_style_sheet_new(kUserStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, style);
    webkit_user_style_sheet_unref(style);

    mView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    WebKitSettings* settings = webkit_web_view_get_settings(mView);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_webgl(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, getenv("KX_MOVIE_CONSOLE") != nullptr);
    GdkRGBA black = {0, 0, 0, 1};
    webkit_web_view_set_background_color(mView, &black);
    g_signal_connect(mView, "decide-policy", G_CALLBACK(OnDecide), this);
    g_signal_connect(mView, "web-process-terminated", G_CALLBACK(OnDied), this);
    g_signal_connect(mView, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(mView, "load-failed", G_CALLBACK(OnLoadFailed), this);

    mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_accept_focus(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(mWindow), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(mWindow), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(mWindow), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(mWindow), 800, 600);
    gtk_container_add(GTK_CONTAINER(mWindow), GTK_WIDGET(mView));
    g_signal_connect(mWindow, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(mWindow, "realize", G_CALLBACK(OnRealize), this);
    g_object_ref_sink(mWindow);
    webkit_web_view_load_html(mView, kBlankPage, (std::string(kBase) + "blank.html").c_str());
    mOk = true;
    return true;
}

void TWebViewFlashWindow::EnsurePump() {
    if (gPump) return;
    if (TPlatform* p = TPlatform::GetInstance()) {
        gPump = new TGlibPump();
        p->AdoptTask(gPump);
    }
}

void TWebViewFlashWindow::Show() {
    if (!mOk) return;
    EnsurePump();
    int w = 800, h = 600;
    mX = 0;
    mY = 0;
    SDL_Window* game = SDL_GL_GetCurrentWindow();
    if (game) {
        SDL_GetWindowPosition(game, &mX, &mY);
        SDL_GetWindowSize(game, &w, &h);
    }
    mW = w;
    mH = h;
    Conceal();
    gtk_window_resize(GTK_WINDOW(mWindow), w, h);
    if (Tracing()) WriteDbg("movie window: mapped out of sight, size %d x %d", w, h);
    gtk_widget_show_all(mWindow);
    GdkWindow* gdk = gtk_widget_get_window(mWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (game && gdk && GDK_IS_X11_WINDOW(gdk) && SDL_GetWindowWMInfo(game, &info) && info.subsystem == SDL_SYSWM_X11) {
        // Over the game window for a window manager too.
        GdkWindow* parent = gdk_x11_window_foreign_new_for_display(gdk_window_get_display(gdk), info.info.x11.window);
        if (parent) {
            gdk_window_set_transient_for(gdk, parent);
            g_object_unref(parent);
        }
    }
    Pump();
}

void TWebViewFlashWindow::Reveal() {
    mRevealTimer = 0;
    if (!mOk || mRevealed || !gtk_widget_get_visible(mWindow)) return;
    mRevealed = true;
    gtk_window_move(GTK_WINDOW(mWindow), mX, mY);
    if (GdkWindow* gdk = gtk_widget_get_window(mWindow)) gdk_window_raise(gdk);
    if (Tracing()) WriteDbg("movie window: the movie has started; shown at %d,%d", mX, mY);
}

// Beside the screen's top left corner, still mapped: the page goes on running.
void TWebViewFlashWindow::Conceal() {
    CancelReveal();
    mRevealed = false;
    gtk_window_move(GTK_WINDOW(mWindow), -mW - 64, -mH - 64);
}

void TWebViewFlashWindow::CancelReveal() {
    if (mRevealTimer) g_source_remove(mRevealTimer);
    mRevealTimer = 0;
}

void TWebViewFlashWindow::Hide() {
    if (!mOk) return;
    CancelReveal();
    mRevealed = false;
    gtk_widget_hide(mWindow);
    webkit_web_view_load_html(mView, kBlankPage, (std::string(kBase) + "blank.html").c_str());
    Pump();
}

void TWebViewFlashWindow::LoadHTML(const std::string& html) {
    if (Tracing()) WriteDbg("movie window: page of %zu bytes (%s)", html.size(), mOk ? "ready" : "not ready");
    if (!mOk) return;
    mDead = false;
    // A new movie: the game window shows through until it has started.
    Conceal();
    webkit_web_view_load_html(mView, html.c_str(), (std::string(kBase) + "page.html").c_str());
    Pump();
}

std::string TWebViewFlashWindow::Location() {
    if (!mOk) return std::string();
    Pump();
    const char* uri = webkit_web_view_get_uri(mView);
    if (!uri) return std::string();
    char* decoded = g_uri_unescape_string(uri, nullptr);
    std::string location = decoded ? decoded : uri;
    g_free(decoded);
    return location;
}

bool TWebViewFlashWindow::Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) {
    if (!mOk || !gtk_widget_get_visible(mWindow)) return false;
    Pump();
    GdkWindow* gdk = gtk_widget_get_window(mWindow);
    if (!gdk) return false;
    int w = gdk_window_get_width(gdk), h = gdk_window_get_height(gdk);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk, 0, 0, w, h);
    if (!shot) return false;
    int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* p = gdk_pixbuf_read_pixels(shot);
    pixels.assign(size_t(w) * h, 0);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const guchar* q = p + row * stride + col * channels;
            pixels[size_t(row) * w + col] = 0xFF000000u | (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2];
        }
    g_object_unref(shot);
    *width = unsigned(w);
    *height = unsigned(h);
    return true;
}

bool TWebViewFlashWindow::Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri) return FALSE;
    if (strncmp(uri, "file://", 7) == 0) {
        // The movie asks for a page by its file address (the end page): it is shown through
        // our scheme, so the page's address names it.
        webkit_policy_decision_ignore(decision);
        webkit_web_view_load_uri(mView, (std::string(kBase) + "file" + (uri + 7)).c_str());
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || strncmp(uri, kBase, strlen(kBase)) != 0) {
        // No other windows, no other sites.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

bool TWebViewFlashWindow::ReadServed(const std::string& path, std::string* bytes) {
    std::string assets = GetAssetsFolder();
    if (mServed.count(path)) {
        gchar* data = nullptr;
        gsize size = 0;
        if (!g_file_get_contents(path.c_str(), &data, &size, nullptr)) return false;
        bytes->assign(data, size);
        g_free(data);
        return true;
    }
    if (!assets.empty() && path.compare(0, assets.size(), assets) == 0) {
        // A file of the asset tree, loose or in a pack, read by its virtual name.
        TFile file;
        if (!file.Open(str(path.substr(assets.size()).c_str()), kFileRead)) return false;
        long size = file.Size();
        bytes->resize(size > 0 ? size_t(size) : 0);
        return file.Read(bytes->data(), bytes->size()) == bytes->size();
    }
    return false;
}

void TWebViewFlashWindow::Answer(WebKitURISchemeRequest* request) {
    const char* raw = webkit_uri_scheme_request_get_path(request);
    std::string path = MovieSchemeFilePath(raw ? raw : "");
    std::string bytes;
    bool found = false;
    if (Tracing()) WriteDbg("movie window: request %s", raw ? raw : "");
    if (!path.empty() && path.compare(0, 8, "/ruffle/") == 0) {
        std::string file = mPlayer + "/" + path.substr(8);
        gchar* data = nullptr;
        gsize size = 0;
        if (IsFile(file) && g_file_get_contents(file.c_str(), &data, &size, nullptr)) {
            bytes.assign(data, size);
            g_free(data);
            found = true;
        }
    } else if (!path.empty()) {
        found = ReadServed(path, &bytes);
        // A movie of the asset tree (not the loader, one of our own files): it starts now.
        bool movie = path.size() > 4 && path.compare(path.size() - 4, 4, ".swf") == 0 && !mServed.count(path);
        if (found && movie && !mRevealed && !mRevealTimer) mRevealTimer = g_timeout_add(kRevealDelay, OnReveal, this);
    }
    if (!found) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", raw ? raw : "");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    gsize size = bytes.size();
    GInputStream* stream = size ? g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), size), gssize(size), g_free)
                                : g_memory_input_stream_new();
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(size));
    const char* mime = MimeFor(path);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, mime);
    // fetch() sees the type only from the headers; the player needs it for its module.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_set_content_type(headers, mime, nullptr);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

}  // namespace

TFlashWindow* GetWebViewFlashWindow() {
    static TWebViewFlashWindow* window = new TWebViewFlashWindow();  // lives with the process
    return window;
}

std::string FindMoviePlayerFolder() {
    auto has = [](const std::string& dir) { return !dir.empty() && IsFile(dir + "/ruffle.js"); };
    if (const char* env = getenv("KESTRELIX_RUFFLE_DIR")) return has(env) ? std::string(env) : std::string();
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string up = exe;
        up = up.substr(0, up.rfind('/'));
        for (int level = 0; level < 6 && !up.empty(); ++level) {
            if (has(up + "/ruffle")) return up + "/ruffle";
            up = up.substr(0, up.rfind('/'));
        }
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) && has(std::string(cwd) + "/ruffle")) return std::string(cwd) + "/ruffle";
    return std::string();
}

std::string MovieSchemeFilePath(const std::string& uriPath) {
    char* decoded = g_uri_unescape_string(uriPath.c_str(), nullptr);
    if (!decoded) return std::string();  // an escaped NUL or a bad escape
    std::string path = decoded;
    g_free(decoded);
    // No step up anywhere, however it was written.
    if (path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
        return std::string();
    if (path.compare(0, 8, "/ruffle/") == 0) {
        std::string name = path.substr(8);
        if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return std::string();
        return path;
    }
    if (path.compare(0, 6, "/file/") == 0) return path.substr(5);
    return std::string();
}
