#pragma once
// TWindowManager: runs the window system. It holds the modal stack (the screen at the
// bottom, one modal window per screen or dialog above it, each a child of the one
// beneath), the focus window, the mouse listeners, the queue of window messages and the
// windows waiting to be deleted; it routes the event loop's events to the windows,
// delivers messages, runs the top layer's tasks, and draws the stack when something
// changed, at most once a display frame in the foreground and every 200 ms in the
// background.
//
// Re-entrancy is expected: window code runs inside HandleEvent, DispatchMessages and
// DrawStack and may push and pop layers, post messages and destroy windows. Deletion is
// therefore deferred to the start of the next event, listeners and messages are taken
// before each call, and mouse loops stop when the top layer changes.

#include <cstdint>
#include <list>

#include "core/foundation/classid.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/window/window.h"

class TMessage;
class TModalWindow;
class TScreen;
class TWindowScript;
class TLuaFunction;
struct TEvent;

class TWindowManager {
public:
    TWindowManager();
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The platform's manager; null without a platform.
    static TWindowManager* GetInstance();

    void InvalidateScreen() { mDirty = true; }
    // Marks a part of the screen (screen pixels) as changed. When only parts changed, the
    // next frame redraws just those, over the last frame where the renderer kept it.
    void InvalidateArea(const TRect& r);
    bool IsDirty() const { return mDirty || HasDirtyArea(); }
    // The parts marked since the last frame, as one rectangle (empty: none).
    const TRect& GetDirtyArea() const { return mDirtyArea; }
    // The bottom layer: pushed, sized to the renderer's viewport.
    void SetScreen(TScreen* screen);
    TScreen* GetScreen() const { return mScreen; }

    // Registers the script's functions and types and makes it a platform task.
    void AttachWindowScript(TWindowScript* script);
    TWindowScript* GetScript() const { return mScript; }
    bool EnableStringTable(bool enable);
    void AddWindowType(str name, TClassId classId);
    void SetTopModalOnly(bool only) { mTopModalOnly = only; }

    // --- The modal stack ------------------------------------------------------------------
    TModalWindow* GetTopModalWindow() const { return mModalStack.empty() ? nullptr : mModalStack.front(); }
    const std::list<TModalWindow*>& GetModalStack() const { return mModalStack; }
    void PushModal(TModalWindow* modal);
    // Pops the layers above the one with that name (or "%8x" id), and that one.
    void PopModal(str name);
    void _PopModal();

    // --- Events, focus, listeners ---------------------------------------------------------
    void HandleEvent(TEvent* event);
    TWindow* GetFocus() const { return mFocus; }
    void SetFocus(TWindow* window) { mFocus = window; }
    void AddMouseListener(TWindow* window);
    void RemoveMouseListener(TWindow* window);
    bool IsMouseListener(const TWindow* window) const;
    bool OnMouseHover(TWindow*, const TPoint&) { return false; }

    // --- Messages ---------------------------------------------------------------------------
    // Queues the message (the manager owns it from now on); never delivers at once.
    void PostWindowMessage(TMessage* message);
    void DispatchMessages();
    void DispatchWindowMessage(TMessage* message);
    // Hands a message and/or a command to the window script, which takes the message.
    bool OnScriptMessage(TMessage* message, TLuaFunction* command);
    size_t QueuedMessageCount() const { return mMessages.size(); }

    // --- Deferred deletion ------------------------------------------------------------------
    void SafeDestroyWindow(TWindow* window);
    void ClearDestroyedWindows();
    void OnDestroyWindow(TWindow* window);

    // --- Drawing ------------------------------------------------------------------------------
    void DrawStack();
    void DrawLayer(TWindow::EDrawMode mode);
    // Milliseconds until the manager has work for the event loop (TTask::kNever: none):
    // messages to deliver or a frame to draw (something invalidated) ...
    int MsUntilDrawDue() const;
    // ... or a task of the top layer to run (one ready at every pass counts as `everyPass`).
    int MsUntilTaskReady(int everyPass) const;

    // Set by the movie host while a movie plays: nothing is drawn.
    bool mDrawSuspended = false;

private:
    // The time between two frames, in fractions of a millisecond.
    double DrawPeriod() const;
    // Milliseconds since the last frame was due (its slot, not when it was drawn).
    double SinceDrawSlot(uint32_t now) const;
    bool HasDirtyArea() const { return mDirtyArea.left < mDirtyArea.right && mDirtyArea.top < mDirtyArea.bottom; }
    // The part of the screen the next frame may limit itself to; false when it must be
    // drawn whole.
    bool ChoosePart(TRect* part) const;

    TScreen* mScreen = nullptr;
    bool mAbortDraw = false;
    // Frames keep to slots one period apart, so that a frame drawn late (the loop woke
    // late on a busy machine) lets the next come on time: the last slot, in whole
    // milliseconds of the timer and the fraction beyond.
    uint32_t mDrawSlot = 0;
    double mDrawSlotFraction = 0;
    uint32_t mLastWholeDrawTime = 0;
    std::list<TModalWindow*> mModalStack;
    std::list<TWindow*> mDestroyed;
    bool mTopModalOnly = false;
    bool mDirty = true;                    // the whole screen is to be drawn
    TRect mDirtyArea{0, 0, 0, 0};          // parts to be drawn (InvalidateArea)
    uint32_t mFrameSerial = 0;             // the renderer's serial after my last frame
    std::list<TWindow*> mMouseListeners;
    TWindow* mFocus = nullptr;
    TWindowScript* mScript = nullptr;
    std::list<TMessage*> mMessages;
};
