/*
 * Loads a button's pictures, sounds and caption and steps it through its states. The state starts
 * at kNone, in which mouse calls and Draw do nothing, so Init must run first. A press, a move or a
 * release is tested by Hit against the picture of the state it is given, and the result changes
 * mState, which Draw uses to pick the picture. The pictures share the one placement in mSpec,
 * while the caption sits at a fixed place whatever position Init gets.
 */
#include "game/shell/qvbutton.h"

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/text/textgraphic.h"

namespace {

const TColor kCaptionColour(0.51f, 0.65f, 0.72f, 1.0f);
// Where the caption is drawn, the width it is laid out in and the height it is cut to.
const TVec2 kCaptionAt(720, 555);
constexpr int kCaptionWidth = 250;
constexpr unsigned kCaptionHeight = 24;

std::shared_ptr<TSprite> MakeSprite(const str& image) {
    std::shared_ptr<TTexture> texture = TTexture::Get(image, 0);
    if (!texture) WriteDbg("QvButton: no picture %s", image.c_str());
    return TSprite::Create(0, texture);
}

std::shared_ptr<TSound> GetSound(const char* name) {
    std::shared_ptr<TSound> sound = TSound::Get(name, true, 1000);
    if (!sound) WriteDbg("QvButton: no sound %s", name);
    return sound;
}

// Without a platform or a string table the label itself becomes the caption.
str LookUp(const str& label) {
    TStringTable* table = TPlatform::GetInstance() ? TPlatform::GetInstance()->GetStringTable() : nullptr;
    return table ? table->GetString(label, str(), str(), str(), str(), str()) : label;
}

}  // namespace

QvButton::QvButton() : mSpec(TVec2(662, 507), 1.0f, 1.0f, 0) {}

QvButton::~QvButton() {
    if (mCaption) TTextGraphic::Destroy(mCaption);
}

void QvButton::Init(str normalImage, str pressedImage, str hoverImage, TVec2 position, str captionLabel) {
    mNormal = MakeSprite(normalImage);
    mPressed = MakeSprite(pressedImage);
    mHover = MakeSprite(hoverImage);
    mState = kNormal;
    mSpec = TDrawSpec(position, 1.0f, 1.0f, 0);
    // Init may run again: the caption is a raw pointer this class must destroy itself, so the old
    // one goes before it is replaced.
    if (mCaption) TTextGraphic::Destroy(mCaption);
    mCaption = TTextGraphic::Create(LookUp(captionLabel), kCaptionWidth, 50, 0, kFont, 24, kCaptionColour);
    mRolloverSound = GetSound(kRolloverSound);
    mClickSound = GetSound(kClickSound);
}

std::shared_ptr<TSprite> QvButton::SpriteOf(EState state) const {
    switch (state) {
        case kNormal: return mNormal;
        case kPressed: return mPressed;
        case kHover: return mHover;
        default: return nullptr;
    }
}

bool QvButton::Hit(EState state, const TPoint& point) {
    // The replacement test decides alone, even when no picture is loaded.
    if (mHitTest) return mHitTest(state, point);
    std::shared_ptr<TSprite> sprite = SpriteOf(state);
    return sprite && sprite->HitTest(point, mSpec, 1, -1);
}

void QvButton::PlaySound(const std::shared_ptr<TSound>& sound) {
    if (sound) sound->Play(false);
}

bool QvButton::OnMouseDown(const TPoint& point) {
    if (mState == kNone || !Hit(mState, point)) return false;
    mState = kPressed;
    return true;
}

bool QvButton::OnMouseUp(const TPoint& point) {
    if (mState != kPressed || !mVisible) return false;
    if (!Hit(kPressed, point)) return false;
    PlaySound(mClickSound);
    mState = kNormal;
    return true;
}

void QvButton::OnMouseMove(const TPoint& point) {
    if (mState == kNone || !mVisible) return;
    // A pressed button stays pressed while the pointer moves on its picture. Leaving it falls back
    // to kNormal, so a release after that is no click, even if the pointer has returned and made
    // the state kHover.
    if (Hit(mState, point)) {
        if (mState == kNormal) {
            mState = kHover;
            PlaySound(mRolloverSound);
        }
    } else {
        mState = kNormal;
    }
}

void QvButton::Draw() {
    if (mState == kNone || !mVisible) return;
    if (std::shared_ptr<TSprite> sprite = SpriteOf(mState)) sprite->Draw(mSpec, -1);
    if (mCaption) mCaption->Draw(kCaptionAt, kCaptionHeight);
}

TRect QvButton::GetArea() const {
    // The caption's layout box, with a margin for the smoothing of its glyphs.
    constexpr int kMargin = 4;
    // With the values above this is left 716, top 551, right 974 and bottom 583.
    TRect area(static_cast<int>(kCaptionAt.x) - kMargin, static_cast<int>(kCaptionAt.y) - kMargin,
               static_cast<int>(kCaptionAt.x) + kCaptionWidth + kMargin,
               static_cast<int>(kCaptionAt.y) + static_cast<int>(kCaptionHeight) + kMargin);
    for (const auto& sprite : {mNormal, mPressed, mHover}) {
        // A missing picture adds nothing; with none at all the area is the caption's box alone.
        if (!sprite) continue;
        TRect r = sprite->GetRect(mSpec, -1);
        // Filtering reaches a pixel past the picture's edges.
        r = TRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
        if (r.left < r.right && r.top < r.bottom) area.Union(area, r);
    }
    return area;
}
