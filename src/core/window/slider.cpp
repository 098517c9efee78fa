/*
 * Draws a rail of up to three pictures and moves a TImage child along it as the thumb, for a value
 * from 0 to 1. A press on the thumb starts a drag, which sets the value from the pointer; a press
 * beside it sends a page message. Results go to the parent as messages carrying the slider's name.
 * The slider listens to mouse events while the pointer is inside or a drag is on, and stops when
 * the pointer is outside with no drag. Sizing, placing and hit tests all depend on the thumb's
 * current rectangle.
 */
#include "core/window/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/foundation/message.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/luahelpers.h"
#include "core/window/image.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

namespace {
bool Inside(const TRect& r, const TPoint& p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

// A picture by name; none for an empty name.
std::shared_ptr<TTexture> Picture(const str& name) { return name.empty() ? nullptr : TTexture::Get(name, 0); }

int HeightOf(const std::shared_ptr<TTexture>& t) { return t ? static_cast<int>(t->GetHeight()) : 0; }

TWindowManager* Manager() { return TWindowManager::GetInstance(); }
}  // namespace

TWindow* TSliderDynamicCreate() { return new TSlider(); }
TClassId TSlider::ClassId() { return KX_CLASS_ID_OF(TSliderDynamicCreate); }

TSlider::TSlider() : mThumb(new TImage(true)) {}

TSlider::~TSlider() {
    // An adopted thumb goes with the other children.
    if (!mThumb->GetParent()) delete mThumb;
}

void TSlider::Init(TWindowStyle& style) {
    TWindow::Init(style);
    // A second Init repeats only the base window's part and leaves the value and pictures alone.
    if (mInitialised) return;
    mInitialised = true;
    int w = LuaNumberTo<int>(style.GetNumber("w", 0));
    int h = LuaNumberTo<int>(style.GetNumber("h", 0));
    // The default -1 marks a missing key; then the longer side decides, and a square slider is
    // vertical.
    if (style.GetNumber("hslider", -1) >= 0) mHorizontal = style.GetBool("hslider", false);
    else mHorizontal = w > h;
    str railTop = style.GetString("railtop", "");
    str railMid = style.GetString("railmid", "");
    str railBottom = style.GetString("railbot", "");
    str thumb = style.GetString("sliderimage", "");
    str thumbRoll = style.GetString("sliderrollimage", "");
    mName = style.GetString("name", "");
    mScale = static_cast<float>(style.GetNumber("scale", 1));
    mOffset = style.GetInt("yoffset", 0);
    mThumbTexture = Picture(thumb);
    mThumbRollTexture = Picture(thumbRoll);
    SetRailTexture(Picture(railTop), Picture(railMid), Picture(railBottom));
    SetSliderTexture(mThumbTexture, mThumbRollTexture);
    // Needs the thumb's picture in place, since the travel depends on the thumb's size.
    UpdateSliderPos();
    if (!mThumb->GetParent()) {
        AdoptChild(mThumb, true);
        SetSliderSize();
    }
}

void TSlider::SetRailTexture(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> mid,
                             std::shared_ptr<TTexture> bottom) {
    mRailTop = std::move(top);
    mRailMid = std::move(mid);
    mRailBottom = std::move(bottom);
    SetSliderSize();
}

void TSlider::SetSliderTexture(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> rollover) {
    mThumbTexture = std::move(normal);
    mThumbRollTexture = std::move(rollover);
    mThumb->SetTexture(mThumbTexture, mScale);
    if (!mThumb->GetParent()) AdoptChild(mThumb, true);
    SetSliderSize();
}

// With a null picture the thumb keeps its last size, as TImage sizes itself only to a texture, so
// the hit tests still have a rectangle.
void TSlider::ShowThumb(const std::shared_ptr<TTexture>& texture) { mThumb->SetTexture(texture, mScale); }

// The breadth is the widest rail piece or the thumb plus its offset, whichever is more: pieces 20
// wide, a thumb 24 across and an offset of -3 give 27. Rail pictures are turned for a horizontal
// slider, so their width counts either way.
void TSlider::SetSliderSize() {
    mBreadth = 0;
    for (const auto* t : {&mRailTop, &mRailMid, &mRailBottom})
        if (*t) mBreadth = std::max(mBreadth, static_cast<int>((*t)->GetWidth() * mScale));
    const TRect& thumb = mThumb->GetRect();
    int across = (mHorizontal ? thumb.Height() : thumb.Width()) + std::abs(mOffset);
    mBreadth = std::max(mBreadth, across);
    if (mHorizontal) SetWindowSize(GetWindowWidth(), static_cast<unsigned>(mBreadth));
    else SetWindowSize(static_cast<unsigned>(mBreadth), GetWindowHeight());
}

void TSlider::UpdateSliderPos() {
    int free = mHorizontal ? static_cast<int>(GetWindowWidth()) - static_cast<int>(mThumb->GetWindowWidth())
                           : static_cast<int>(GetWindowHeight()) - static_cast<int>(mThumb->GetWindowHeight());
    // A slider 200 long with a thumb of 20 has 180 free, so value 0.25 puts the thumb at 45 and
    // value 1 flush with the end.
    int along = static_cast<int>(static_cast<float>(free) * mValue);
    if (mHorizontal) mThumb->SetWindowPos(along, mOffset);
    else mThumb->SetWindowPos(mOffset, along);
}

void TSlider::SetValue(float value, bool silent) {
    // NaN is caught first because clamp would let it through.
    mValue = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    UpdateSliderPos();
    if (!silent) Send(TMessage::kSliderValChanged);
}

void TSlider::Send(int kind) {
    if (mParent) mParent->SendWindowMessage(new TMessage(kind, mName));
}

TRect TSlider::ThumbRect() const { return mThumb->GetRect(); }

// --- Mouse --------------------------------------------------------------------------------

bool TSlider::OnMouseDown(const TPoint& point) {
    TRect thumb = ThumbRect();
    if (Inside(thumb, point)) {
        mDragging = 1;
        if (TWindowManager* wm = Manager()) wm->AddMouseListener(this);
        return true;
    }
    // With the thumb from 45 to 65, a press at 70 pages down and one at 10 pages up; the value
    // itself does not change here. A press level with the thumb but beside it counts as down.
    bool after = mHorizontal ? point.x >= thumb.left : point.y >= thumb.top;
    Send(after ? TMessage::kSliderPageDown : TMessage::kSliderPageUp);
    return true;
}

bool TSlider::OnMouseMove(const TPoint& point) {
    TWindowManager* wm = Manager();
    if (Inside(ThumbRect(), point)) ShowThumb(mThumbRollTexture);
    else if (!mDragging) ShowThumb(mThumbTexture);
    TRect r;
    GetClientRect(&r);
    if (Inside(r, point)) {
        if (wm) wm->AddMouseListener(this);
    } else if (!mDragging) {
        if (wm) wm->RemoveMouseListener(this);
        ShowThumb(mThumbTexture);
    } else if (wm) {
        wm->AddMouseListener(this);
    }
    if (!mDragging) return false;
    // Measured over the whole slider; a slider of no length has nothing to drag along.
    int length = mHorizontal ? r.right - r.left : r.bottom - r.top;
    if (length <= 0) return true;
    float offset = mHorizontal ? static_cast<float>(point.x - r.left) : static_cast<float>(point.y - r.top);
    // On a slider of 200, a pointer at 50 gives 0.25; a thumb of 20 then starts at 45, so it stays
    // under the pointer. SetValue clamps a pointer past either end.
    SetValue(offset / static_cast<float>(length), false);
    return true;
}

bool TSlider::OnMouseUp(const TPoint& point) {
    if (!mDragging) return false;
    mDragging = 0;
    ShowThumb(Inside(ThumbRect(), point) ? mThumbRollTexture : mThumbTexture);
    TRect r;
    GetClientRect(&r);
    if (!Inside(r, point)) {
        if (TWindowManager* wm = Manager()) wm->RemoveMouseListener(this);
        ShowThumb(mThumbTexture);
    }
    Send(TMessage::kSliderMouseUp);
    return true;
}

bool TSlider::OnMouseLeave() {
    // A drag goes on outside the slider, so its listener and picture stay until OnMouseUp.
    if (mDragging) return true;
    ShowThumb(mThumbTexture);
    if (TWindowManager* wm = Manager()) wm->RemoveMouseListener(this);
    return true;
}

// --- Drawing --------------------------------------------------------------------------------

void MakeQuad2d(TTransformedLitVert* out, const TVec2& pos, const TVec2& size, const TVec2& extra, const TVec2& uvScale,
                bool rotate90, float alpha) {
    static const float kOffsets[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    const float w = size.x + extra.x, h = size.y + extra.y;
    // For rotate90 the axes are swapped: a picture of 20 by 50 covers 50 by 20, with its top edge
    // at the left. The swap reverses the winding of the triangles, so Draw has to keep culling
    // off.
    const float a = rotate90 ? 0.0f : 1.0f, b = rotate90 ? 1.0f : 0.0f;
    const float c = b, d = a;
    TColor32 diffuse(255, 255, 255, static_cast<unsigned char>(std::clamp(255.0f * alpha, 0.0f, 255.0f)));
    for (int k = 0; k < 6; ++k) {
        const float ox = kOffsets[k][0], oy = kOffsets[k][1];
        TTransformedLitVert& v = out[k];
        v.pos = TVec3(ox * w * a + oy * h * b + pos.x, oy * h * d + ox * w * c + pos.y, 0.1f);
        v.rhw = 0.5f;
        v.diffuse = diffuse;
        v.specular = TColor32(0, 0, 0, 255);
        // The picture may fill only part of its texture: 100 pixels inside 128 give a scale of
        // 1.28, so u ends at about 0.78.
        v.uv = TVec2(ox / uvScale.x, oy / uvScale.y);
    }
}

int TSlider::BuildTexture(const std::shared_ptr<TTexture>& texture, int position, TTransformedLitVert* vertices,
                          bool stretch) {
    if (!texture) return 0;
    const float width = static_cast<float>(texture->GetWidth()), height = static_cast<float>(texture->GetHeight());
    TVec2 size(width, height);
    TPoint inner = texture->GetInternalSize();
    TVec2 uvScale(1, 1);
    if (width > 0 && static_cast<float>(inner.x) != width) uvScale.x = static_cast<float>(inner.x) / width;
    if (height > 0 && static_cast<float>(inner.y) != height) uvScale.y = static_cast<float>(inner.y) / height;
    int length;
    TVec2 origin;
    if (mHorizontal) {
        // The piece is centred across the slider on a whole pixel: breadth 27 and width 20 leave
        // 3.5, cut to 3.
        origin = TVec2(static_cast<float>(position), std::trunc((static_cast<float>(GetWindowHeight()) - width) / 2));
        length = static_cast<int>(GetWindowWidth());
    } else {
        origin = TVec2(std::trunc((static_cast<float>(GetWindowWidth()) - width) / 2), static_cast<float>(position));
        length = static_cast<int>(GetWindowHeight());
    }
    // The middle piece fills what the end pieces leave: 200 less 10 and 12 is 178; a missing end
    // counts as 0.
    if (stretch) size.y = static_cast<float>(length - HeightOf(mRailTop) - HeightOf(mRailBottom));
    MakeQuad2d(vertices, origin, size, TVec2(0, 0), uvScale, mHorizontal, mAlpha);
    return static_cast<int>(size.y);
}

void TSlider::Draw() {
    TBegin2d block;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetBlendMode(TRenderer::kBlendNormal);
    renderer->SetCullMode(TRenderer::kCullNone);
    TTransformedLitVert vertices[6];
    int along = 0;
    for (const auto* piece : {&mRailTop, &mRailMid, &mRailBottom}) {
        // Each piece starts where the last one ended: at 0, 10 and 188 for ends of 10 and 12 on a
        // slider of 200. A missing piece adds 0.
        along += BuildTexture(*piece, along, vertices, piece == &mRailMid);
        if (!*piece) continue;  // a missing piece draws nothing
        renderer->SetTexture(*piece);
        TVertexSet set(vertices, 6);
        renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    }
}
