// TPlatformData on Linux: construction, folders and the event pump.

#include "core/platform/platformdata.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/sound/soundmanager.h"
#include "core/foundation/stringtable.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/flashhost.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/window/modalwindow.h"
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
constexpr int kSlowestBeatMs = 100;  // a task polling for what it waits for runs this often
constexpr int kLongestSleepMs = 1000;  // the loop sleeps no longer than this
Uint32 sWakeEvent = 0;  // SDL's type for the sound wake-up event (0: none)

// On the audio thread: an event that only ends the loop's wait (it translates to nothing).
void WakeFromSound() {
    SDL_Event e{};
    e.type = sWakeEvent;
    SDL_PushEvent(&e);
}

}  // namespace

TPlatformData::TPlatformData(int, char**, bool)
    : mState(std::make_unique<TPlatformDataState>()), mFontData(std::make_unique<TFontData>()) {
    TFontData::SetCurrent(mFontData.get());
    // This back end draws with OpenGL.
    TRenderer::SetDisplayHandlerFactory([] { return TGLDisplayHandler::CreateInstance(); });
    srand(static_cast<unsigned>(time(nullptr)));
    mProductName = GameTitle();
    mProductName.downcase();
    str product = mProductName;
    str resources = TFile::LocateResourceFolder(product);
    if (resources.length() && chdir(resources.c_str()) != 0)
        WriteDbg("TPlatformData: cannot enter the resource folder %s", resources.c_str());
    TFile::ScanForResources();
    mWindowManager = new TWindowManager();
    mAssetManager = TAssetManager::GetInstance();
    mStringTable = TStringTable::GetInstance();
    TPlatform::ResetTimerBase();
    TFileFolders folders = TFile::LocateFolders(product);
    mCommonDir = folders.common;
    mDesktopDir = folders.desktop;
    mUserDir = folders.user;
    ResetDbg(mUserDir.c_str());
    mWindowTitle = GameTitle();

    // Video starts with the first display change; events, timers and the signal handlers
    // (SIGINT and SIGTERM become close requests) start now.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        WriteDbg("TPlatformData: SDL events unavailable: %s", SDL_GetError());
    // A sound that ends on the audio thread wakes the loop with an event of its own.
    if (sWakeEvent == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        sWakeEvent = type == static_cast<Uint32>(-1) ? 0 : type;
    }
    TSoundManager::SetWakeHook(sWakeEvent ? &WakeFromSound : nullptr);
}

TPlatformData::~TPlatformData() {
    TSoundManager::SetWakeHook(nullptr);
    TPlatformDataState& s = *mState;
    s.colorCursor.Release();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    // Video stays initialised until the process ends: shutting it down unloads the X
    // libraries, whose caches would then show up as leaks of an unknown module.
    delete mWindowManager;
    mWindowManager = nullptr;
    mTaskList.DestroyAll();
    delete mGlyphRasteriser;
    mGlyphRasteriser = nullptr;
    if (&TFontData::GetCurrent() == mFontData.get()) TFontData::SetCurrent(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

str TPlatformData::GetVersion() const { return KX_PRODUCT_VERSION; }

// The running game's title: the "gamename" it configured before the engine started, else
// the engine's own name (the sample's).
str TPlatformData::GameTitle() {
    str name = TPlatform::GetConfig(TPlatform::kGameName, "");
    return name.empty() ? str(KX_PRODUCT_NAME) : name;
}

str TPlatformData::GetProductName() const { return mProductName; }

void TPlatformData::ResetProcessState() {
    sQuitSent = false;
    sSleepTime = 0;
    sLead = 0;
}

void TPlatformData::Exit(int code) {
    mQuit = true;
    if (code != 0) mExitCode = code;  // a later plain quit does not hide a failure
}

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
    if (mCloseQueued) {
        mCloseQueued = false;
        mClose = true;
        GetEvent(e);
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
    // Finished streams are released here, after every event and every idle pass.
    if (TSoundManager* sound = TSoundManager::GetInstance()) sound->HandleNotifications();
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
    if (s.fullscreen && s.shown && mForeground && s.window &&
        !(SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS))
        SDL_RaiseWindow(s.window);
    mLastIdlePass = Timer();
    AdvanceFrameClock();
    mTaskList.DoAll(TTask::kTaskContextIdle);
}

int TPlatformData::MsUntilNextFrame() const {
    double left = mNextFrame - static_cast<double>(Timer());
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void TPlatformData::SetRefreshRate(int hertz) {
    if (hertz <= 0) hertz = 60;
    mFramePeriod = 1000.0 / hertz;
    mFrameInterval = static_cast<unsigned>(std::max(1, 1000 / hertz));
}

void TPlatformData::AdvanceFrameClock() {
    // Frames are due every mFramePeriod, kept in fractions of a millisecond so that 60 Hz
    // gives 60 frames a second (not 62.5 of 16 ms). A pass before the frame is due leaves
    // the schedule alone; a loop that fell behind starts a new one from now.
    double now = static_cast<double>(Timer());
    if (now < mNextFrame) return;
    mNextFrame += mFramePeriod;
    if (mNextFrame <= now) mNextFrame = now + mFramePeriod;
}

int TPlatformData::NextWaitMs() const {
    // Tasks ready at every pass and animations that are due run with the next frame.
    const int nextFrame = MsUntilNextFrame();
    // A task that is ready again as soon as a pass has run it, and is no animation, polls
    // (a script waiting for a message with no time-out). It runs at the passes that frames
    // and events bring (a pass follows each event at once, so it sees what the event
    // changed) and on its own at the loop's slowest beat, ten times a second: an idle
    // screen whose script polls costs no more wake-ups than one whose script sleeps.
    const int polling = mEventsSinceIdle > 0
                            ? 0
                            : std::max(0, static_cast<int>(static_cast<int32_t>(mLastIdlePass + kSlowestBeatMs - Timer())));
    int tasks = mTaskList.MsUntilReady(nextFrame, polling);
    // And those of the top layer (the screen on top).
    if (TModalWindow* top = mWindowManager ? mWindowManager->GetTopModalWindow() : nullptr)
        tasks = std::min(tasks, top->GetTaskList()->MsUntilReady(nextFrame, polling));
    // Nothing due and nothing polling: one pass a second, to look around (the window's
    // focus in full screen, a saving failure waiting for a screen to tell it on).
    int wait = std::min(kLongestSleepMs, tasks);
    if (mWindowManager) wait = std::min(wait, mWindowManager->MsUntilDrawDue());
    // Sounds need no polling: one that ends wakes the loop (WakeFromSound), and the
    // notifications handled after that wait restart loops and release one-shots.
    return std::max(wait, 0);
}

TPlatformData::EWait TPlatformData::WaitForSystemEvent(std::vector<TEvent>& translated) {
    // The loop sleeps here until an event comes or work is due. Work that is due now waits
    // for no event, but a stream of events cannot hold it off for more than one event.
    int wait = NextWaitMs();
    if (wait == 0 && mEventsSinceIdle > 0) {
        mEventsSinceIdle = 0;
        return EWait::kTimeout;
    }
    SDL_Event ev;
    if (!(wait == 0 ? SDL_PollEvent(&ev) : SDL_WaitEventTimeout(&ev, wait))) {
        mEventsSinceIdle = 0;
        return EWait::kTimeout;
    }
    ++mEventsSinceIdle;
    // A close request (the window's, or SIGTERM's) goes ahead of the input still queued:
    // a loop that draws a frame between events would otherwise leave the player (or the
    // system shutting down) waiting for a backlog of input to be served first. SDL makes
    // the quit event of a signal, and reads the window system's events, only when it pumps,
    // and its poll pumps once per batch it has queued: without a pump of our own at every
    // event, a backlog would hold back the very request that should go ahead of it.
    SDL_PumpEvents();
    SDL_Event quit;
    if (ev.type != SDL_QUIT && SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1) mCloseQueued = true;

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
    // A key's modifiers as they were when it was pressed: the state now may already have
    // the modifier released (a quick Alt+Enter whose events are read together).
    const bool key = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP;
    const SDL_Keymod mods = key ? static_cast<SDL_Keymod>(ev.key.keysym.mod) : SDL_GetModState();
    in.mods = SdlModsToEventMods(mods);
    in.altGr = (mods & KMOD_MODE) != 0;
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
    if (t.windowChanged) WindowChanged();
    if (t.mouseMoved && mWindowManager) InvalidateCursor();
    if (t.toggleHud) TRenderer::GetInstance()->ToggleHUD();
    if (t.toggleFullscreen) SetFullscreen(!IsFullscreen());
    TSoundManager* sound = TSoundManager::GetInstance();
    if (sound && t.soundActivate >= 0) sound->AppActivate(t.soundActivate == 1);
    // Sounds pause before full screen is given up and resume once it is restored.
    if (sound && t.pauseAllSounds == 1) sound->PauseAllSounds(true, -1);
    if (t.swapDisplayMode) SwapDisplayMode();
    if (sound && t.pauseAllSounds == 0) sound->PauseAllSounds(false, -1);
    if (t.cursor == ESdlCursor::kHide && s.systemCursorVisible) {
        SDL_ShowCursor(SDL_DISABLE);
        s.systemCursorVisible = false;
    } else if (t.cursor == ESdlCursor::kShow && !s.systemCursorVisible) {
        SDL_ShowCursor(SDL_ENABLE);
        s.systemCursorVisible = true;
    }
    s.colorCursor.Sync(in.mouseInContent, mCursorShown, &s.systemCursorVisible);
    // The display handler has nothing to rebuild (rebuildDisplay).

    translated = std::move(t.events);
    return EWait::kEvent;
}
