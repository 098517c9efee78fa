#pragma once
// QvButton: a three-state image button (normal, mouse over, pressed) with a caption, a
// rollover sound and a click sound. Drawn and fed with mouse events by its owner (the
// scene's hint button), not by the window manager. A missing picture or sound only writes
// a debug line.

#include <functional>
#include <memory>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/render/drawspec.h"

class TSprite;
class TSound;
class TTextGraphic;

class QvButton {
public:
    enum EState { kNone, kNormal, kPressed, kHover };
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";
    static constexpr const char* kRolloverSound = "HiddenObject/Audio/Sfx/buttonrollover.ogg";
    static constexpr const char* kClickSound = "HiddenObject/Audio/Sfx/buttonclick.ogg";

    QvButton();
    ~QvButton();
    QvButton(const QvButton&) = delete;
    QvButton& operator=(const QvButton&) = delete;

    // The three pictures, the centre of the button and the caption's string-table label.
    void Init(str normalImage, str pressedImage, str hoverImage, TVec2 position, str captionLabel);
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    // True when the press landed on the button (also while hidden).
    bool OnMouseDown(const TPoint& point);
    // True when this release completes a click (plays the click sound).
    bool OnMouseUp(const TPoint& point);
    void OnMouseMove(const TPoint& point);
    // Inside the owner's 2D pass: the current state's picture and the caption.
    void Draw();

    EState GetState() const { return mState; }
    // The box the button draws in, in any of its states (screen pixels).
    TRect GetArea() const;

    // Seam for tests: replaces the sprite's alpha hit test.
    using THitTest = std::function<bool(EState, const TPoint&)>;
    void SetHitTest(THitTest test) { mHitTest = std::move(test); }

private:
    bool Hit(EState state, const TPoint& point);
    std::shared_ptr<TSprite> SpriteOf(EState state) const;
    static void PlaySound(const std::shared_ptr<TSound>& sound);

    std::shared_ptr<TSprite> mNormal, mPressed, mHover;
    EState mState = kNone;
    TDrawSpec mSpec;
    bool mVisible = true;
    TTextGraphic* mCaption = nullptr;
    std::shared_ptr<TSound> mRolloverSound, mClickSound;
    THitTest mHitTest;
};
