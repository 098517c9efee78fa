// TPlatformData on Linux: construction, folders and the event pump.

#include "core/platform/platformdata.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/foundation/debug.h"
#include "core/platform/flashhost.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "gl/gldisplayhandler.h"
#include "sdl/platformdatastate.h"

bool gbQuarnelUnicode = false;
bool gbKXUnicode = false;

namespace {

bool sQuitSent = false;
unsigned sSleepTime = 0;
uint16_t sLead = 0;

std::string Env(const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

// Creates the folder and its missing parents with `mode` under a umask of 0, restoring
// the umask afterwards. An existing folder is no error.
void MakeDir(const std::string& path, mode_t mode) {
    mode_t old = umask(0);
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            partial = path.substr(0, i);
            mkdir(partial.c_str(), mode);
        }
    }
    umask(old);
}

// The folder that holds "assets/": named by KESTRELIX_RESOURCE_DIR, else found beside the
// executable (build tree or install prefix). Empty when there is none.
std::string FindResourceDir(const std::string& product) {
    std::string named = Env("KESTRELIX_RESOURCE_DIR");
    if (!named.empty()) return named;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    std::filesystem::path dir = exe.parent_path();
    const std::filesystem::path candidates[] = {dir, dir.parent_path(),
                                                dir.parent_path() / "share" / product};
    for (const auto& c : candidates)
        if (std::filesystem::is_directory(c / "assets", ec)) return c.string();
    return std::string();
}

}  // namespace

TPlatformData::TPlatformData(int, char**, bool) : mState(std::make_unique<TPlatformDataState>()) {
    // This back end draws with OpenGL.
    TRenderer::SetDisplayHandlerFactory([] { return TGLDisplayHandler::CreateInstance(); });
    srand(static_cast<unsigned>(time(nullptr)));
    std::string product = GetProductName().c_str();
    std::string resources = FindResourceDir(product);
    if (!resources.empty() && chdir(resources.c_str()) != 0)
        WriteDbg("TPlatformData: cannot enter the resource folder %s", resources.c_str());
    // The file map, the asset manager and the string table are made by the file layer
    // (see TPlatform's constructor).
    mWindowManager = new TWindowManager();
    TPlatform::ResetTimerBase();
    MakeFolders();
    ResetDbg(mUserDir.c_str());
    mWindowTitle = KX_PRODUCT_NAME;

    // Video starts with the first display change; events, timers and the signal handlers
    // (SIGINT and SIGTERM become close requests) start now.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        WriteDbg("TPlatformData: SDL events unavailable: %s", SDL_GetError());
}

TPlatformData::~TPlatformData() {
    TPlatformDataState& s = *mState;
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    // Video stays initialised until the process ends: shutting it down unloads the X
    // libraries, whose caches would then show up as leaks of an unknown module.
    delete mWindowManager;
    mWindowManager = nullptr;
    mTaskList.DestroyAll();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void TPlatformData::MakeFolders() {
    std::string product = GetProductName().c_str();
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty()) data = HomeDir() + "/.local/share";

    std::string common = Env("KESTRELIX_COMMON_DIR");
    if (common.empty()) common = data + "/kestrelix/" + product;
    MakeDir(common, 0777);

    std::string desktop = Env("KESTRELIX_DESKTOP_DIR");
    if (desktop.empty()) desktop = Env("XDG_DESKTOP_DIR");
    if (desktop.empty()) desktop = HomeDir() + "/Desktop";

    std::string user = Env("KESTRELIX_USER_DIR");
    if (user.empty()) user = data + "/" + product;
    MakeDir(user, 0755);

    mCommonDir = common.c_str();
    mDesktopDir = desktop.c_str();
    mUserDir = user.c_str();
}

str TPlatformData::GetVersion() const { return KX_PRODUCT_VERSION; }

str TPlatformData::GetProductName() const {
    str name(KX_PRODUCT_NAME);
    return name.downcase();
}

void TPlatformData::ResetProcessState() {
    sQuitSent = false;
    sSleepTime = 0;
    sLead = 0;
}

void TPlatformData::Exit(int) { mQuit = true; }

void TPlatformData::QueueEvents(const std::vector<TEvent>& inReturnOrder) {
    // The queue is a stack: the event to return first goes on top.
    for (auto it = inReturnOrder.rbegin(); it != inReturnOrder.rend(); ++it) mQueue.push_back(*it);
}

void TPlatformData::GetEvent(TEvent* e) {
    if (mQuit && !sQuitSent) {
        sQuitSent = true;
        *e = TEvent(TEvent::kQuit);
        return;
    }
    if (mClose) {
        mClose = false;
        if (mWindowManager && mWindowManager->GetScript()) mWindowManager->GetScript()->CloseRequested();
        *e = TEvent(TEvent::kClose);
        return;
    }
    if (!mQueue.empty()) {
        *e = mQueue.back();
        mQueue.pop_back();
        return;
    }

    std::vector<TEvent> translated;
    EWait result = mEventSource ? mEventSource(translated) : WaitForSystemEvent(translated);
    if (result == EWait::kEvent && !translated.empty()) {
        QueueEvents(translated);
        *e = mQueue.back();
        mQueue.pop_back();
    } else if (result == EWait::kTimeout) {
        IdlePass();
        *e = TEvent(TEvent::kIdle);
    } else {
        // A wait that ended some other way: an idle event, never the caller's old one
        // (which the game would handle a second time).
        *e = TEvent(TEvent::kIdle);
    }
    // The sound manager acts here on finished streams once it exists.
}

void TPlatformData::IdlePass() {
    if (!mForeground) {
        sSleepTime = std::min(sSleepTime + 10, 1000u);
        if (mSleep) mSleep(sSleepTime);
        else SDL_Delay(sSleepTime);
    } else {
        sSleepTime = 0;
    }
    TPlatformDataState& s = *mState;
    if (s.fullscreen && mForeground && s.window &&
        !(SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS))
        SDL_RaiseWindow(s.window);
    mTaskList.DoAll(TTask::kTaskContextIdle);
}

TPlatformData::EWait TPlatformData::WaitForSystemEvent(std::vector<TEvent>& translated) {
    SDL_Event ev;
    if (!SDL_WaitEventTimeout(&ev, 1)) return EWait::kTimeout;

    // The text of a key comes as the text-input event right behind its key-down event.
    char text[SDL_TEXTINPUTEVENT_TEXT_SIZE] = {0};
    bool haveText = false;
    if (ev.type == SDL_KEYDOWN && !SdlSpecialKeyCode(ev.key.keysym.sym) &&
        SdlFunctionKeyLetter(ev.key.keysym.sym) < 0) {
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            memcpy(text, next.text.text, sizeof(text));
            text[sizeof(text) - 1] = 0;
            haveText = true;
        }
    }

    TPlatformDataState& s = *mState;
    TSdlInputState& in = s.input;
    in.mods = SdlModsToEventMods(SDL_GetModState());
    in.mouse = GetMouse();
    in.scale = s.scale;
    in.offsetX = s.offsetX;
    in.offsetY = s.offsetY;
    in.quarnelUnicode = gbQuarnelUnicode;
    in.kxUnicode = gbKXUnicode;
    in.flashPlaying = gbFlashPlaying;
    in.fullscreen = s.fullscreen;
    in.cursorVisible = s.systemCursorVisible;
    in.mouseInContent = IsMouseInContent();
    in.lead = sLead;
    TSdlTranslation t = TranslateSdlEvent(ev, haveText ? text : nullptr, in);
    sLead = in.lead;

    // Side effects, once per event.
    if (t.foreground >= 0) mForeground = t.foreground != 0;
    if (t.closeRequested) mClose = true;
    if (t.invalidateScreen && mWindowManager) mWindowManager->InvalidateScreen();
    if (t.toggleHud) TRenderer::GetInstance()->ToggleHUD();
    if (t.toggleFullscreen) SetFullscreen(!IsFullscreen());
    if (t.swapDisplayMode) SwapDisplayMode();
    if (t.minimise && s.window) SDL_MinimizeWindow(s.window);
    if (t.cursor == ESdlCursor::kHide && s.systemCursorVisible) {
        SDL_ShowCursor(SDL_DISABLE);
        s.systemCursorVisible = false;
    } else if (t.cursor == ESdlCursor::kShow && !s.systemCursorVisible) {
        SDL_ShowCursor(SDL_ENABLE);
        s.systemCursorVisible = true;
    }
    // Sound activation (soundActivate, pauseAllSounds) goes to the sound manager once it
    // exists; the display handler has nothing to rebuild (rebuildDisplay).

    translated = std::move(t.events);
    return EWait::kEvent;
}
