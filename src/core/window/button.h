#pragma once
// TButton: the engine's button. Each mouse state shows one layer (normally one picture
// per layer), some state changes play a sound, and a press sends a button-press message,
// optionally closes its dialog and runs a command. Push buttons show layers 0, 1, 2 for
// up, down and over; toggle and radio buttons show 0/1 (up), 1/0 (down) and 2/3 (over)
// when off/on. Switching a radio button on switches off the other buttons of its group.
// While its state is not up the button listens to every mouse event, so it sees the
// mouse leave.

#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/window/layeredwindow.h"

class TLuaFunction;
class TSound;
class TTexture;

class TButton : public TLayeredWindow {
    KX_WINDOW_CLASS(TButton, TLayeredWindow)

public:
    enum EKind { kPush = 0, kToggle = 1, kRadio = 2 };
    // kPressed is only passed to StateUpdate, as the new state of a press.
    enum EMouseState { kUp = 0, kDown = 1, kOver = 2, kPressed = 3 };

    // A button's command.
    class Action {
    public:
        virtual ~Action() = default;
        // true: the command closed the dialog.
        virtual bool DoAction(TButton* button) = 0;
    };
    // A command written in Lua: the script receives it with a kind-8 message.
    class LuaAction : public Action {
    public:
        explicit LuaAction(TLuaFunction* function) : mFunction(function) {}
        ~LuaAction() override;
        bool DoAction(TButton* button) override;
        TLuaFunction* GetFunction() const { return mFunction; }

    private:
        TLuaFunction* mFunction;
    };

    TButton();
    ~TButton() override;

    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // Sends the press: true when the button is still on the top layer afterwards.
    virtual bool Press();
    virtual void StateUpdate(EMouseState newState, EMouseState oldState);
    virtual void SetState(EMouseState state);

    void SetOn(bool on);
    bool IsOn() const { return mOn; }
    EKind GetKind() const { return mKind; }
    void SetKind(EKind kind) { mKind = kind; }
    EMouseState GetState() const { return mState; }
    void SetCommand(Action* command);
    Action* GetCommand() const { return mCommand.get(); }
    void SetSound(EMouseState state, str soundName);
    // The click mask: points over pixels whose red, green and blue are all below 20 miss.
    void SetClickMask(std::shared_ptr<TTexture> texture);
    void SetClickMask(const TColor32* pixels, int width, int height, unsigned pitch);
    void SetLabel(str label);
    str GetLabel();
    // Posts the close and press messages and runs the command; true when the command took
    // the button out of the window tree.
    bool DoCommand();
    // The hit test: false, after OnMouseLeave, when the point is outside the button.
    bool ReleaseCapture(const TPoint& point);

    bool IsDefault() const { return mDefault; }
    bool IsCancel() const { return mCancel; }
    bool IsClose() const { return mClose; }
    bool SendsToParent() const { return mSendToParent; }
    void SetFlagsFromStyle(bool sendToParent, bool close, bool isDefault, bool cancel) {
        mSendToParent = sendToParent;
        mClose = close;
        mDefault = isDefault;
        mCancel = cancel;
    }

private:
    void PlaySound(EMouseState state);
    // The "graphics" pictures, one layer each.
    void LoadGraphics(TWindowStyle& style, int type, float scale);

    EKind mKind = kPush;
    EMouseState mState = kUp;
    bool mSendToParent = false;
    bool mOn = false;
    bool mClose = false, mDefault = false, mCancel = false;
    std::unique_ptr<Action> mCommand;
    std::shared_ptr<TSound> mSounds[3];
    std::vector<TColor32> mMask;
    int mMaskWidth = 0, mMaskHeight = 0;
};

TWindow* TButtonDynamicCreate();
