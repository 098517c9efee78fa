/*
 * Implements a clickable window drawn as one of up to four picture layers. Mouse events move it
 * between states, and a state change selects a layer and may play a sound. Letting go over a
 * button that is down runs Press(), which performs the command, posts a button message and then
 * updates the on value of toggles and radio buttons. The button registers as mouse listener when
 * the mouse takes it out of the up state, and OnMouseLeave() removes it again. A command may take
 * the button out of the window tree, and DoCommand() reports this so that the press ends early.
 */
#include "core/window/button.h"

#include "core/foundation/message.h"
#include "core/render/drawspec.h"
#include "core/render/texture.h"
#include "core/script/luafunction.h"
#include "core/script/luatable.h"
#include "core/sound/sound.h"
#include "core/window/image.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"

namespace {
// Switches off the other buttons of a radio button's group: the first pass finds the
// window that starts the button's group, the second switches off the buttons from there
// to the next group start.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : button(button) {}
    // The last group start up to and including the button wins. With children A (start), B, C
    // (start) and D, and D as the button, pass 0 ends with C. Pass 1 then skips A and B, switches
    // off C and leaves D alone.
    bool Process(TWindow* child) override {
        bool starts = child->GetFlags() & TWindow::kWindowGroupStart;
        if (pass == 0) {
            if (starts) groupStart = child;
            return child != button;
        }
        if (!found) {
            if (child != groupStart) return true;
            found = true;
        } else if (starts) {
            return false;  // the next group
        }
        if (child != button)
            if (TButton* other = TWindow::GetCast<TButton>(child)) other->SetOn(false);
        return true;
    }
    int pass = 0;
    bool found = false;
    TWindow* groupStart = nullptr;
    TButton* button;
};

// The global GetButtonName of a Lua command: returns the name it was made with.
int ReturnButtonName(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
}

TWindowManager* Manager() { return TWindowManager::GetInstance(); }
}  // namespace

TWindow* TButtonDynamicCreate() { return new TButton(); }
TClassId TButton::ClassId() { return KX_CLASS_ID_OF(TButtonDynamicCreate); }

TButton::TButton() : TLayeredWindow(4) {}

TButton::~TButton() {
    // Outside the up state the window manager may still hold this button as a listener, and the
    // pointer must not outlive the object.
    if (mState != kUp)
        if (TWindowManager* wm = Manager()) wm->RemoveMouseListener(this);
}

TButton::LuaAction::~LuaAction() { delete mFunction; }

bool TButton::LuaAction::DoAction(TButton* button) {
    TWindowManager* wm = Manager();
    if (!wm) return false;
    str name = button->GetName();
    if (TWindowScript* script = wm->GetScript()) {
        // The name is handed over as a value, never pasted into Lua text.
        lua_State* L = script->GetLuaState();
        // Set anew before each command, so that the script can ask which button it runs for. The
        // raw set bypasses any metatable of the globals.
        lua_pushliteral(L, "GetButtonName");
        lua_pushlstring(L, name.c_str(), name.length());
        lua_pushcclosure(L, ReturnButtonName, 1);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    return wm->OnScriptMessage(new TMessage(TMessage::kCommandOnly, str("LuaAction:") + name), mFunction);
}

// --- Set-up -------------------------------------------------------------------------------

void TButton::Init(TWindowStyle& style) {
    TWindow::Init(style);
    str sound = style.GetString("sound", "");
    str rollover = style.GetString("rolloversound", "");
    str mask = style.GetString("mask", "");
    int type = style.GetInt("type", 0);
    float scale = static_cast<float>(style.GetNumber("scale", 1));
    bool sendToParent = style.GetBool("sendToParent", false);
    bool beginGroup = style.GetBool("beginGroup", false);
    bool close = style.GetBool("close", false);
    bool isDefault = style.GetBool("default", false);
    bool cancel = style.GetBool("cancel", false);
    bool on = style.GetBool("on", false);
    // The kind has to be known before SetOn(), which treats radio buttons differently.
    mKind = static_cast<EKind>(type & 0xF);
    if (on) SetOn(true);
    if (beginGroup) mFlags |= kWindowGroupStart;
    SetFlagsFromStyle(sendToParent, close, isDefault, cancel);
    if (!sound.empty()) SetSound(kDown, sound);
    if (!rollover.empty()) SetSound(kOver, rollover);
    if (!mask.empty()) SetClickMask(TTexture::Get(mask, 0));
    LoadGraphics(style, type, scale);
    if (TLuaFunction* command = style.GetFunction("command")) SetCommand(new LuaAction(command));
    SetCurrentLayer(-1);
}

bool TButton::OnNewParent() {
    SetState(kUp);
    return true;
}

void TButton::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetState(kUp);
}

// Takes ownership and drops the previous command. With null the button has no action and a press
// just posts its message.
void TButton::SetCommand(Action* command) { mCommand.reset(command); }

void TButton::SetClickMask(const TColor32* pixels, int width, int height, unsigned pitch) {
    mMask.clear();
    mMaskWidth = mMaskHeight = 0;
    // Without pixels the mask stays empty, and the whole rectangle then takes clicks.
    if (!pixels || width < 1 || height < 1) return;
    mMask.reserve(static_cast<size_t>(width) * height);
    // The pitch counts pixels, not bytes, and may exceed the width: with width 30 and pitch 32,
    // row 2 starts at pixel 64. The rows are stored without the gap, so ReleaseCapture() finds a
    // pixel from the mask's width alone.
    for (int y = 0; y < height; ++y) mMask.insert(mMask.end(), pixels + size_t(y) * pitch, pixels + size_t(y) * pitch + width);
    mMaskWidth = width;
    mMaskHeight = height;
}

void TButton::SetLabel(str label) {
    if (TText* text = GetCast<TText>(GetChildWindow("label", -1))) text->SetText(label);
}

str TButton::GetLabel() {
    TText* text = GetCast<TText>(GetChildWindow("label", -1));
    return text ? text->GetText() : str();
}

// --- States ---------------------------------------------------------------------------------

void TButton::SetState(EMouseState state) {
    EMouseState old = mState;
    mState = state;
    StateUpdate(state, old);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState) {
    // The sound for kDown is left to Press(), so it is heard when the click counts.
    // SetState(mState) is no change of state and therefore reselects the layer silently.
    if (newState != oldState && newState != kDown && oldState != kPressed && newState < kPressed &&
        (mFlags & kWindowEnabled))
        PlaySound(newState);
    if (mKind == kPush) {
        if (newState == kUp) SetCurrentLayer(0);
        else if (newState == kDown) SetCurrentLayer(1);
        else if (newState == kOver) SetCurrentLayer(2);
    } else if (mKind == kToggle || mKind == kRadio) {
        // The layers are 0 for off, 1 for on, 2 for off under the mouse and 3 for on under the
        // mouse. Holding the button down previews the layer of the opposite value.
        if (newState == kUp) SetCurrentLayer(mOn ? 1 : 0);
        else if (newState == kDown) SetCurrentLayer(mOn ? 0 : 1);
        else if (newState == kOver) SetCurrentLayer(mOn ? 3 : 2);
    }
}

void TButton::SetOn(bool on) {
    if (mKind == kRadio && on && mParent) {
        TRadioButtonSpider spider(this);
        mParent->ForEachChild(&spider, true);
        spider.pass = 1;
        if (spider.groupStart) mParent->ForEachChild(&spider, true);
    }
    mOn = on;
    SetState(mState);
    Invalidate();
}

// --- Mouse ------------------------------------------------------------------------------------

bool TButton::ReleaseCapture(const TPoint& point) {
    // Tests whether the point, relative to the button's corner, hits the button, and puts the
    // button back to up on a miss. The right and bottom edges count as outside.
    bool inside = point.x >= 0 && point.y >= 0 && point.x < static_cast<int>(GetWindowWidth()) &&
                  point.y < static_cast<int>(GetWindowHeight());
    if (inside && mMaskWidth >= 1 && mMaskHeight >= 1) {
        // The mask may have another size than the button: scale the offset to it.
        int64_t column = int64_t(point.x) * mMaskWidth / GetWindowWidth();
        int64_t row = int64_t(point.y) * mMaskHeight / GetWindowHeight();
        if (column >= mMaskWidth || row >= mMaskHeight) {
            inside = false;
        } else {
            TColor32 pixel = mMask[size_t(row) * mMaskWidth + size_t(column)];
            // Near-black mask pixels are not part of the button: red, green and blue of 19 each
            // miss, while a red of 20 alone hits.
            inside = !(pixel.Red() < 20 && pixel.Green() < 20 && pixel.Blue() < 20);
        }
    }
    if (!inside) OnMouseLeave();
    return inside;
}

bool TButton::OnMouseDown(const TPoint& point) {
    if (mState == kUp)
        if (TWindowManager* wm = Manager()) wm->AddMouseListener(this);
    // The listener is added before this point, so that a press on a masked-out spot finds it there
    // to remove when ReleaseCapture() goes back to up.
    SetState(kDown);
    ReleaseCapture(point);
    return true;
}

bool TButton::OnMouseMove(const TPoint& point) {
    if (!ReleaseCapture(point)) return false;
    // A button held down stays down while the mouse is inside. Once the mouse has left, the button
    // is up, so coming back gives kOver and letting go then presses nothing.
    if (mState != kUp) return true;
    SetState(kOver);
    if (TWindowManager* wm = Manager()) wm->AddMouseListener(this);
    return true;
}

bool TButton::OnMouseLeave() {
    if (mState != kUp)
        if (TWindowManager* wm = Manager()) wm->RemoveMouseListener(this);
    SetState(kUp);
    return true;
}

bool TButton::OnMouseUp(const TPoint& point) {
    if (mState == kUp || !ReleaseCapture(point)) return true;
    if (mState == kDown && !Press()) return true;
    if (IsEnabled()) SetState(kOver);
    else OnMouseLeave();
    return true;
}

// --- Pressing -----------------------------------------------------------------------------------

bool TButton::Press() {
    StateUpdate(kPressed, kDown);
    if (mSounds[kDown] && IsEnabled()) PlaySound(kDown);
    // The command runs before mOn changes, so it still sees the old value. A result of true means
    // that the command took the button out of the tree, and its on value is then left as it is.
    if (!DoCommand()) {
        if (mKind == kRadio) {
            SetOn(true);
        } else if (mKind == kToggle) {
            mOn = !mOn;
            SetState(mState);
            Invalidate();
        }
        TWindowManager* wm = Manager();
        // When the button's own modal window is no longer on top, for example because the command
        // opened another, the button goes back to up.
        if (wm && FindParentModal() == wm->GetTopModalWindow()) return true;
    }
    OnMouseLeave();
    return false;
}

bool TButton::DoCommand() {
    TWindowManager* wm = Manager();
    TModalWindow* modal = FindParentModal();
    if (mClose && modal && wm) {
        wm->PostWindowMessage(new TMessage(TMessage::kCloseWindow, modal->GetIdString()));
        if (TWindowScript* script = wm->GetScript()) script->SetGlobalString("gReturnValue", mName);
    }
    TWindow* target = mParent;
    if (mSendToParent) {
        TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
        target = top ? top->GetParent() : nullptr;
    }
    // Target and message are made before the command runs, since it may change the parent or the
    // top modal window. From here each path either posts or deletes the message, exactly once.
    auto* message = new TMessage(TMessage::kButtonPress, mName, target);
    auto post = [wm, message] {
        if (wm) wm->PostWindowMessage(message);
        else delete message;
    };
    if (!mCommand) {
        post();
        return false;
    }
    mCommand->DoAction(this);
    TWindow* screen = wm ? wm->GetScreen() : nullptr;
    bool inTree = false;
    // The walk starts at the button itself, so an action may detach the button but must not have
    // deleted it by now.
    for (TWindow* w = this; w; w = w->GetParent())
        if (w == screen) inTree = true;
    if (inTree) {
        post();
        return false;
    }
    // The command took the button out of the tree.
    if (mSendToParent) post();
    else delete message;
    return true;
}

// --- Sounds -----------------------------------------------------------------------------------

void TButton::SetSound(EMouseState state, str soundName) {
    if (state < kPressed) mSounds[state] = TSound::Get(soundName, true, 0);
}

void TButton::PlaySound(EMouseState state) {
    if (state < kPressed && mSounds[state]) mSounds[state]->Play(false);  // the instance plays on its own
}

// --- Pictures -----------------------------------------------------------------------------------

void TButton::LoadGraphics(TWindowStyle& style, int type, float scale) {
    std::unique_ptr<TLuaTable> graphics(style.GetTable("graphics"));
    if (!graphics) return;
    int count = type == 0 ? 3 : 4;
    unsigned drawFlags = (style.GetBool("hflip", false) ? TDrawSpec::kMirrorHorizontal : 0u) |
                         (style.GetBool("vflip", false) ? TDrawSpec::kMirrorVertical : 0u);
    bool rotate = style.GetBool("rotate", false);
    TImage* last = nullptr;
    for (int i = 0; i < count; ++i) {
        // Lua tables count from 1, layers from 0. With type 0 and two names, the second picture
        // serves layers 1 and 2; an empty first name leaves layer 0 without a picture.
        str name = graphics->GetString(i + 1, "");
        SetCurrentLayer(i);
        if (name.empty()) {
            // A missing picture: the previous one serves this layer as well.
            if (last) AdoptChild(last, true);
            continue;
        }
        auto* image = new TImage(true);
        image->SetTexture(TTexture::Get(name, 0), scale);
        image->SetName(str::getFormatted("image%d", i));
        image->SetDrawFlags(drawFlags);
        image->SetRotate(rotate);
        AdoptChild(image, true);
        last = image;
    }
    FitToChildren();
}

void TButton::SetClickMask(std::shared_ptr<TTexture> texture) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // A texture that is null or cannot be locked leaves the former mask in place. The pixels are
    // copied, so the texture can be unlocked at once.
    if (!texture || !texture->Lock(&pixels, &pitch)) return;
    SetClickMask(pixels, static_cast<int>(texture->GetWidth()), static_cast<int>(texture->GetHeight()), pitch);
    texture->Unlock();
}
