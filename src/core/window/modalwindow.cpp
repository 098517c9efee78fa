/*
 * Runs the root window of a modal layer: its tasks, focus, hot keys and closing. OnKeyDown builds
 * the same normalised string that AddHotkey stored and presses the button found under it. Enter
 * and Escape go through OnChar, which looks for a default or cancel button with FindDefault and
 * runs its command. Closing works by name: a close message has the window manager pop the named
 * layer, and the destructor posts kModalClosed.
 */
#include "core/window/modalwindow.h"

#include <cctype>

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "core/platform/event.h"
#include "core/window/button.h"
#include "core/window/windowmanager.h"

namespace {
TWindow* TModalWindowNoFactory() { return nullptr; }

// Finds the layer's default and cancel buttons (enabled as far as their modal window).
class FindDefault : public TWindowSpider {
public:
    // A later match replaces an earlier one, and the search also goes into the children of
    // buttons.
    bool Process(TWindow* w) override {
        TButton* button = TWindow::GetCast<TButton>(w);
        if (!button) {
            w->ForEachChild(this, false);
            return true;
        }
        if (button->IsEnabled()) {
            if (button->IsDefault()) defaultButton = button;
            if (button->IsCancel()) cancelButton = button;
        }
        if (defaultButton && cancelButton) return false;
        w->ForEachChild(this, false);
        return true;
    }
    TButton* defaultButton = nullptr;
    TButton* cancelButton = nullptr;
};
}  // namespace

TClassId TModalWindow::ClassId() { return KX_CLASS_ID_OF(TModalWindowNoFactory); }

TModalWindow::TModalWindow() : mTasks(new TTaskList()) { mFlags |= kWindowModal | kWindowFocusable; }

TModalWindow::~TModalWindow() {
    if (TWindowManager* wm = TWindowManager::GetInstance())
        wm->PostWindowMessage(new TMessage(TMessage::kModalClosed, GetIdString()));
    delete mTasks;
    mTasks = nullptr;
}

bool TModalWindow::OnNewParent() {
    mClock.Start();
    return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style) {
    FitToChildren();
    TWindow::PostChildrenInit(style);
}

bool TModalWindow::OnMessage(TMessage* message) {
    // A close message without a name counts as handled but closes nothing.
    if (message->mType != TMessage::kCloseWindow) return false;
    if (!message->mName.empty())
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->PopModal(message->mName);
    return true;
}

// Focus given to the layer is passed on to the default focus window, which sees this window as the
// previous holder.
void TModalWindow::OnSetFocus(TWindow*) {
    if (!mDefaultFocus) return;
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->SetFocus(mDefaultFocus);
    mDefaultFocus->OnSetFocus(this);
}

void TModalWindow::AdoptTask(TTask* task) { mTasks->AdoptTask(task); }
void TModalWindow::DoModalProcess(TTask::ETaskContext context) { mTasks->DoAll(context); }
void TModalWindow::DestroyTasks() { mTasks->DestroyAll(); }

void TModalWindow::SetDefaultFocus(TWindow* window) {
    mDefaultFocus = window;
    TWindowManager* wm = TWindowManager::GetInstance();
    // The focus moves at once only if this window holds it itself; otherwise the new default waits
    // for the next OnSetFocus.
    if (!wm || wm->GetFocus() != this) return;
    wm->SetFocus(window);
    if (window) window->OnSetFocus(this);
}

void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque) {
    if (opaque) mOpaqueChildren.insert(window);
    else mOpaqueChildren.erase(window);
    // The flag stays while at least one child is in the set, so taking out one of two changes
    // nothing.
    SetFlags(mOpaqueChildren.empty() ? (mFlags & ~kWindowOpaque) : (mFlags | kWindowOpaque));
}

// --- Keys ---------------------------------------------------------------------------------

str TModalWindow::NormalizeKeyString(str key) {
    key.downcase();
    if (key.empty()) return key;
    str result;
    if (key.length() > 1 && key[0] == '@') {
        result = "@";
    } else {
        // Modifiers are added in a fixed order, whatever order the caller wrote: "alt-ctrl-x" and
        // "ctrl-alt-x" both become "ctrl-alt-X".
        if (key.find("shift-") >= 0) result += "shift-";
        if (key.find("ctrl-") >= 0 || key.find("control-") >= 0) result += "ctrl-";
        if (key.find("alt-") >= 0) result += "alt-";
    }
    return result + static_cast<char>(toupper(key[key.length() - 1]));
}

void TModalWindow::AddHotkey(str key, str buttonName) {
    key = NormalizeKeyString(key);
    if (!buttonName.empty()) mHotkeys[key] = buttonName;
    else mHotkeys.erase(key);
}

void TModalWindow::PressButton(str name) {
    if (TButton* button = GetCast<TButton>(GetChildWindow(name, -1))) button->Press();
    else WriteDbg("ERROR: Hot key button not found. Button:'%s'", name.c_str());
}

bool TModalWindow::OnKeyDown(char c, unsigned int modifiers) {
    str key;
    if (modifiers & TEvent::kShift) key += "shift-";
    if (modifiers & TEvent::kControl) key += "ctrl-";
    if (modifiers & TEvent::kAlt) key += "alt-";
    key = NormalizeKeyString(key + c);
    auto it = mHotkeys.find(key);
    // An "@" key matches whatever modifiers are held, but only after the exact combination failed.
    // Here c is used as it comes, so "@P" needs an upper-case P.
    if (it == mHotkeys.end()) it = mHotkeys.find(str("@") + c);
    if (it == mHotkeys.end()) return false;
    str button = it->second;  // pressing may change the map
    PressButton(button);
    return true;
}

bool TModalWindow::OnChar(char c) {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindow* focus = wm ? wm->GetFocus() : nullptr;
    if (c != TEvent::kEnter && c != TEvent::kEscape) return false;
    FindDefault find;
    ForEachChild(&find, false);
    TButton* button = c == TEvent::kEnter ? find.defaultButton : find.cancelButton;
    // True means the command took the button out of the tree, and the key is done with; otherwise
    // the default action message still follows, even if a command ran.
    if (button && button->DoCommand()) return true;
    TWindow* target = focus ? focus : this;
    target->SendWindowMessage(new TMessage(TMessage::kDefaultAction));
    return true;
}
