// Event delivery and bubbling, and message delivery up the window tree.

#include <algorithm>

#include "core/foundation/message.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/luamessagewrapper.h"
#include "core/window/modalwindow.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"

namespace {
// These are the kinds whose x and y must be shifted whenever the event moves to a window with
// another origin. For the other kinds the bubbling code does no such conversion to the receiver's
// coordinates.
bool IsPositional(int kind) {
    return kind == TEvent::kMouseDown || kind == TEvent::kExtendedMouse || kind == TEvent::kMouseUp ||
           kind == TEvent::kMouseMove || kind == 10;
}

// Offers the event to the window's handler for its kind.
bool Offer(TWindow* w, const TEvent& e) {
    TPoint point(e.x, e.y);
    char c = static_cast<char>(e.data & 0xFF);
    switch (e.type) {
    case TEvent::kMouseDown:
        return w->OnMouseDown(point);
    case TEvent::kExtendedMouse:
        return w->OnExtendedMouseEvent(point, static_cast<TPlatform::ExtendedMouseEvents>(e.data));
    case TEvent::kMouseUp:
        return w->OnMouseUp(point);
    case TEvent::kMouseMove:
        return w->OnMouseMove(point);
    case 10:
        return w->OnMouseHover(point);
    case TEvent::kKeyDown:
        return w->OnKeyDown(c, static_cast<unsigned>(e.mods));
    case TEvent::kKeyUp:
        return w->OnKeyUp(c);
    case TEvent::kChar:
        return w->OnChar(c);
    // The window is offered the whole character as UTF-8 first. Only when it refuses and the
    // encoding is a single byte does OnChar get a try: U+0041 is one byte and can fall back,
    // U+00E9 takes two and cannot.
    case TEvent::kUnicodeChar: {
        str s = str::from_utf32(static_cast<unsigned>(e.data));
        if (w->OnUTF8Char(s)) return true;
        return s.length() == 1 && w->OnChar(static_cast<char>(s[0]));
    }
    default:
        return false;
    }
}
}  // namespace

// Offers the event to this window, then to what lies beneath the point among its lower siblings,
// then to the parent, by calling itself on each until a handler returns true or a modal window
// ends the chain. The point must arrive in this window's own coordinates.
bool TWindow::HandleEvent(const TEvent* event, bool focusDone) {
    bool handled = Offer(this, *event);
    TWindowManager* wm = TWindowManager::GetInstance();
    // Focus moves even when the handler above took the press. It goes to the nearest focusable
    // window on the way up, and focusDone then keeps windows later in the chain from moving it
    // again.
    if (event->type == TEvent::kMouseDown && !focusDone) {
        TWindow* focus = this;
        while (focus && !(focus->mFlags & kWindowFocusable)) focus = focus->mParent;
        if (focus && wm) {
            TWindow* previous = wm->GetFocus();
            wm->SetFocus(focus);
            focus->OnSetFocus(previous);
            focusDone = true;
        }
    }
    if (handled) return true;

    if (!(mFlags & kWindowModal)) {
        TEvent copy = *event;
        // The point goes from this window's coordinates to its parent's: x 5 in a window whose
        // left is 100 becomes 105.
        if (IsPositional(copy.type)) {
            copy.x += mRect.left;
            copy.y += mRect.top;
        }
        if (!mParent) return false;
        auto& siblings = mParent->mChildren;
        auto self = std::find(siblings.begin(), siblings.end(), this);
        // The front of the list is the topmost child, so only the siblings after this one can lie
        // beneath it.
        if (self != siblings.end() && std::next(self) != siblings.end()) {
            TWindow* s = mParent->NextChildWindowFromPoint(TPoint(copy.x, copy.y), std::next(self));
            if (s != mParent) {
                // The next window beneath the pointer among the lower siblings.
                TRect parentRect;
                mParent->GetWindowRect(&parentRect);
                TPoint screen(copy.x + parentRect.left, copy.y + parentRect.top);
                TPoint inS(copy.x - s->mRect.left, copy.y - s->mRect.top);
                TWindow* target = s->NextChildWindowFromPoint(inS, s->mChildren.begin());
                if (target != s)
                    target = target->ChildWindowFromPoint(
                        TPoint(inS.x - target->mRect.left, inS.y - target->mRect.top), -2);
                copy.x = screen.x;
                copy.y = screen.y;
                // The target may sit several levels down, so its local point is worked out from
                // the screen point instead of by subtracting one rectangle.
                if (IsPositional(copy.type)) {
                    TPoint local = screen;
                    target->ScreenToClient(&local);
                    copy.x = local.x;
                    copy.y = local.y;
                }
                return target->HandleEvent(&copy, focusDone);
            }
        }
        return mParent->HandleEvent(&copy, focusDone);
    }

    // The modal window at the end of the chain reports unhandled mouse-ups and key downs.
    if (TPlatform::GetConfig(TPlatform::kOverlayWindowMouseEvents, "").to_int() != 0) return false;
    // The name stays empty for other kinds, and then nothing is posted. A key down with data 0x41
    // gives "raw:A".
    str name;
    if (event->type == TEvent::kMouseUp) name = "mouse:up";
    else if (event->type == TEvent::kKeyDown) name = str("raw:") + static_cast<char>(event->data & 0xFF);
    if (!name.empty() && wm) wm->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, name));
    return false;
}

void TWindow::SendWindowMessage(TMessage* message) {
    TWindow* w = this;
    for (;;) {
        // A handler that returns true must neither keep nor delete the message, because it is
        // deleted here.
        if (w->OnMessage(message)) {
            delete message;
            return;
        }
        if (w->mFlags & kWindowModal) break;
        if (!w->mParent) {
            // No modal window above: nobody else can take it.
            delete message;
            return;
        }
        w = w->mParent;
    }
    TModalWindow* modal = GetCast<TModalWindow>(w);
    TWindow* d = modal ? modal->GetDefaultFocus() : nullptr;
    TWindowManager* wm = TWindowManager::GetInstance();
    if (d) {
        // The default focus is offered the message inside a wrapper, while the windows on the way
        // up saw the wrapper itself. Ownership stays with the outer message, so that is the one
        // deleted.
        auto* wrapper = TLuaMessageWrapper::Cast(message);
        TMessage* offered = wrapper ? wrapper->GetPostedMessage() : message;
        if (offered && d->OnMessage(offered)) {
            delete message;
            return;
        }
    }
    if (wm) wm->OnScriptMessage(message, nullptr);
    else delete message;
}
