// The movie window on a web view (see webviewflashwindow.h), in the movie host program.

#include "gtk/webviewflashwindow.h"

#include <gdk/gdkx.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/foundation/safetext.h"
#include "core/platform/movieprotocol.h"

namespace {

const char kScheme[] = "kxmovie";
const char kBase[] = "kxmovie://host/";
const char kBlankPage[] = "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>";
// The stage: one page that stays loaded while the host lives. Each movie's page is put into
// it (its body replaces the stage's), so the movie player, loaded and compiled once, plays
// every movie; a movie's end page is reported, not loaded, and the stage stays with the
// movie's last picture on it.
const char kStageName[] = "stage.html";
// Loads the player at once with an empty one-frame movie, while the game still shows its
// title card: the first real movie then starts without waiting for it.
const char kWarmUp[] = R"JS(
(function warm() {
  var rp = window.RufflePlayer;
  if (!rp || typeof rp.newest !== "function" || !rp.newest()) { setTimeout(warm, 50); return; }
  var p = rp.newest().createPlayer();
  p.style.cssText = "position: absolute; left: -8px; top: -8px; width: 1px; height: 1px";
  document.documentElement.appendChild(p);
  var swf = new Uint8Array([0x46, 0x57, 0x53, 6, 17, 0, 0, 0, 0, 0, 12, 1, 0, 0x40, 0, 0, 0]);
  var done = function () { if (p.parentNode) p.parentNode.removeChild(p); };
  p.ruffle().load({data: swf.buffer, swfFileName: "warm.swf"}).then(function () { setTimeout(done, 500); }, done);
})();
)JS";
// Once the page has fetched its movie, the page is looked at this often (an off-screen
// snapshot) until the movie's first frame is on it; only then does the window come over the
// game window, whose title card stands until then.
const guint kLookInterval = 200;  // ms
// What the web process may hold before it is asked to give memory back: above a third of
// it the process drops its caches and collects its garbage, above half more eagerly; it
// looks every second, where the default is half a minute (the whole splash).
const guint kMemoryLimitMB = 256;
const gdouble kMemoryPoll = 1.0;  // s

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
    preferredRenderer: "canvas", openUrlMode: "allow", backgroundExecutionMode: "mainThread", logLevel: "warn",
    urlRewriteRules: [[/^file:\/\//, "kxmovie://host/file"]]
  };
  var s = document.createElement("script");
  s.src = "kxmovie://host/ruffle/ruffle.js";
  (document.head || document.documentElement).appendChild(s);
})();
)JS";

// The movie fills the window whatever the window's size, and the player letterboxes it: a
// game full screen on a wide screen shows its movies as large as its own screens (the page
// gives the movie the game's own size, 800 x 600).
const char kUserStyle[] =
    "html, body { background: #000; overflow: hidden; }"
    "body { display: flex; align-items: center; justify-content: center; height: 100vh; }"
    "object, embed, ruffle-object, ruffle-embed { width: 100vw !important; height: 100vh !important; }";

// How often the window follows the game window while it is up.
const guint kFollowInterval = 50;  // ms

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

bool ReadWhole(const std::string& file, std::string* bytes) {
    gchar* data = nullptr;
    gsize size = 0;
    if (!g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR) || !g_file_get_contents(file.c_str(), &data, &size, nullptr))
        return false;
    bytes->assign(data, size);
    g_free(data);
    return true;
}

gboolean OnLook(gpointer self) {
    static_cast<TWebViewFlashWindow*>(self)->Look();
    return G_SOURCE_CONTINUE;
}

gboolean OnFollow(gpointer self) {
    static_cast<TWebViewFlashWindow*>(self)->Follow();
    return G_SOURCE_CONTINUE;
}

struct TLookRequest {
    TWebViewFlashWindow* window;
    unsigned generation;
};

void OnSnapshot(GObject* view, GAsyncResult* result, gpointer data) {
    auto* request = static_cast<TLookRequest*>(data);
    GError* error = nullptr;
    cairo_surface_t* shot = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (error) g_error_free(error);  // the page is then shown as it is
    request->window->Looked(shot, request->generation);
    if (shot) cairo_surface_destroy(shot);
    delete request;
}

// True when the picture holds more than a trace of anything but black.
bool ShowsSomething(cairo_surface_t* shot) {
    if (!shot || cairo_surface_get_type(shot) != CAIRO_SURFACE_TYPE_IMAGE) return true;  // cannot be judged
    cairo_format_t format = cairo_image_surface_get_format(shot);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return true;
    cairo_surface_flush(shot);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    int w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
    int stride = cairo_image_surface_get_stride(shot);
    if (!data || w <= 0 || h <= 0) return true;
    long seen = 0, lit = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4, ++seen) {
            const unsigned char* p = data + y * stride + x * 4;
            lit += p[0] + p[1] + p[2] > 48;
        }
    return lit * 100 > seen;  // over 1 %
}

void OnScheme(WebKitURISchemeRequest* request, gpointer self) { static_cast<TWebViewFlashWindow*>(self)->Request(request); }

gboolean OnDecide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self) {
    return static_cast<TWebViewFlashWindow*>(self)->Decide(decision, type);
}

// The text as a JavaScript string literal.
std::string JsString(const std::string& text) {
    std::string out = "\"";
    char escape[8];
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == 0x7F) {
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// What lies between a page's <body ...> and </body> (the whole text when there is no body).
std::string BodyOf(const std::string& html) {
    size_t open = html.find("<body");
    size_t start = open == std::string::npos ? std::string::npos : html.find('>', open);
    if (start == std::string::npos) return html;
    size_t end = html.rfind("</body>");
    if (end == std::string::npos || end < start) end = html.size();
    return html.substr(start + 1, end - start - 1);
}

// KX_MOVIE_CONSOLE=1 also shows the page's loads and requests on the debug log.
bool Tracing() { return getenv("KX_MOVIE_CONSOLE") != nullptr; }

// The web view's context, holding no more than a few short movies need: nothing kept on
// disk (an ephemeral store: no disk cache, no cookies or local storage written), no memory
// cache of pages and resources (every file of a movie comes from the game over the channel,
// and the stage page stays loaded), and the memory-pressure limits above for the web and
// network processes.
WebKitWebContext* NewContext() {
    // The script engine of the web process (started by the context, with this environment)
    // compiles the player's WebAssembly with its baseline compiler only: the optimising tier
    // held some 60 MB of code and compiler memory for movies of a few seconds. A value the
    // user set is kept.
    g_setenv("JSC_useOMGJIT", "false", FALSE);
    WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, kMemoryLimitMB);
    webkit_memory_pressure_settings_set_poll_interval(pressure, kMemoryPoll);
    webkit_website_data_manager_set_memory_pressure_settings(pressure);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                    "memory-pressure-settings", pressure, nullptr));
    g_object_unref(data);
    webkit_memory_pressure_settings_free(pressure);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    static_cast<TWebViewFlashWindow*>(self)->Loaded(int(event), webkit_web_view_get_uri(view));
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    static_cast<TWebViewFlashWindow*>(self)->Failed(uri, error ? error->message : "");
    return FALSE;
}

void OnDied(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) { static_cast<TWebViewFlashWindow*>(self)->Died(); }

void OnUri(GObject*, GParamSpec*, gpointer self) { static_cast<TWebViewFlashWindow*>(self)->UriChanged(); }

// Clicks and keys fall through to the game window below.
void OnRealize(GtkWidget* widget, gpointer) {
    cairo_region_t* none = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, none);
    cairo_region_destroy(none);
}

}  // namespace

TWebViewFlashWindow::TWebViewFlashWindow(const TWebViewServices& services, std::string player, std::string assets)
    : mServices(services), mPlayer(std::move(player)), mAssets(std::move(assets)) {}

void TWebViewFlashWindow::Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (mServices.log) mServices.log(line);
}

void TWebViewFlashWindow::Loaded(int event, const char* uri) {
    if (Tracing()) Log("movie window: load %d %s", event, uri ? uri : "");
    bool stage = uri && std::string(uri) == std::string(kBase) + kStageName;
    if (event == WEBKIT_LOAD_STARTED && !stage) mStage = false;
    if (event != WEBKIT_LOAD_FINISHED || !stage || mStage) return;
    mStage = true;
    mStageLoading = false;
    Script(kWarmUp);
    if (mHasPending) PutOnStage();
}

void TWebViewFlashWindow::Script(const std::string& script) {
    webkit_web_view_evaluate_javascript(mView, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void TWebViewFlashWindow::LoadStage() {
    mStage = false;
    mStageLoading = true;
    webkit_web_view_load_html(mView, kBlankPage, (std::string(kBase) + kStageName).c_str());
}

void TWebViewFlashWindow::PutOnStage() {
    mHasPending = false;
    Script("document.body.innerHTML = " + JsString(mPending) + ";");
    mPending.clear();
}

void TWebViewFlashWindow::Failed(const char* uri, const char* why) { Log("movie window: %s failed: %s", uri ? uri : "", why); }

void TWebViewFlashWindow::Died() {
    Log("movie window: the page's process has ended");
    mStage = mStageLoading = false;
    if (mServices.died) mServices.died();
}

void TWebViewFlashWindow::UriChanged() {
    const char* uri = webkit_web_view_get_uri(mView);
    char* decoded = uri ? g_uri_unescape_string(uri, nullptr) : nullptr;
    std::string location = decoded ? decoded : (uri ? uri : "");
    g_free(decoded);
    if (mServices.location) mServices.location(location);
}

bool TWebViewFlashWindow::Init(std::string* why) {
    if (mPlayer.empty()) {
        *why = "movie window: the movie player's files are missing (set KESTRELIX_RUFFLE_DIR or run "
               "scripts/fetch-movie-player.sh); movies are skipped";
        return false;
    }
    if (!getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) {
        *why = "movie window: GTK cannot open the display; movies are skipped";
        return false;
    }
    WebKitWebContext* context = NewContext();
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
    // The player draws with a 2D canvas and the page is painted without accelerated
    // compositing: title cards need neither WebGL nor layers, and without a GL context in the
    // web process it holds about a third less (no software renderer's buffers and shaders
    // where there is no GPU).
    webkit_settings_set_enable_webgl(settings, FALSE);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    // Nothing goes back to an earlier page: no page is kept alive for it.
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, Tracing());
    GdkRGBA black = {0, 0, 0, 1};
    webkit_web_view_set_background_color(mView, &black);
    g_signal_connect(mView, "decide-policy", G_CALLBACK(OnDecide), this);
    g_signal_connect(mView, "web-process-terminated", G_CALLBACK(OnDied), this);
    g_signal_connect(mView, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(mView, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(mView, "notify::uri", G_CALLBACK(OnUri), this);

    // A window no window manager handles: it lies where it is put (the client area, not
    // the frame, whatever frame the game window has), has no frame and no task bar entry.
    mWindow = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_accept_focus(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(mWindow), 800, 600);
    gtk_container_add(GTK_CONTAINER(mWindow), GTK_WIDGET(mView));
    g_signal_connect(mWindow, "realize", G_CALLBACK(OnRealize), this);
    g_object_ref_sink(mWindow);
    mOk = true;
    LoadStage();
    return true;
}

void TWebViewFlashWindow::GameArea(int* x, int* y, int* w, int* h) {
    GdkDisplay* display = gdk_display_get_default();
    if (!mGameId || !display || !GDK_IS_X11_DISPLAY(display)) return;
    if (!mGame) mGame = gdk_x11_window_foreign_new_for_display(display, mGameId);
    if (!mGame) return;
    // The client area's own place and size, asked of the X server: a window manager's frame
    // around it does not count. The game window may be gone (the game leaving): its errors
    // are ignored, and the last place is kept.
    gdk_x11_display_error_trap_push(display);
    int gx = *x, gy = *y, gw = *w, gh = *h;
    gdk_window_get_geometry(mGame, nullptr, nullptr, &gw, &gh);
    gdk_window_get_origin(mGame, &gx, &gy);
    if (gdk_x11_display_error_trap_pop(display) == 0 && gw > 0 && gh > 0) {
        *x = gx;
        *y = gy;
        *w = gw;
        *h = gh;
    }
}

void TWebViewFlashWindow::Follow() {
    if (!mOk || !mRevealed || !gtk_widget_get_visible(mWindow)) return;
    int x = mX, y = mY, w = mW, h = mH;
    GameArea(&x, &y, &w, &h);
    if (x == mX && y == mY && w == mW && h == mH) return;
    if (Tracing()) Log("movie window: the game window is now at %d,%d, %d x %d", x, y, w, h);
    mX = x;
    mY = y;
    if (w != mW || h != mH) gtk_window_resize(GTK_WINDOW(mWindow), w, h);
    mW = w;
    mH = h;
    gtk_window_move(GTK_WINDOW(mWindow), mX, mY);
}

void TWebViewFlashWindow::Show(unsigned long gameWindow) {
    if (!mOk) return;
    if (gameWindow != mGameId && mGame) {
        g_object_unref(mGame);
        mGame = nullptr;
    }
    mGameId = gameWindow;
    mX = mY = 0;
    GameArea(&mX, &mY, &mW, &mH);
    Conceal();
    gtk_window_resize(GTK_WINDOW(mWindow), mW, mH);
    if (Tracing()) Log("movie window: mapped out of sight, size %d x %d", mW, mH);
    gtk_widget_show_all(mWindow);
    if (!mFollowTimer) mFollowTimer = g_timeout_add(kFollowInterval, OnFollow, this);
}

void TWebViewFlashWindow::Look() {
    if (mLooking || mRevealed) return;
    mLooking = true;
    webkit_web_view_get_snapshot(mView, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 OnSnapshot, new TLookRequest{this, mGeneration});
}

void TWebViewFlashWindow::Looked(cairo_surface_t* shot, unsigned generation) {
    mLooking = false;
    if (generation != mGeneration || mRevealed || !mRevealTimer) return;
    if (shot && !ShowsSomething(shot)) return;  // not yet: looked at again at the next tick
    if (Tracing()) Log("movie window: the movie's first frame is on the page");
    Reveal();
}

void TWebViewFlashWindow::Reveal() {
    CancelReveal();
    if (!mOk || mRevealed || !gtk_widget_get_visible(mWindow)) return;
    mRevealed = true;
    GameArea(&mX, &mY, &mW, &mH);
    gtk_window_resize(GTK_WINDOW(mWindow), mW, mH);
    gtk_window_move(GTK_WINDOW(mWindow), mX, mY);
    if (GdkWindow* gdk = gtk_widget_get_window(mWindow)) gdk_window_raise(gdk);
    if (Tracing()) {
        GdkWindow* gdk = gtk_widget_get_window(mWindow);
        Log("movie window: the movie has started; shown at %d,%d, %d x %d (window 0x%lx)", mX, mY, mW, mH,
            gdk && GDK_IS_X11_WINDOW(gdk) ? static_cast<unsigned long>(gdk_x11_window_get_xid(gdk)) : 0ul);
    }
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
    ++mGeneration;
}

void TWebViewFlashWindow::Hide() {
    if (!mOk) return;
    CancelReveal();
    mRevealed = false;
    if (mFollowTimer) g_source_remove(mFollowTimer);
    mFollowTimer = 0;
    gtk_widget_hide(mWindow);
    // An empty stage: the movie stops, the player stays loaded.
    mHasPending = false;
    mPending.clear();
    if (mStage) Script("document.body.innerHTML = \"\";");
    else if (!mStageLoading) LoadStage();
}

void TWebViewFlashWindow::LoadHTML(const std::string& html) {
    if (Tracing()) Log("movie window: page of %zu bytes (%s)", html.size(), mOk ? "ready" : "not ready");
    if (!mOk) return;
    // A new movie: the game window shows through until it has started. Its page goes onto
    // the stage once the stage is there.
    Conceal();
    mPending = BodyOf(html);
    mHasPending = true;
    if (mStage) PutOnStage();
    else if (!mStageLoading) LoadStage();
}

bool TWebViewFlashWindow::Snapshot(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) {
    if (!mOk || !gtk_widget_get_visible(mWindow)) return false;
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
    bool file = strncmp(uri, "file://", 7) == 0;
    if (!file && (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || strncmp(uri, kBase, strlen(kBase)) != 0)) {
        // No other windows, no other sites.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The movie asks for a page (its end page), by its file address or ours.
    std::string address = file ? std::string(kBase) + "file" + (uri + 7) : std::string(uri);
    if (mStage && address != std::string(kBase) + kStageName) {
        // On the stage the page's address is said and the movie left as it is: its player,
        // stopped, keeps showing the movie's last picture while the game holds the screen
        // (a title card stays up while its music plays out), until the next movie or Hide.
        webkit_policy_decision_ignore(decision);
        char* decoded = g_uri_unescape_string(address.c_str(), nullptr);
        if (mServices.location) mServices.location(decoded ? decoded : address);
        g_free(decoded);
        return TRUE;
    }
    if (file) {
        // Elsewhere it is shown through our scheme, so that the page's address names it.
        webkit_policy_decision_ignore(decision);
        webkit_web_view_load_uri(mView, address.c_str());
        return TRUE;
    }
    return FALSE;
}

void TWebViewFlashWindow::Request(WebKitURISchemeRequest* request) {
    const char* raw = webkit_uri_scheme_request_get_path(request);
    std::string path = MovieSchemeFilePath(raw ? raw : "");
    if (Tracing()) Log("movie window: request %s", raw ? raw : "");
    std::string bytes;
    if (!path.empty() && path.compare(0, 8, "/ruffle/") == 0) {
        Answer(request, path, ReadWhole(mPlayer + "/" + path.substr(8), &bytes), bytes);
    } else if (!path.empty() && mServed.count(path)) {
        // One of the game's temporary files.
        Answer(request, path, ReadWhole(path, &bytes), bytes);
    } else if (!path.empty() && !mAssets.empty() && path.compare(0, mAssets.size(), mAssets) == 0 && mServices.wantAsset) {
        // A file of the asset tree, loose or in a pack: the game reads it by its virtual name.
        // Only names that stay in the tree are asked for (the game checks them again).
        std::string name = path.substr(mAssets.size());
        if (IsAssetTreeName(name)) {
            mServices.wantAsset(name, request, path);
        } else {
            Log("movie window: refused %s: not a file of the asset tree", LoggableName(name).c_str());
            Answer(request, path, false, bytes);
        }
    } else {
        Answer(request, path, false, bytes);
    }
}

void TWebViewFlashWindow::Answer(WebKitURISchemeRequest* request, const std::string& path, bool found,
                                 const std::string& bytes) {
    if (!found) {
        const char* raw = webkit_uri_scheme_request_get_path(request);
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", raw ? raw : "");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // A movie of the asset tree (not the loader, one of the game's files): it starts now.
    bool movie = path.size() > 4 && path.compare(path.size() - 4, 4, ".swf") == 0 && !mServed.count(path) &&
                 path.compare(0, 8, "/ruffle/") != 0;
    if (movie && !mRevealed && !mRevealTimer) mRevealTimer = g_timeout_add(kLookInterval, OnLook, this);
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
