/*
 * Implements the window tree: positions relative to the parent, flags, hit testing, drawing and
 * animation. A parent owns its children and keeps them front to back, so adopting a window puts it
 * on top, hit testing walks forwards and drawing backwards. The nearest modal ancestor hosts a
 * window's animation task, keeps its opaque entry and ends the check of whether it is enabled.
 * Moving or resizing a window asks the window manager for a redraw.
 */
#include "core/window/window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "core/foundation/debug.h"
#include "core/render/renderer.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

uint32_t TWindow::sWindowId = 0;

namespace {
// Grows a width and height to every child's right and bottom edge.
class GetLargest : public TWindowSpider {
public:
    GetLargest(int w, int h) : width(w), height(h) {}
    bool Process(TWindow* child) override {
        width = std::max(width, child->GetRect().right);
        height = std::max(height, child->GetRect().bottom);
        return true;
    }
    int width, height;
};

// Orphans every child and hands it to the window manager's safe destruction.
class ChildrenDelete : public TWindowSpider {
public:
    explicit ChildrenDelete(TWindow* parent) : parent(parent) {}
    bool Process(TWindow* child) override {
        // Orphaning comes first, so the parent's list no longer holds the child when it is
        // destroyed.
        parent->OrphanChild(child);
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->SafeDestroyWindow(child);
        else delete child;
        return true;
    }
    TWindow* parent;
};

std::unordered_set<const TWindow*>& LiveWindows() {
    static std::unordered_set<const TWindow*> live;
    return live;
}

// Edges are added up in 64 bits and cut back here, so a window at x 2147483640 with a width of 100
// gets the right edge 2147483647 rather than a wrapped negative one.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

TWindowAnim::~TWindowAnim() {
    if (window && window->mAnim == this) window->mAnim = nullptr;
}

bool TWindowAnim::Animate() { return window ? window->OnTaskAnimate() : false; }

TWindow* TWindowDynamicCreate() { return new TWindow(); }
TClassId TWindow::ClassId() { return KX_CLASS_ID_OF(TWindowDynamicCreate); }

TWindow* TWindow::CreateFromId(TClassId id) {
    // An id is the address of a creating function that takes no arguments. Anything but 0 is
    // called as such, so pass only values that ClassId gives.
    if (id == 0) return nullptr;
    TWindow* window = reinterpret_cast<TWindow* (*)()>(id)();
    return reinterpret_cast<TClassId>(window) == id ? nullptr : window;
}

TWindow::TWindow() : mId(sWindowId++) { LiveWindows().insert(this); }

// Only the pointer's value is looked up, so a pointer to a destroyed window may be passed. A new
// window at the same address counts as existing.
bool TWindow::Exists(const TWindow* window) { return window && LiveWindows().count(window) != 0; }

TWindow::~TWindow() {
    if (mAnim) {
        mAnim->window = nullptr;  // the task ends at its next step
        mAnim = nullptr;
    }
    Invalidate();
    if (TModalWindow* modal = FindParentModal()) modal->SetOpaqueChild(this, false);
    // The children move to a local list first, so code that runs during their destructors finds
    // this window's own list empty.
    std::list<TWindow*> children;
    children.swap(mChildren);
    for (TWindow* child : children) delete child;
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->OnDestroyWindow(this);
    LiveWindows().erase(this);
}

void TWindow::Invalidate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

bool TWindow::HoldsLayers() const {
    for (const TWindow* child : mChildren)
        if ((child->mFlags & kWindowModal) || child->HoldsLayers()) return true;
    return false;
}

void TWindow::InvalidateOwnArea() {
    TWindowManager* wm = TWindowManager::GetInstance();
    if (!wm) return;
    // A window draws inside its own rectangle only; layers (modal windows) are drawn by the
    // stack, over the whole screen.
    if ((mFlags & kWindowModal) || HoldsLayers()) {
        wm->InvalidateScreen();
        return;
    }
    TRect r;
    GetWindowRect(&r);
    wm->InvalidateArea(r);
}

bool TWindow::OnMouseHover(const TPoint& point) {
    TWindowManager* wm = TWindowManager::GetInstance();
    return wm ? wm->OnMouseHover(this, point) : false;
}

// --- Geometry ---------------------------------------------------------------------------

unsigned TWindow::GetWindowWidth() const {
    return static_cast<unsigned>(std::max<int64_t>(int64_t(mRect.right) - mRect.left, 0));
}
unsigned TWindow::GetWindowHeight() const {
    return static_cast<unsigned>(std::max<int64_t>(int64_t(mRect.bottom) - mRect.top, 0));
}

void TWindow::GetClientRect(TRect* r) const {
    *r = TRect(0, 0, static_cast<int>(GetWindowWidth()), static_cast<int>(GetWindowHeight()));
}

// Adds up the offsets of the ancestors: a child at 20 in a top window at 100 starts at 120. The
// result is not cut to the parent's area; DoDraw does that when it clips.
void TWindow::GetWindowRect(TRect* r) const {
    if (!mParent) {
        *r = mRect;
        return;
    }
    TRect parent;
    mParent->GetWindowRect(&parent);
    int left = ClampToInt(int64_t(parent.left) + mRect.left);
    int top = ClampToInt(int64_t(parent.top) + mRect.top);
    *r = TRect(left, top, ClampToInt(int64_t(left) + GetWindowWidth()), ClampToInt(int64_t(top) + GetWindowHeight()));
}

void TWindow::ScreenToClient(TPoint* p) const {
    TRect r;
    GetWindowRect(&r);
    p->x -= r.left;
    p->y -= r.top;
}

void TWindow::ClientToParent(TPoint* p) const {
    p->x += mRect.left;
    p->y += mRect.top;
}

void TWindow::SetWindowPos(int x, int y) {
    unsigned w = GetWindowWidth(), h = GetWindowHeight();
    mRect = TRect(x, y, ClampToInt(int64_t(x) + w), ClampToInt(int64_t(y) + h));
    Invalidate();
}

void TWindow::SetWindowSize(unsigned w, unsigned h) {
    mRect.right = ClampToInt(int64_t(mRect.left) + w);
    mRect.bottom = ClampToInt(int64_t(mRect.top) + h);
    Invalidate();
    TWindowManager* wm = TWindowManager::GetInstance();
    UpdateOpaqueState(wm ? wm->GetScreen() : nullptr);
}

void TWindow::FitToChildren() {
    // The window only grows: at 100 by 50, with a child reaching to 140 and 40, it becomes 140 by
    // 50.
    GetLargest largest(static_cast<int>(GetWindowWidth()), static_cast<int>(GetWindowHeight()));
    ForEachChild(&largest, false);
    SetWindowSize(static_cast<unsigned>(std::max(largest.width, 0)), static_cast<unsigned>(std::max(largest.height, 0)));
}

// --- Flags and the tree -------------------------------------------------------------------

void TWindow::SetFlags(uint32_t flags) {
    uint32_t old = mFlags;
    // Only bits 8 to 15 come from the caller; the low byte stays as it was and higher bits are
    // cleared. From 0x0103, a call with 0x02FF gives 0x0203.
    mFlags = (flags & 0xFF00u) | (old & 0xFFu);
    if ((old ^ mFlags) & kWindowEnabled) InvalidateOwnArea();
    UpdateOpaqueState(FindParentModal());
}

void TWindow::UpdateOpaqueState(const TWindow* reference) {
    TModalWindow* modal = FindParentModal();
    if (!modal) return;
    bool fills = reference && GetWindowWidth() == reference->GetWindowWidth() &&
                 GetWindowHeight() == reference->GetWindowHeight();
    modal->SetOpaqueChild(this, (mFlags & kWindowOpaque) && fills);
}

bool TWindow::IsEnabled() const {
    for (const TWindow* w = this; w; w = w->mParent) {
        if (!(w->mFlags & kWindowEnabled)) return false;
        if (w->mFlags & kWindowModal) return true;
    }
    // A window with no modal window on its way up counts as disabled.
    return false;
}

str TWindow::GetIdString() const { return str::getFormatted("%8x", mId); }

bool TWindow::Contains(const TWindow* window) const {
    for (const TWindow* w = window; w; w = w->mParent)
        if (w == this) return true;
    return false;
}

TModalWindow* TWindow::FindParentModal() const {
    for (TWindow* w = mParent; w; w = w->mParent)
        if (w->mFlags & kWindowModal) return GetCast<TModalWindow>(w);
    return nullptr;
}

bool TWindow::AdoptChild(TWindow* child, bool notify) {
    // Adopting does not take the child out of an earlier parent's list, so orphan it there first;
    // otherwise two parents would hold it and both would delete it.
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) {
        mChildren.push_front(child);
        child->mParent = this;
    }
    // A child can refuse its new parent by returning false from OnNewParent. The link is then
    // undone, and the child stays with the caller.
    if (!notify || child->OnNewParent()) return true;
    child->mParent = nullptr;
    mChildren.remove(child);
    child->SetWindowSize(child->GetWindowWidth(), child->GetWindowHeight());
    return false;
}

void TWindow::OrphanChild(TWindow* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        Invalidate();
        mChildren.erase(it);
    }
    // The dialog is found through the parent pointer, so its opaque entry has to be cleared before
    // that pointer is. The child is not deleted here.
    if (TModalWindow* modal = child->FindParentModal()) modal->SetOpaqueChild(child, false);
    child->mParent = nullptr;
}

TWindow* TWindow::GetChildWindow(str name, int depth) {
    if (mName == name) return this;
    if (depth == 0) return nullptr;
    for (TWindow* child : mChildren)
        if (TWindow* hit = child->GetChildWindow(name, depth - 1)) return hit;
    return nullptr;
}

TWindow* TWindow::NextChildWindowFromPoint(const TPoint& p, std::list<TWindow*>::iterator from) {
    for (auto it = from; it != mChildren.end(); ++it) {
        TWindow* c = *it;
        // Unlike IsEnabled, this walk lets a window pass when it meets no modal ancestor. A
        // disabled window anywhere up to the nearest modal one rules the child out.
        bool enabled = true;
        for (const TWindow* w = c; w; w = w->mParent) {
            if (!(w->mFlags & kWindowEnabled)) {
                enabled = false;
                break;
            }
            if (w->mFlags & kWindowModal) break;
        }
        const TRect& r = c->mRect;
        if (enabled && r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) return c;
    }
    return this;
}

TWindow* TWindow::ChildWindowFromPoint(const TPoint& p, int depth) {
    // The depth counts the levels still allowed: -1 never reaches 0 and searches to the bottom,
    // while 1 gives this window if no child is hit and null if one is.
    if (depth == 0) return nullptr;
    TWindow* c = NextChildWindowFromPoint(p, mChildren.begin());
    if (c == this) return this;
    return c->ChildWindowFromPoint(TPoint(p.x - c->mRect.left, p.y - c->mRect.top), depth - 1);
}

void TWindow::ForEachChild(TWindowSpider* spider, bool reverse) {
    if (reverse) {
        for (auto it = mChildren.rbegin(); it != mChildren.rend();) {
            TWindow* child = *it++;
            if (!spider->Process(child)) return;
        }
    } else {
        for (auto it = mChildren.begin(); it != mChildren.end();) {
            // The iterator moves on before the call, so a spider may remove the child it is given,
            // as ChildrenDelete does. Removing the following child would leave the iterator
            // dangling.
            TWindow* child = *it++;
            if (!spider->Process(child)) return;
        }
    }
}

void TWindow::DestroyAllChildren() {
    ChildrenDelete spider(this);
    ForEachChild(&spider, false);
}

void TWindow::Init(TWindowStyle& style) {
    mName = style.GetString("name", "");
    SizeAndPositionFromStyle(style);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
    if (style.GetBool("fit", false)) FitToChildren();
    SizeAndPositionFromStyle(style);
}

// --- Drawing and animation ----------------------------------------------------------------

bool TWindow::DoDraw(EDrawMode mode) {
    if (!(mFlags & kWindowEnabled)) return false;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect screen;
    GetWindowRect(&screen);
    TURect current = renderer->GetClippingRectangle();
    // The visible part is the overlap of the current clipping and this window: clipping from 0 to
    // 50 and a window from 10 to 110 leave 10 to 50. An empty overlap still returns true, as the
    // window is enabled and merely out of view.
    int64_t left = std::max<int64_t>(current.left, screen.left), top = std::max<int64_t>(current.top, screen.top);
    int64_t right = std::min<int64_t>(current.right, screen.right);
    int64_t bottom = std::min<int64_t>(current.bottom, screen.bottom);
    if (left >= right || top >= bottom) return true;
    // The viewport takes the whole rectangle and only the clipping takes the overlap, so a partly
    // hidden window keeps its own coordinates. Both must be popped again on the way out.
    renderer->PushViewport(screen);
    renderer->PushClippingRectangle(TURect(static_cast<unsigned>(left), static_cast<unsigned>(top),
                                           static_cast<unsigned>(right), static_cast<unsigned>(bottom)));
    Draw();
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
        if (!((*it)->mFlags & kWindowModal)) (*it)->DoDraw(mode);
    PostDraw();
    renderer->PopClippingRectangle();
    renderer->PopViewport();
    return true;
}

TAnimTask* TWindow::GetWindowAnim() {
    if (mAnim) return mAnim;
    TModalWindow* modal = GetCast<TModalWindow>(this);
    if (!modal) modal = FindParentModal();
    if (!modal) {
        WriteDbg("TWindow: no animation for window '%s' outside every modal window", mName.c_str());
        return nullptr;
    }
    // The task is made on first use and kept for later calls. It runs on the modal window's clock,
    // so the window must already be in a dialog or be one.
    mAnim = new TWindowAnim(this);
    modal->AdoptTask(mAnim);
    mAnim->SetClock(modal->GetClock());
    return mAnim;
}

void TWindow::StartWindowAnimation(int ms, bool repeat, bool restartFromNow, bool catchUp) {
    if (TAnimTask* anim = GetWindowAnim()) anim->SetDelay(static_cast<unsigned>(std::max(ms, 0)), repeat, restartFromNow, catchUp);
}

void TWindow::StopWindowAnimation() {
    if (!mAnim) return;
    // The task is let go rather than deleted: without a window its Animate returns false. A later
    // start makes a new task.
    mAnim->window = nullptr;
    mAnim = nullptr;
}
