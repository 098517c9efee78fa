#pragma once
// TModalWindow: the root of one layer of the window manager's modal stack (a screen or a
// dialog). It owns the layer's task list (window animations and other tasks, run only
// while the layer is on top) and a clock that stands still while another layer covers
// it; it names a default focus window, keeps the set of its opaque children (which tells
// the drawing pass whether the layers beneath need drawing), maps hot keys to buttons and
// turns Enter and Escape into presses of its default and cancel buttons.

#include <map>
#include <set>

#include "core/foundation/clock.h"
#include "core/window/window.h"

class TModalWindow : public TWindow {
    KX_WINDOW_CLASS(TModalWindow, TWindow)

public:
    TModalWindow();
    ~TModalWindow() override;

    bool OnNewParent() override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMessage(TMessage* message) override;
    bool OnChar(char c) override;
    bool OnKeyDown(char c, unsigned int modifiers) override;
    void OnSetFocus(TWindow* previous) override;
    // The key presses the named button; an empty name removes the key.
    virtual void AddHotkey(str key, str buttonName);

    void AdoptTask(TTask* task);
    void DoModalProcess(TTask::ETaskContext context);
    void DestroyTasks();
    TTaskList* GetTaskList() const { return mTasks; }
    TClock* GetClock() { return &mClock; }

    void SetDefaultFocus(TWindow* window);
    TWindow* GetDefaultFocus() const { return mDefaultFocus; }
    void SetOpaqueChild(TWindow* window, bool opaque);
    bool IsOpaqueChild(TWindow* window) const { return mOpaqueChildren.count(window) != 0; }
    bool HasOpaqueChild() const { return !mOpaqueChildren.empty(); }

    // "Control-Shift-s" -> "shift-ctrl-S"; "@p" -> "@P"; only the last character is a key.
    static str NormalizeKeyString(str key);
    // Presses the first button of the layer with that name.
    void PressButton(str name);

private:
    TTaskList* mTasks;
    TWindow* mDefaultFocus = nullptr;
    std::set<TWindow*> mOpaqueChildren;
    TClock mClock;
    std::map<str, str> mHotkeys;
};
