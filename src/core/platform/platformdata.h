#pragma once
// TPlatformData: the platform back end behind TPlatform. The interface is platform-neutral;
// the Linux implementation (SDL2 and OpenGL) lives in src/sdl/ and keeps its system state
// behind one pointer.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/random.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/task.h"
#include "core/platform/event.h"

class TPlatform;
class TTexture;
class TWindowManager;
class TAssetManager;
class TStringTable;
class TSoundManager;
class TKxMiniVecDraw;
class TFontData;
struct TPlatformDataState;

// The text input modes, set by the engine entry from "QuarnelUnicode" and "utf8mode".
extern bool gbQuarnelUnicode;
extern bool gbKXUnicode;

class TPlatformData : public TRandom {
public:
    using TGameMain = void (*)(TPlatform*, const char*);

    // How a wait for a system event ended.
    enum class EWait { kEvent, kTimeout, kOther };
    // Seam: waits for the next system event (at most 1 ms) and, when one came, appends its
    // translated events in the order GetEvent returns them.
    using TEventSource = std::function<EWait(std::vector<TEvent>& translated)>;
    using TSleep = std::function<void(unsigned ms)>;

    // The arguments are not used (the engine entry joins the command line).
    TPlatformData(int argc, char** argv, bool unused);
    ~TPlatformData();
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;
    void Init() {}

    // --- Events -------------------------------------------------------------------------
    // Quit (once per process), then close, then queued events, then a wait for a system
    // event of at most NextWaitMs(); an idle pass (background sleep, platform tasks) when
    // nothing came.
    void GetEvent(TEvent* event);
    void Exit(int code);
    // Sets the close flag: the next GetEvent returns a close event.
    void RequestClose() { mClose = true; }
    bool IsQuitting() const { return mQuit; }
    // How long the event wait may sleep: until the next frame is due (something was
    // invalidated, or an animation or a task ready at every pass waits for it), until a
    // timed task is ready, until the slowest beat after the last pass (a script polling
    // for messages), at most 100 ms.
    int NextWaitMs() const;
    // The time between two frames in whole milliseconds: the display's refresh (60 per
    // second when unknown), rounded down.
    unsigned GetFrameInterval() const { return mFrameInterval; }
    // The same in fractions of a millisecond (16.67 at 60 frames a second).
    double GetFramePeriod() const { return mFramePeriod; }
    // Milliseconds until the next frame is due on the frame clock (0: now). Idle passes
    // advance the clock by the display's period.
    int MsUntilNextFrame() const;
    // The display's refresh in frames a second (0 or less: unknown, 60 is taken).
    void SetRefreshRate(int hertz);
    // The last non-zero status given to Exit (0 until then): the process's exit status.
    int GetExitCode() const { return mExitCode; }
    // Appends events in the order GetEvent is to return them.
    void QueueEvents(const std::vector<TEvent>& inReturnOrder);
    size_t QueuedEventCount() const { return mQueue.size(); }

    void SetGameMain(TGameMain main) { mGameMain = main; }
    TGameMain GetGameMain() const { return mGameMain; }
    void SetCommandLine(str line) { mCommandLine = line; }
    const str& GetCommandLine() const { return mCommandLine; }

    void SetEventSource(TEventSource source) { mEventSource = std::move(source); }
    void SetSleep(TSleep sleep) { mSleep = std::move(sleep); }
    // Forgets the once-per-process state (the quit event sent, the idle sleep, a pending
    // surrogate): for tests.
    static void ResetProcessState();

    // --- Owned objects ------------------------------------------------------------------
    TTaskList* GetTaskList() { return &mTaskList; }
    TWindowManager* mWindowManager = nullptr;
    TAssetManager* mAssetManager = nullptr;
    TStringTable* mStringTable = nullptr;
    TSoundManager* mSoundManager = nullptr;
    // The glyph rasteriser, made and calibrated by the first display change.
    TKxMiniVecDraw* mGlyphRasteriser = nullptr;
    // The font cache, installed as the current one (TFontData::GetCurrent) while this lives.
    TFontData* GetFontData() const { return mFontData.get(); }

    // --- Folders and product ------------------------------------------------------------
    const str& GetUserDir() const { return mUserDir; }
    const str& GetCommonDir() const { return mCommonDir; }
    const str& GetDesktopDir() const { return mDesktopDir; }
    str GetVersion() const;
    // The game's "gamename" as set before the engine started, lower-cased; the engine's
    // name when the game set none. The game's folders are named after it.
    str GetProductName() const;
    static str GameTitle();

    // --- Display (see platformdisplay.cpp) ----------------------------------------------
    void SetDisplay(unsigned width, unsigned height, bool fullscreen);
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    void SwapDisplayMode();
    // Fits the playfield into the window's real drawable size (asked again now): the
    // letterbox that drawing and the mouse follow. True when it changed.
    bool UpdateLetterbox();
    // The window may have a new size, place or mode, or lost what it showed: the letterbox
    // follows it, and the next frame is drawn and shown whole.
    void WindowChanged();
    // Maps and raises the window (covering the display in full screen).
    void ShowWindow();
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
    bool GetDisplayReady() const { return true; }
    bool GetViewPortScale(float* scale) const;
    bool IsForeground() const { return mForeground; }
    void SetForeground(bool foreground) { mForeground = foreground; }
    void CreateApplicationWindow() {}

    bool BeginDraw(bool copyFront);
    void EndDraw(bool drawCursor);
    void SwapBuffers();
    void FillRect(int x, int y, int width, int height, const TColor& color,
                  std::shared_ptr<TTexture> target);
    uint32_t Timer() const;

    void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag);
    void ShowCursor(bool show);
    bool IsCursorShown() const { return mCursorShown; }
    bool IsMouseInContent() const;
    // For tests: SDL's off-screen driver gives no window the pointer, wherever it is warped;
    // with this set, the pointer counts as over the window (inside the playfield or not).
    void SetPointerOverWindow(bool over) { mPointerOverWindow = over; }
    // The pointer in playfield pixels.
    TPoint GetMouse() const;
    // The pointer moved: where the cursor was last shown and where it is now are redrawn
    // (nothing when the system draws the cursor).
    void InvalidateCursor();
    void BuildMouseTracker() {}

    void SetWindowTitle(const char* title);
    const str& GetWindowTitle() const { return mWindowTitle; }
    bool StringToClipboard(str text);
    str StringFromClipboard();
    void OpenBrowser(const char* url);
    // Seam: the program that opens a web address ("xdg-open").
    static void SetBrowserProgram(const char* program);

    // Frames are to be read back after they were shown (a frame capture): they are then
    // always drawn off screen and copied into the window, instead of straight into it.
    void RetainFrames(bool retain);
    // Copies the finished frame (playfield pixels, BGRA, row 0 at the top) for tests and
    // the sample's frame dump. False before the first display change. Without
    // RetainFrames, call it before the frame is swapped (or where the driver keeps the
    // back buffer after the swap, as Mesa's software drivers do).
    bool ReadFrame(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) const;

private:
    void IdlePass();
    void AdvanceFrameClock();
    // Tells the display handler where the playfield shows in the window.
    void ApplyPresentation();
    // The system wait: SDL events translated, side effects applied.
    EWait WaitForSystemEvent(std::vector<TEvent>& translated);

    TTaskList mTaskList;
    unsigned mFrameInterval = 16;
    double mFramePeriod = 1000.0 / 60;  // the frame clock: the display's period
    double mNextFrame = 0;              // and when the next frame is due (Timer ms)
    unsigned mEventsSinceIdle = 0;  // events taken since the last idle pass
    uint32_t mLastIdlePass = 0;     // the time of the last idle pass
    std::vector<TEvent> mQueue;  // a stack: GetEvent takes from the end
    TGameMain mGameMain = nullptr;
    str mCommandLine;
    bool mForeground = true;
    bool mClose = false;
    bool mCloseQueued = false;  // a close request taken ahead of the system's queued events
    bool mQuit = false;
    int mExitCode = 0;
    bool mCursorShown = true;
    bool mPointerOverWindow = false;  // SetPointerOverWindow
    str mUserDir, mCommonDir, mDesktopDir;
    str mWindowTitle;
    str mProductName;
    TEventSource mEventSource;
    TSleep mSleep;
    std::unique_ptr<TPlatformDataState> mState;
    std::unique_ptr<TFontData> mFontData;
};
