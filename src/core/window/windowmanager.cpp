/*
 * Runs the window system: it keeps a stack of modal layers, routes platform events to windows,
 * queues messages, puts off window deletion and paces drawing. Each event first deletes the
 * windows queued earlier, then goes to the mouse listeners, the window under the pointer, the
 * focus or the top layer, and the messages it caused are dispatched before it ends. A pushed layer
 * is adopted by the one below it, so walking up the parents from the top layer passes through the
 * lower ones. Changes only mark the screen or an area dirty; DrawStack draws them once the next
 * frame slot is due.
 */
#include <cmath>
#include "core/window/windowmanager.h"

#include <algorithm>
#include <vector>

#include "core/foundation/message.h"
#include "core/platform/event.h"
#include "core/platform/flashhost.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/script/lpcd.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowscript.h"

namespace {
// How long a screen draws nothing before it counts as standing still (DrawStack).
constexpr uint32_t kStillMs = 100;

bool OverlayMouse() { return TPlatform::GetConfig(TPlatform::kOverlayWindowMouseEvents, "").to_int() != 0; }

// Right and bottom are excluded, so a rectangle from 0 to 10 holds 9 but not 10, and two that
// touch never both claim a point.
bool PointIn(const TRect& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

// Hands an event to a window, with the point in the window's coordinates.
bool Deliver(TWindow* w, const TEvent& e) {
    // The caller's event stays in screen coordinates, so the same one can be delivered to the next
    // listener.
    TEvent copy = e;
    TPoint p(e.x, e.y);
    w->ScreenToClient(&p);
    copy.x = p.x;
    copy.y = p.y;
    return w->HandleEvent(&copy, false);
}
}  // namespace

TWindowManager::TWindowManager() = default;

// Popping only queues the layers for deletion, so the queue is emptied after the loop. Messages
// are freed last, which also covers those posted while the windows were going away.
TWindowManager::~TWindowManager() {
    mMouseListeners.clear();
    while (!mModalStack.empty()) _PopModal();
    ClearDestroyedWindows();
    mFocus = nullptr;
    std::list<TMessage*> messages;
    messages.swap(mMessages);
    for (TMessage* m : messages) delete m;
}

TWindowManager* TWindowManager::GetInstance() {
    TPlatform* p = TPlatform::GetInstance();
    return p ? p->GetWindowManager() : nullptr;
}

void TWindowManager::SetScreen(TScreen* screen) {
    mScreen = screen;
    PushModal(screen);
    TRect viewport;
    TRenderer::GetInstance()->GetViewport(&viewport);
    // A negative extent is raised to 0 first, since -1 turned into unsigned would be a huge size.
    screen->SetWindowSize(static_cast<unsigned>(std::max(viewport.Width(), 0)),
                          static_cast<unsigned>(std::max(viewport.Height(), 0)));
    // PushModal already made this call, but before the screen had the viewport's size.
    screen->OnNewParent();
}

void TWindowManager::AttachWindowScript(TWindowScript* script) {
    mScript = script;
    if (TClassId xsell = GetCrossSellWindowClass()) script->AddWindowType("XSellWindow", xsell);
    // A layer pushed before the script was attached never reached NewModalWindow, so the current
    // top one is handed over here.
    if (TModalWindow* top = GetTopModalWindow()) script->PushWindow(top);
    LPCD::Register(script->GetLuaState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
    if (TPlatform* p = TPlatform::GetInstance()) p->AdoptTask(script);
}

bool TWindowManager::EnableStringTable(bool enable) { return mScript ? mScript->EnableStringTable(enable) : false; }

void TWindowManager::AddWindowType(str name, TClassId classId) {
    if (mScript) mScript->AddWindowType(name, classId);
}

// --- The modal stack ------------------------------------------------------------------------

void TWindowManager::PushModal(TModalWindow* modal) {
    if (!mMouseListeners.empty()) {
        // The list is emptied before the calls, so a listener that removes itself in OnMouseLeave
        // cannot upset the loop, and one that registers again is kept.
        std::list<TWindow*> listeners;
        listeners.swap(mMouseListeners);
        for (TWindow* w : listeners) w->OnMouseLeave();
    }
    TModalWindow* previous = GetTopModalWindow();
    mModalStack.push_front(modal);
    // Making the new layer a child of the old top one is what lets PopModal and OnDestroyWindow
    // reach the lower layers through GetParent. The old layer's clock stands still until PopModal
    // brings it back to the top.
    if (previous) {
        previous->AdoptChild(modal, false);
        previous->GetClock()->Pause();
    }
    TWindow* oldFocus = mFocus;
    // The focus is changed before the call, so a handler that asks the manager already sees the
    // new one.
    mFocus = modal;
    modal->OnSetFocus(oldFocus);
    if (mScript) mScript->NewModalWindow(modal);
    modal->OnNewParent();
    // Checked after OnNewParent, which may have given the layer a size. Only the width is tested:
    // at width 0 both extents are taken from the parent.
    if (modal->GetWindowWidth() == 0 && modal->GetParent())
        modal->SetWindowSize(modal->GetParent()->GetWindowWidth(), modal->GetParent()->GetWindowHeight());
    mDirty = true;
}

// Removes the top layer without starting the clock of the one beneath; PopModal does that once,
// after its last removal. The layer is only queued for deletion, so its tasks and children can
// still be reached in the steps below.
void TWindowManager::_PopModal() {
    if (mModalStack.empty()) return;
    TModalWindow* m = mModalStack.front();
    if (TWindow* parent = m->GetParent()) parent->OrphanChild(m);
    SafeDestroyWindow(m);
    mModalStack.pop_front();
    m->DestroyTasks();
    if (TModalWindow* top = GetTopModalWindow()) {
        if (mScript) mScript->NewModalWindow(top);
        TWindow* oldFocus = mFocus;
        mFocus = top;
        top->OnSetFocus(oldFocus);
    } else if (mScript) {
        mScript->NewModalWindow(nullptr);
    }
    // Every descendant hears that its layer is gone, children before parents.
    struct Popped : TWindowSpider {
        bool Process(TWindow* child) override {
            Popped inner;
            child->ForEachChild(&inner, false);
            child->OnParentModalPopped();
            return true;
        }
    } popped;
    m->ForEachChild(&popped, false);
    mDirty = true;
    // A pop may come from window code that runs while DrawLayer walks the stack; the flag makes
    // that walk stop. DrawStack clears it before the next frame.
    mAbortDraw = true;
}

// Looks from the top layer down for a name or id string that matches, then pops everything up to
// and including it. With A at the bottom, then B and C, popping "B" removes C and B and leaves A.
// The match nearest the top wins, and without one nothing is popped.
void TWindowManager::PopModal(str name) {
    auto matches = [&name](const TWindow* w) { return w->GetName() == name || w->GetIdString() == name; };
    if (TModalWindow* top = GetTopModalWindow()) {
        const TWindow* match = nullptr;
        for (const TWindow* w = top; w && !match; w = w->GetParent())
            if (matches(w)) match = w;
        if (match) {
            for (;;) {
                TModalWindow* t = GetTopModalWindow();
                if (!t) break;
                // Compared by pointer and not by name, so the loop ends at the very window found
                // above.
                bool last = t == match;
                _PopModal();
                if (last) break;
            }
        }
    }
    if (TModalWindow* top = GetTopModalWindow()) top->GetClock()->Start();
}

// --- Events -----------------------------------------------------------------------------------

void TWindowManager::AddMouseListener(TWindow* window) {
    // A window is listed once however often it is added, and the newest listener hears events
    // first.
    if (!IsMouseListener(window)) mMouseListeners.push_front(window);
}

void TWindowManager::RemoveMouseListener(TWindow* window) {
    auto it = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
    if (it != mMouseListeners.end()) mMouseListeners.erase(it);
}

bool TWindowManager::IsMouseListener(const TWindow* window) const {
    return std::find(mMouseListeners.begin(), mMouseListeners.end(), window) != mMouseListeners.end();
}

void TWindowManager::HandleEvent(TEvent* e) {
    if (e->type == 2) return;
    // Windows queued by earlier events are deleted here, before this event reaches any window.
    ClearDestroyedWindows();
    if (mModalStack.empty()) return;
    TModalWindow* top = GetTopModalWindow();
    if (!top) {
        if (TPlatform* p = TPlatform::GetInstance()) p->Exit(0);
        return;
    }
    switch (e->type) {
    // Messages go out before the draw so that the frame shows their effects, and again after it
    // for those posted by tasks or windows during the draw.
    case TEvent::kIdle:
        top->DoModalProcess(TTask::kTaskContextIdle);
        DispatchMessages();
        DrawStack();
        DispatchMessages();
        break;
    case TEvent::kMouseDown:
    case TEvent::kExtendedMouse:
    case TEvent::kMouseUp:
    case TEvent::kMouseMove:
    case 10:
        // While there are listeners, mouse events go to them alone and no window is looked up
        // under the pointer.
        if (!mMouseListeners.empty()) {
            // A listener may drop itself or others: walk a snapshot, skipping those gone.
            std::vector<TWindow*> listeners(mMouseListeners.begin(), mMouseListeners.end());
            for (TWindow* w : listeners) {
                // A listener that pushed or popped a layer ends the round, because the rest were
                // registered for the old top layer.
                if (GetTopModalWindow() != top) break;
                if (!IsMouseListener(w)) continue;
                TRect r;
                w->GetWindowRect(&r);
                if (PointIn(r, e->x, e->y)) {
                    Deliver(w, *e);
                } else {
                    // A listener outside the pointer is told of the leave first, and gets the
                    // event only if it still listens afterwards. One that drops itself on leaving
                    // therefore never sees a press outside its rectangle.
                    w->OnMouseLeave();
                    if (IsMouseListener(w)) Deliver(w, *e);
                }
            }
        } else {
            TPoint p(e->x, e->y);
            top->ScreenToClient(&p);
            TWindow* w = top->ChildWindowFromPoint(p, -1);
            if (!w) w = top;
            // With the overlay setting on, TWindow::HandleEvent does not report an unhandled
            // mouse-up, so it is posted here instead.
            if (!Deliver(w, *e) && OverlayMouse() && e->type == TEvent::kMouseUp)
                PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "mouse:up"));
        }
        DispatchMessages();
        break;
    case TEvent::kMouseLeave: {
        std::vector<TWindow*> listeners(mMouseListeners.begin(), mMouseListeners.end());
        for (TWindow* w : listeners) {
            if (GetTopModalWindow() != top) break;
            if (IsMouseListener(w)) w->OnMouseLeave();
        }
        DispatchMessages();
        break;
    }
    // Keys have no point to look up: they start at the focus, or at the top layer when there is
    // none, and bubble from there.
    case TEvent::kKeyDown:
    case TEvent::kKeyUp:
    case TEvent::kChar:
    case TEvent::kUnicodeChar:
        (mFocus ? mFocus : top)->HandleEvent(e, false);
        DispatchMessages();
        break;
    case 15:
        // Marks the whole screen, but DrawStack still waits for the frame slot, so the picture may
        // come with a later event.
        mDirty = true;
        DispatchMessages();
        DrawStack();
        DispatchMessages();
        break;
    case TEvent::kActivate:
        break;
    default:
        DispatchMessages();
        // The top layer is fetched again because the messages just dispatched may have changed the
        // stack.
        if (TModalWindow* now = GetTopModalWindow()) now->HandleEvent(e, false);
        break;
    }
}

// --- Messages -------------------------------------------------------------------------------

void TWindowManager::PostWindowMessage(TMessage* message) {
    if (!message) return;
    // A target already waiting for deletion cannot receive it: it goes to the focus.
    for (TWindow* doomed : mDestroyed)
        if (message->mTarget && doomed->Contains(message->mTarget)) message->mTarget = nullptr;
    // From here the queue owns the message. It is handled later, so posting from inside a handler
    // does not call other handlers at once.
    mMessages.push_back(message);
}

void TWindowManager::DispatchMessages() {
    while (!mMessages.empty()) {
        TMessage* m = mMessages.front();
        // Taken off the queue before it is handled, so handlers can post freely. What they post is
        // handled in this same loop, which ends only when the queue runs dry.
        mMessages.pop_front();
        DispatchWindowMessage(m);
    }
}

void TWindowManager::DispatchWindowMessage(TMessage* message) {
    if (message->mType == TMessage::kQuitNow) {
        delete message;
        if (TPlatform* p = TPlatform::GetInstance()) p->Exit(0);
        return;
    }
    // Exactly one branch takes the message, and with it the duty to delete it. A target wins over
    // the focus, and the focus over the top layer.
    if (message->mTarget) message->mTarget->SendWindowMessage(message);
    else if (mFocus) mFocus->SendWindowMessage(message);
    else if (TModalWindow* top = GetTopModalWindow()) top->SendWindowMessage(message);
    else delete message;
}

bool TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* command) {
    if (mScript) return mScript->OnMessage(message, command);
    delete message;
    return false;
}

// --- Deferred deletion ------------------------------------------------------------------------

void TWindowManager::SafeDestroyWindow(TWindow* window) {
    // A window queued twice would be deleted twice, so repeats are dropped, as is null.
    if (!window || std::find(mDestroyed.begin(), mDestroyed.end(), window) != mDestroyed.end()) return;
    mDestroyed.push_back(window);
    // Queued messages for the window or anything inside it lose their target and will go to the
    // focus. This must happen while the subtree is intact, since Contains relies on the parent
    // links.
    for (TMessage* m : mMessages)
        if (m->mTarget && window->Contains(m->mTarget)) m->mTarget = nullptr;
    mMouseListeners.remove_if([window](TWindow* w) { return window->Contains(w); });
}

void TWindowManager::ClearDestroyedWindows() {
    // Destructors may queue more windows, so the list is swapped out before deleting and the loop
    // repeats until nothing new was added.
    while (!mDestroyed.empty()) {
        std::list<TWindow*> doomed;
        doomed.swap(mDestroyed);
        for (TWindow* w : doomed) delete w;
        mDirty = true;
    }
}

// Drops the references to a dying window that would otherwise dangle: the focus, the listener
// entry, what the script knows of it, and the default focus of each layer reached from the top.
void TWindowManager::OnDestroyWindow(TWindow* window) {
    if (mFocus == window) mFocus = nullptr;
    mMouseListeners.remove(window);
    if (mScript) mScript->ForgetWindow(window);
    for (TWindow* w = GetTopModalWindow(); w; w = w->GetParent()) {
        TModalWindow* layer = TWindow::GetCast<TModalWindow>(w);
        if (!layer) break;
        if (layer->GetDefaultFocus() == window) layer->SetDefaultFocus(nullptr);
    }
}

// --- Drawing ------------------------------------------------------------------------------------

double TWindowManager::DrawPeriod() const {
    // In the background a frame is due every 200 ms, five a second. Without platform data the
    // period is a sixtieth of a second, about 16.67 ms.
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || !platform->IsForeground()) return 200;
    return platform->GetData() ? platform->GetData()->GetFramePeriod() : 1000.0 / 60;
}

double TWindowManager::SinceDrawSlot(uint32_t now) const {
    // A slot is never later than the frame drawn in it, so the timer's wrap cannot make
    // this negative. (A microsecond is added so that the fractions of a period summed up
    // never leave a frame short of its slot by a rounding error.)
    return static_cast<double>(now - mDrawSlot) - mDrawSlotFraction + 1e-3;
}

void TWindowManager::InvalidateArea(const TRect& r) {
    // An empty rectangle would only stretch the area for nothing. The area is a single rectangle,
    // so two small changes in opposite corners make everything between them count as changed.
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (HasDirtyArea()) mDirtyArea.Union(mDirtyArea, r);
    else mDirtyArea = r;
}

bool TWindowManager::ChoosePart(TRect* part) const {
    TRenderer* renderer = TRenderer::GetInstance();
    // The renderer's last frame must be mine, kept whole, and only parts changed since.
    if (mDirty || !mScreen || renderer->GetFrameSerial() != mFrameSerial || !renderer->CanDrawPart()) return false;
    TRect screen;
    mScreen->GetWindowRect(&screen);
    // The result may be empty when the changes lie off the screen. That still returns true, and
    // DrawStack deals with it.
    part->Intersect(mDirtyArea, screen);
    return true;
}

int TWindowManager::MsUntilDrawDue() const {
    // Waiting messages or windows to delete call for a pass at once, whether or not anything needs
    // drawing.
    if (!mMessages.empty() || !mDestroyed.empty()) return 0;
    TPlatform* platform = TPlatform::GetInstance();
    if (!IsDirty() || mDrawSuspended || !platform || !platform->GetDisplayReady()) return TTask::kNever;
    const double left = DrawPeriod() - SinceDrawSlot(TPlatform::Timer());
    // Rounded up, since a wait of 3 ms with 3.2 left would end before the slot and draw nothing.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

int TWindowManager::MsUntilTaskReady(int everyPass) const {
    TModalWindow* top = GetTopModalWindow();
    // Only the top layer counts, as DoModalProcess is called on no other.
    return top ? top->GetTaskList()->MsUntilReady(everyPass) : TTask::kNever;
}

void TWindowManager::DrawStack() {
    mAbortDraw = false;
    TPlatform* platform = TPlatform::GetInstance();
    if (mDrawSuspended || !IsDirty() || !platform || !platform->GetDisplayReady()) return;
    const double period = DrawPeriod();
    const uint32_t now = TPlatform::Timer();
    const double since = SinceDrawSlot(now);
    if (since < period) return;
    // A screen that was not marked whole for a while is standing still, whatever parts of
    // it changed since (the cursor moving, a button lit under it, a scrolling sky): its
    // frames are kept, so that a change to a part of it redraws only that part. (A frame
    // drawn whole only because the last one was not kept does not count: parts changing at
    // every frame would never let the screen stand still.)
    const bool still = now - mLastWholeDrawTime >= kStillMs;
    // This frame takes the slot after the last one; a loop more than a frame behind (or
    // waking after a pause) starts the slots again from now.
    if (since < 2 * period) {
        // Slots advance by the exact period, with the part below a millisecond carried over. At a
        // period of 16.667 from slot 1000, the next slots are 1016 with 0.667 left over, then 1033
        // with 0.333, so rounding does not make the rate drift.
        mDrawSlotFraction += period;
        const double whole = std::floor(mDrawSlotFraction);
        mDrawSlot += static_cast<uint32_t>(whole);
        mDrawSlotFraction -= whole;
    } else {
        mDrawSlot = now;
        mDrawSlotFraction = 0;
    }
    if (!GetTopModalWindow()) return;
    TTaskList* tasks = platform->GetTaskList();
    // The platform's tasks may be mid-pass when a task causes a draw: never nest passes.
    if (tasks && !tasks->InPass()) tasks->DoAll(TTask::kTaskContextDraw);
    // Fetched anew because the platform's tasks may have popped the layer. Both task passes come
    // before the part is chosen, so what they mark dirty is still drawn in this frame.
    if (TModalWindow* top = GetTopModalWindow()) top->DoModalProcess(TTask::kTaskContextDraw);
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->KeepFrames(still);
    TRect part;
    const bool partial = ChoosePart(&part);
    if (partial && (part.left >= part.right || part.top >= part.bottom)) {
        mDirtyArea = TRect(0, 0, 0, 0);  // only what lies off the screen changed
        return;
    }
    // When no frame can begin, the dirty marks stay, so a later slot tries again.
    if (!renderer->BeginDraw(false)) return;
    if (mDirty) mLastWholeDrawTime = now;
    // Cleared before drawing and not after, so anything marked while windows draw is kept for the
    // next frame.
    mDirty = false;
    mDirtyArea = TRect(0, 0, 0, 0);
    const TURect limit(static_cast<unsigned>(std::max(part.left, 0)), static_cast<unsigned>(std::max(part.top, 0)),
                       static_cast<unsigned>(std::max(part.right, 0)), static_cast<unsigned>(std::max(part.bottom, 0)));
    if (partial) renderer->SetFrameLimit(&limit);
    DrawLayer(TWindow::kDrawNormal);
    if (partial) renderer->SetFrameLimit(nullptr);
    renderer->EndDraw(true);
    // If anyone else draws a frame before the next one here, the serials differ and ChoosePart
    // falls back to a whole redraw.
    mFrameSerial = renderer->GetFrameSerial();
}

void TWindowManager::DrawLayer(TWindow::EDrawMode mode) {
    TPlatform* platform = TPlatform::GetInstance();
    if (mAbortDraw || !platform || !platform->GetData() || mModalStack.empty()) return;
    if (mTopModalOnly) {
        mModalStack.front()->DoDraw(mode);
        return;
    }
    // Finds the topmost opaque layer of the screen's size, since nothing beneath it can show;
    // without one, drawing starts at the bottom layer. With a small dialog over a full-size opaque
    // layer over the screen, only the opaque layer and then the dialog are drawn.
    auto covering = std::prev(mModalStack.end());
    for (auto it = mModalStack.begin(); it != mModalStack.end(); ++it) {
        TModalWindow* m = *it;
        if ((m->GetFlags() & TWindow::kWindowOpaque) && mScreen && m->GetWindowWidth() == mScreen->GetWindowWidth() &&
            m->GetWindowHeight() == mScreen->GetWindowHeight()) {
            covering = it;
            break;
        }
    }
    for (auto it = covering;; --it) {
        (*it)->DoDraw(mode);
        // Tested before the iterator steps on: a layer popped during DoDraw may have taken its
        // entry out of the stack, and the first entry has nothing before it.
        if (mAbortDraw || it == mModalStack.begin()) break;
    }
}
