// TWindowScript: the Lua functions that build and drive windows.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "core/foundation/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/lpcd.h"
#include "core/script/luafunction.h"
#include "core/script/luahelpers.h"
#include "core/script/luamessage.h"
#include "core/script/luatable.h"
#include "core/render/texture.h"
#include "core/window/button.h"
#include "core/window/image.h"
#include "core/window/layeredwindow.h"
#include "core/window/luamessagewrapper.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"

namespace {
TWindowManager* Manager() { return TWindowManager::GetInstance(); }

TModalWindow* Top() {
    TWindowManager* wm = Manager();
    return wm ? wm->GetTopModalWindow() : nullptr;
}

// The first window of that name in the top modal window.
TWindow* FindInTop(const str& name) {
    TModalWindow* top = Top();
    return top ? top->GetChildWindow(name, -1) : nullptr;
}

// Each modal layer from the top downwards.
template <class F>
void ForEachLayer(F f) {
    for (TModalWindow* m = Top(); m; m = m->FindParentModal())
        if (!f(m)) return;
}

// The window of that name in this layer itself: the search does not enter the modal
// windows above it, which are its children too.
TWindow* FindInLayer(TWindow* w, const str& name) {
    // Depth first, w before its children. Only children are tested for the modal flag, so the
    // search can start at a modal layer itself.
    if (w->GetName() == name) return w;
    for (TWindow* child : w->GetChildren()) {
        if (child->GetFlags() & TWindow::kWindowModal) continue;
        if (TWindow* hit = FindInLayer(child, name)) return hit;
    }
    return nullptr;
}

// Entries 4, 3, 2, 1 of a table (missing ones 0).
void ReadFour(TLuaTable* table, double out[4]) {
    for (int i = 4; i >= 1; --i) out[i - 1] = table ? table->GetNumber(i, 0) : 0;
}
}  // namespace

void TWindowScript::PostChildCreate(TLuaTable* table, str) {
    TWindow* current = GetCurrentWindow();
    if (!current) return;
    // This works on the window CreateCustomWindow pushed last, so the script must call it before
    // PopWindow takes that window off the stack.
    TWindowStyle style(table);
    current->PostChildrenInit(style);
}

// A failed search still returns a string the script can show: for the name ok it is
// ok_is_not_found, or an empty one if there is no modal window.
str TWindowScript::GetLabel(str name) {
    if (!Top()) return str();
    TWindow* w = FindInTop(name);
    if (!w) return name + "_is_not_found";
    if (TText* text = TWindow::GetCast<TText>(w)) return text->GetText();
    if (TButton* button = TWindow::GetCast<TButton>(w)) return button->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::SetLabel(str name, str text) {
    TWindow* w = FindInTop(name);
    if (TText* t = TWindow::GetCast<TText>(w)) t->SetText(text);
    else if (TButton* button = TWindow::GetCast<TButton>(w)) button->SetLabel(text);
}

void TWindowScript::RegisterHotkey(str key, str buttonName) {
    TModalWindow* top = Top();
    if (!key.empty() && top) top->AddHotkey(key, buttonName);
}

str TWindowScript::TagHotKey(str key, str label, str) {
    if (key.empty()) return label;
    // Only the last character of the key counts, so both s and the @s that StripKeyFromLabel
    // returns work. The first match in either case is tagged and keeps its own case: with @S and
    // the label Also, p stops at 2 and the tags go round the s.
    int wanted = tolower(static_cast<unsigned char>(key[key.length() - 1]));
    for (unsigned p = 0; p < label.length(); ++p) {
        if (tolower(static_cast<unsigned char>(label[p])) != wanted) continue;
        return label.substr(0, static_cast<int>(p)) + "<u>" + static_cast<char>(label[p]) + "</u>" + label.substr(p + 1);
    }
    return label;
}

int TWindowScript::StripKeyFromLabel(lua_State* L) {
    str label = LPCD::Get(LPCD::TypeWrapper<str>(), L, 1);
    str key;
    // E&xit gives the label Exit and the key @x. Only the first & counts. It is removed even when
    // it yields no key: at the end of the label or before a byte of 192 or more, the key stays
    // empty.
    int amp = label.find('&');
    if (amp >= 0) {
        unsigned next = static_cast<unsigned>(amp) + 1;
        if (next < label.length() && static_cast<unsigned char>(label[next]) < 192)
            key = str("@") + static_cast<char>(label[next]);
        label.erase(static_cast<unsigned>(amp), 1);
    }
    LPCD::Push(L, label);
    LPCD::Push(L, key);
    return 2;
}

void TWindowScript::SetPosition(str name, int x, int y) {
    TWindow* w = FindInTop(name);
    if (!w) return;
    // FixSize gets pointers and may change what they point to; width and height are copies, so
    // only the position is applied and the window keeps its size.
    int width = static_cast<int>(w->GetWindowWidth()), height = static_cast<int>(w->GetWindowHeight());
    w->FixSize(&x, &width, &TWindow::GetWindowWidth, false, false, false);
    w->FixSize(&y, &height, &TWindow::GetWindowHeight, false, false, false);
    w->SetWindowPos(x, y);
}

int TWindowScript::SetCommand(lua_State* L) {
    TButton* button = TWindow::GetCast<TButton>(FindInTop(LPCD::Get(LPCD::TypeWrapper<str>(), L, 1)));
    if (!button) return 0;
    lua_pushvalue(L, 2);
    button->SetCommand(new TButton::LuaAction(new TLuaFunction(L)));
    return 0;
}

void TWindowScript::SetWindowName(str name) {
    if (TWindow* current = GetCurrentWindow()) current->SetName(name);
}

void TWindowScript::FillRect(TLuaTable* rectTable, TLuaTable* colorTable) {
    double r[4], c[4];
    ReadFour(rectTable, r);
    ReadFour(colorTable, c);
    // Converting a negative, too large or NaN double to unsigned is undefined, so -5 and NaN
    // become 0 and large values stop at 4294967295.
    auto toUnsigned = [](double v) { return std::isnan(v) ? 0u : static_cast<unsigned>(std::clamp(v, 0.0, 4294967295.0)); };
    TURect rect(toUnsigned(r[0]), toUnsigned(r[1]), toUnsigned(r[2]), toUnsigned(r[3]));
    TColor colour(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3]));
    TWindowManager* wm = Manager();
    if (TScreen* screen = wm ? wm->GetScreen() : nullptr) {
        TRect s;
        screen->GetWindowRect(&s);
        // Edges are clamped to the screen: with a screen from 0 to 800, a right edge of 5000
        // becomes 800. Comparing as int64_t keeps large unsigned values from turning negative.
        auto clampTo = [](unsigned v, int lo, int hi) {
            return static_cast<unsigned>(std::clamp<int64_t>(v, std::max(lo, 0), std::max(hi, 0)));
        };
        rect = TURect(clampTo(rect.left, s.left, s.right), clampTo(rect.top, s.top, s.bottom),
                      clampTo(rect.right, s.left, s.right), clampTo(rect.bottom, s.top, s.bottom));
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->PushClippingRectangle(rect);
    renderer->FillRect(rect, colour);
    renderer->PopClippingRectangle();
}

unsigned int TWindowScript::GetTimer() { return TPlatform::Timer(); }

void TWindowScript::SelectLayer(int layer) {
    if (TLayeredWindow* w = TWindow::GetCast<TLayeredWindow>(GetCurrentWindow())) w->SetCurrentLayer(layer);
}

bool TWindowScript::EnableWindow(str name, bool enable) {
    TWindow* found = nullptr;
    // The topmost layer with a match wins. Searching a lower layer also enters the layers above
    // it, but those have already been searched without a hit.
    ForEachLayer([&](TModalWindow* m) {
        found = m->GetChildWindow(name, -1);
        return !found;
    });
    if (!found) return false;
    uint32_t flags = found->GetFlags();
    found->SetFlags(enable ? flags | TWindow::kWindowEnabled : flags & ~uint32_t(TWindow::kWindowEnabled));
    if (!enable)
        if (TButton* button = TWindow::GetCast<TButton>(found)) button->OnMouseLeave();
    UpdateWindow();
    return true;
}

bool TWindowScript::GetButtonToggleState(str name) {
    bool on = false;
    // Unlike EnableWindow, this goes on downwards when the name belongs to something other than a
    // button; if no button is found the answer is false.
    ForEachLayer([&](TModalWindow* m) {
        TButton* button = TWindow::GetCast<TButton>(m->GetChildWindow(name, -1));
        if (button) on = button->IsOn();
        return !button;
    });
    return on;
}

void TWindowScript::SetButtonToggleState(str name, bool on) {
    // The walk does not stop at a hit, so one button of that name is set in each layer that has
    // it. FindInLayer is needed here: GetChildWindow on a lower layer would enter the layer above
    // and could find its button again.
    ForEachLayer([&](TModalWindow* m) {
        if (TButton* button = TWindow::GetCast<TButton>(FindInLayer(m, name))) button->SetOn(on);
        return true;
    });
}

void TWindowScript::SetFocus(str name) {
    TWindowManager* wm = Manager();
    TWindow* current = GetCurrentWindow();
    if (!wm) return;
    TWindow* w = current ? current->GetChildWindow(name, -1) : nullptr;
    TWindow* previous = wm->GetFocus();
    // A name that is not found clears the focus. The manager's focus changes before OnSetFocus is
    // called, so the window already holds it there; previous may be null.
    wm->SetFocus(w);
    if (w) w->OnSetFocus(previous);
}

bool TWindowScript::StringToClipboard(str text) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->StringToClipboard(text);
}

void TWindowScript::UpdateWindow() {
    if (TWindowManager* wm = Manager()) wm->InvalidateScreen();
}

str TWindowScript::PushModal(str name) {
    TWindowManager* wm = Manager();
    if (!wm) return str();
    auto* modal = new TModalWindow();
    modal->SetName(name);
    wm->PushModal(modal);
    // The id string lets the script name exactly this layer in DoPopModal, even if another has the
    // same name.
    return modal->GetIdString();
}

void TWindowScript::ClearModalChildren() {
    TModalWindow* top = Top();
    if (!top) return;
    // A child of the old screen that holds the focus goes with it: the focus comes back to
    // the modal window, where the new screen's default focus takes it over.
    TWindowManager* wm = Manager();
    if (wm && wm->GetFocus() && wm->GetFocus() != top && top->Contains(wm->GetFocus())) wm->SetFocus(top);
    // The layer itself stays on the modal stack and is emptied for reuse: its tasks and children
    // go, and its size and position return to 0.
    top->DestroyTasks();
    top->DestroyAllChildren();
    top->SetWindowSize(0, 0);
    top->SetWindowPos(0, 0);
    // Windows being made inside the old children are gone with them.
    NewModalWindow(top);
}

int TWindowScript::GetWindowDepth() {
    int depth = 0;
    // The count runs up the parents, and each modal window is a child of the layer beneath: two
    // dialogs over the screen give 3.
    for (TWindow* w = Top(); w; w = w->GetParent()) ++depth;
    return depth;
}

void TWindowScript::DoPopModal(str name) {
    if (TWindowManager* wm = Manager()) wm->PopModal(name);
}

int TWindowScript::CreateCustomWindow(lua_State* L) {
    lua_settop(L, 1);
    TLuaTable table(L);
    TWindowStyle style(&table);
    str typeName = style.GetString("typename", "");
    // An unknown name is entered with class id 0, which marks a type that cannot be made; a later
    // AddWindowType overwrites it.
    auto it = mTypes.try_emplace(typeName, 0).first;
    TWindow* parent = GetCurrentWindow();
    TWindow* window = it->second && parent ? TWindow::CreateFromId(it->second) : nullptr;
    bool made = false;
    if (!window) {
        WriteDbg("GenericCreate: no window of type '%s' can be made here", typeName.c_str());
    } else if (!parent->AdoptChild(window, true)) {
        // Refused: the window is nobody's, so it goes now.
        if (TWindowManager* wm = Manager()) wm->SafeDestroyWindow(window);
        else delete window;
    } else {
        // The window is adopted before Init, so it already has its parent there, and pushed
        // afterwards, so that what the script creates next goes inside it. The globals give the
        // script the resulting size: edges at 100 and 300 make gDialogWidth 200.
        window->Init(style);
        PushWindow(window);
        SetGlobalNumber("gDialogWidth", window->GetRect().right - window->GetRect().left);
        SetGlobalNumber("gDialogHeight", window->GetRect().bottom - window->GetRect().top);
        made = true;
    }
    lua_pushboolean(L, made);
    return 1;
}

TMessage* TWindowScript::CreateCloseMessage() {
    TWindow* current = GetCurrentWindow();
    // The message carries the id string of the window that is current now; a later change of the
    // window stack does not alter it.
    return new TMessage(TMessage::kCloseWindow, current ? current->GetIdString() : str());
}

int TWindowScript::PostWindowMessage(lua_State* L) { return Post(L, false); }
int TWindowScript::PostWindowMessageToParent(lua_State* L) { return Post(L, true); }

int TWindowScript::Post(lua_State* L, bool toParent) {
    // The message is the last argument; those before it are ignored.
    int top = lua_gettop(L);
    if (top == 0 || !IsMessageValue(L, top)) {
        WriteDbg("PostMessage: the argument is not a message; nothing is posted");
        return 0;
    }
    TWindowManager* wm = Manager();
    TModalWindow* modal = Top();
    if (!wm || (toParent && !modal)) return 0;
    // The wrapper is built from a copy of the value on top of the stack and belongs to the manager
    // once posted. On delivery PushMessage unwraps it, so the script gets back the value it
    // posted.
    lua_pushvalue(L, top);
    auto* wrapper = new TLuaMessageWrapper(L);
    if (toParent) wrapper->mTarget = modal->GetParent();
    wm->PostWindowMessage(wrapper);
    return 0;
}

str TWindowScript::LookupString(str label, str s1, str s2, str s3, str s4, str s5) {
    // A leading # marks literal text: #OK returns OK without a lookup.
    if (label[0] == '#') return label.substr(1);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform && platform->GetStringTable() ? platform->GetStringTable() : TStringTable::GetInstance();
    return table->GetString(label, s1, s2, s3, s4, s5);
}

void TWindowScript::DestroyWindow(str name) {
    TWindow* current = GetCurrentWindow();
    TWindow* w = current ? current->GetChildWindow(name, -1) : nullptr;
    if (!w || !w->GetParent()) return;
    // Windows the script is making, and whole layers, go only through their own calls.
    bool inUse = std::any_of(mWindows.begin(), mWindows.end(), [w](TWindow* e) { return w->Contains(e); });
    TWindowManager* wm = Manager();
    if (wm)
        for (TModalWindow* m : wm->GetModalStack())
            if (w->Contains(m)) inUse = true;
    if (inUse) {
        WriteDbg("DestroyWindow: '%s' holds the current window or a modal layer; not destroyed", name.c_str());
        return;
    }
    // Taken out of its parent first, so the tree no longer holds it while it waits for deletion.
    // The manager defers that because the window's own code may still be running.
    w->GetParent()->OrphanChild(w);
    if (wm) wm->SafeDestroyWindow(w);
    else delete w;
}

void TWindowScript::FitToChildren() {
    if (TWindow* current = GetCurrentWindow()) current->FitToChildren();
}

void TWindowScript::SetBitmap(str name, str texture, float scale) {
    if (TImage* image = TWindow::GetCast<TImage>(FindInTop(name))) image->SetTexture(TTexture::Get(texture, 0), scale);
}

bool TWindowScript::ImageLoaded(str name) {
    // False means either no image window of that name or an image without a texture.
    TImage* image = TWindow::GetCast<TImage>(FindInTop(name));
    return image && image->GetTexture();
}
