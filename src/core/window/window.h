#pragma once
// TWindow: the base of every on-screen element. Windows form a tree: each owns its
// children (the front of the list is the topmost child: hit first, drawn last), keeps its
// rectangle in its parent's coordinates, and has a name, a flags word and a unique id.
//
// Class identity: a class id is the address of a factory `TWindow* ()` of the class; a
// class that scripts cannot create has a factory that returns null. CreateFromId calls
// the factory. Windows are never deleted while window code may run: whoever takes one out
// of the tree orphans it and hands it to TWindowManager::SafeDestroyWindow.

#include <cstdint>
#include <list>
#include <optional>

#include "core/foundation/classid.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/task.h"
#include "core/platform/platform.h"

class TWindow;
class TWindowStyle;
class TMessage;
class TModalWindow;
struct TEvent;

// The window animation task: each step calls its window's OnTaskAnimate. It belongs to
// the task list of the window's modal window; when the list deletes it, it tells the
// window, so the window never keeps a pointer to a deleted task. It animates what is on
// screen, so when it is due it runs with the next frame.
class TWindowAnim : public TAnimTask {
public:
    explicit TWindowAnim(TWindow* window) : window(window) { SetFramePaced(true); }
    ~TWindowAnim() override;
    bool Animate() override;

    TWindow* window;
};

// A visitor of a window's direct children (TWindow::ForEachChild).
class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // true: go on to the next child.
    virtual bool Process(TWindow* child) = 0;
};

// Declares a window class's identity: ClassId (defined in the class's .cpp as the address
// of its factory), GetTypeName and an IsKindOf that accepts its id and asks its base.
#define KX_WINDOW_CLASS(Class, Base)                                                  \
public:                                                                                \
    static TClassId ClassId();                                                         \
    const char* GetTypeName() const override { return #Class; }                        \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || Base::IsKindOf(id); } \
    using TWindow::Init;

class TWindow {
public:
    enum : uint32_t {
        kWindowModal = 0x1,
        kWindowFocusable = 0x2,
        kWindowRenderTarget = 0x4,
        kWindowGroupStart = 0x8,
        kWindowEnabled = 0x100,
        kWindowOpaque = 0x800,
    };
    enum EDrawMode { kDrawNormal = 0 };

    TWindow();
    static TClassId ClassId();
    // A new window of the class whose id is given; null for a class that cannot be made.
    static TWindow* CreateFromId(TClassId id);
    // The window as a T when it is one, else null (also for a null window).
    template <class T>
    static T* GetCast(TWindow* window) {
        return window && window->IsKindOf(T::ClassId()) ? static_cast<T*>(window) : nullptr;
    }

    // --- Virtual operations -----------------------------------------------------------
    virtual const char* GetTypeName() const { return "TWindow"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TWindow();
    // false refuses an adoption.
    virtual bool OnNewParent() { return true; }
    // The name from "name", then the size and position from the style.
    virtual void Init(TWindowStyle& style);
    // Fits to the children when "fit" is true, then the size and position again.
    virtual void PostChildrenInit(TWindowStyle& style);
    virtual void Draw() {}
    virtual void PostDraw() {}
    virtual bool AdoptChild(TWindow* child, bool notify);
    virtual void OrphanChild(TWindow* child);
    virtual void OnParentModalPopped() {}
    virtual void SetScroll(float, float) {}
    virtual bool OnMessage(TMessage*) { return false; }
    // false ends the window's animation.
    virtual bool OnTaskAnimate() { return false; }
    // Mouse points are in the window's own coordinates; true means handled.
    virtual bool OnMouseDown(const TPoint&) { return false; }
    virtual bool OnExtendedMouseEvent(const TPoint&, TPlatform::ExtendedMouseEvents) { return false; }
    virtual bool OnMouseUp(const TPoint&) { return false; }
    virtual bool OnMouseMove(const TPoint&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool CanAcceptFocus() { return false; }
    virtual bool OnChar(char) { return false; }
    virtual bool OnUTF8Char(str) { return false; }
    virtual bool OnKeyDown(char, unsigned int /*modifiers*/) { return false; }
    virtual bool OnKeyUp(char) { return false; }
    virtual bool OnMouseHover(const TPoint& point);
    virtual void OnSetFocus(TWindow* /*previous*/) {}
    virtual void OnKillFocus(TWindow*) {}
    virtual bool Init() { return false; }

    // --- Geometry -----------------------------------------------------------------------
    unsigned GetWindowWidth() const;
    unsigned GetWindowHeight() const;
    void GetClientRect(TRect* r) const;
    // The rectangle in screen coordinates.
    void GetWindowRect(TRect* r) const;
    void ScreenToClient(TPoint* p) const;
    void ClientToParent(TPoint* p) const;
    // Moves the window (parent coordinates), keeping its size.
    void SetWindowPos(int x, int y);
    void SetWindowSize(unsigned w, unsigned h);
    // Applies the style's "x", "y", "w", "h" and "align".
    void SizeAndPositionFromStyle(TWindowStyle& style);
    // Resolves one axis of layout values against the parent's extent.
    void FixSize(int* position, int* size, unsigned (TWindow::*extent)() const, bool alignCentre, bool alignFar,
                 bool alignGiven);
    // The same against an extent of its own (none: the position is only aligned).
    static void ResolveAxis(int* position, int* size, std::optional<unsigned> extent, bool alignCentre, bool alignFar,
                            bool alignGiven);
    // Grows the window so that every child fits; never shrinks.
    void FitToChildren();

    // --- Flags, names, tree -------------------------------------------------------------
    uint32_t GetFlags() const { return mFlags; }
    // Replaces bits 8-15, keeps the low byte, drops bits 16-31.
    void SetFlags(uint32_t flags);
    // This window and every ancestor up to its modal window are enabled.
    bool IsEnabled() const;
    const str& GetName() const { return mName; }
    void SetName(str name) { mName = name; }
    uint32_t GetId() const { return mId; }
    // The id as scripts know it: "%8x".
    str GetIdString() const;
    TWindow* GetParent() const { return mParent; }
    const std::list<TWindow*>& GetChildren() const { return mChildren; }
    const TRect& GetRect() const { return mRect; }
    // True when this window is `window` or one of its ancestors.
    bool Contains(const TWindow* window) const;

    TModalWindow* FindParentModal() const;
    TWindow* GetChildWindow(str name, int depth);
    TWindow* ChildWindowFromPoint(const TPoint& p, int depth);
    TWindow* NextChildWindowFromPoint(const TPoint& p, std::list<TWindow*>::iterator from);
    void ForEachChild(TWindowSpider* spider, bool reverse);
    void DestroyAllChildren();

    // --- Events, messages, drawing, animation ------------------------------------------
    bool HandleEvent(const TEvent* event, bool focusDone);
    // Offers the message to this window and its ancestors up to the modal window, then to
    // the modal window's default focus and the window script. Takes ownership.
    void SendWindowMessage(TMessage* message);
    bool DoDraw(EDrawMode mode);
    TAnimTask* GetWindowAnim();
    void StartWindowAnimation(int ms, bool repeat, bool restartFromNow, bool catchUp);
    void StopWindowAnimation();

    // The count behind the ids (the number of windows made so far).
    static uint32_t sWindowId;
    // True while a window lives at that address (a message's target may be older than
    // the window it names).
    static bool Exists(const TWindow* window);

protected:
    // Marks the screen for redrawing.
    static void Invalidate();
    // Marks only the window's own rectangle (what it and its children draw) for redrawing.
    void InvalidateOwnArea();
    // Whether a modal window lies among the descendants.
    bool HoldsLayers() const;
    // Updates the window's place among its modal window's opaque children, comparing its
    // size with that of `reference`.
    void UpdateOpaqueState(const TWindow* reference);

    TWindow* mParent = nullptr;
    std::list<TWindow*> mChildren;
    TRect mRect{0, 0, 0, 0};
    str mName;
    uint32_t mFlags = kWindowEnabled;
    uint32_t mId;
    TWindowAnim* mAnim = nullptr;

    friend class TWindowAnim;
};

// The factory of plain windows (the class id of TWindow).
TWindow* TWindowDynamicCreate();
