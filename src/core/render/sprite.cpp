/*
 * Keeps a tree of sprites, composes their draw specs and answers hit tests. A parent owns its
 * children through shared pointers, while the way back is a raw pointer that is cleared whenever a
 * child is taken out. Draw and GetRect walk down the tree, handing each child the spec that
 * Compose made for its parent. HitTest uses GetRect as a cheap filter, then runs Draw into a small
 * target and reads back one pixel. Constructor and destructor keep a shared live count, which also
 * decides when that target is dropped.
 */
#include "core/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"

namespace {

int sSpriteCount = 0;

// Returned by reference so that HitTest can create the texture in place and CountSprites can drop
// it.
std::shared_ptr<TTexture>& PickTarget() {
    static std::shared_ptr<TTexture> target;
    return target;
}

void CountSprites(int change) {
    sSpriteCount += change;
    TPlatform::SetConfig("current_sprite_count", str::getFormatted("%d", sSpriteCount));
    if (sSpriteCount == 0) PickTarget().reset();
}

}  // namespace

int TSprite::GetSpriteCount() { return sSpriteCount; }
std::shared_ptr<TTexture> TSprite::GetPickTarget() { return PickTarget(); }

TSprite::TSprite(int layer) : mLayer(layer) { CountSprites(+1); }

TSprite::~TSprite() {
    // Children may outlive this sprite through other shared pointers, so their raw parent pointers
    // must be cleared here or they would dangle.
    RemoveChildren();
    CountSprites(-1);
}

std::shared_ptr<TSprite> TSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
    std::shared_ptr<TSprite> sprite(new TSprite(layer));
    if (texture) sprite->SetTexture(std::move(texture));
    return sprite;
}

void TSprite::SetTexture(std::shared_ptr<TTexture> texture) { mTexture = std::move(texture); }

void TSprite::ResortSprites() {
    // list::sort is a stable merge sort: equal layers keep their order.
    mChildren.sort([](const std::shared_ptr<TSprite>& a, const std::shared_ptr<TSprite>& b) {
        return a->mLayer < b->mLayer;
    });
}

void TSprite::AddChild(std::shared_ptr<TSprite> child) {
    if (!child) return;
    if (child->mParent) {
        if (child->mParent == this) return;
        // The by-value argument keeps the child alive while the old parent drops its own
        // reference.
        child->mParent->RemoveChild(child);
    }
    mChildren.push_back(child);
    // The new child was appended, so it ends up after, and is drawn over, siblings of the same
    // layer.
    ResortSprites();
    child->mParent = this;
}

bool TSprite::RemoveChild(std::shared_ptr<TSprite> child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return false;
    child->mParent = nullptr;
    mChildren.erase(it);
    return true;
}

void TSprite::RemoveChildren() {
    for (auto& child : mChildren) child->mParent = nullptr;
    mChildren.clear();
}

TDrawSpec TSprite::Compose(const TDrawSpec& parentSpec) const {
    TDrawSpec c = mDrawSpec;
    // Points are row vectors multiplied from the left, so the sprite's own transform applies first
    // and the parent's second.
    c.mMatrix = mDrawSpec.mMatrix * parentSpec.mMatrix;
    c.mAlpha = mDrawSpec.mAlpha * parentSpec.mAlpha;
    // Mirroring toggles: a mirrored child of a mirrored parent comes out unmirrored. The parent's
    // other flags are not inherited.
    c.mFlags = mDrawSpec.mFlags ^ (parentSpec.mFlags & (TDrawSpec::kMirrorHorizontal | TDrawSpec::kMirrorVertical));
    if (mDrawSpec.mBlendMode == -1) c.mBlendMode = parentSpec.mBlendMode;
    return c;
}

void TSprite::Draw(const TDrawSpec& parentSpec, int depth) {
    if (!mVisible) return;
    const TDrawSpec c = Compose(parentSpec);
    auto child = mChildren.begin();
    // Relies on mChildren being sorted: this loop stops at the first layer of 0 or more and the
    // later one goes on from there. A depth of -1 counts down away from 0, so it never stops the
    // descent.
    if (depth != 0)
        for (; child != mChildren.end() && (*child)->mLayer < 0; ++child) (*child)->Draw(c, depth - 1);
    if (mTexture) mTexture->DrawSprite(c);
    if (depth != 0)
        for (; child != mChildren.end(); ++child) (*child)->Draw(c, depth - 1);
}

TRect TSprite::GetRect(const TDrawSpec& parentSpec, int depth) {
    const TDrawSpec c = Compose(parentSpec);
    // Starts inside out (left beyond right), and is returned like that when there is neither a
    // texture nor a child to measure.
    TRect rect(10000000, 10000000, -10000000, -10000000);
    if (mTexture) {
        float w = static_cast<float>(mTexture->GetWidth()), h = static_cast<float>(mTexture->GetHeight());
        if (c.mFlags & TDrawSpec::kUseSourceRect) {
            w = static_cast<float>(c.mSourceRect.right);
            h = static_cast<float>(c.mSourceRect.bottom);
        }
        TVec2 pivot = (mDrawSpec.mFlags & TDrawSpec::kUseCenter) ? -mDrawSpec.mCenter : TVec2(-w / 2, -h / 2);
        const TVec2 corners[4] = {pivot, pivot + TVec2(w, 0), pivot + TVec2(0, h), pivot + TVec2(w, h)};
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            TVec2 p = corners[i] * c.mMatrix;
            minX = i ? std::min(minX, p.x) : p.x;
            minY = i ? std::min(minY, p.y) : p.y;
            maxX = i ? std::max(maxX, p.x) : p.x;
            maxY = i ? std::max(maxY, p.y) : p.y;
        }
        rect = TRect(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX), static_cast<int>(maxY));
    }
    if (depth != 0)
        for (auto& child : mChildren) rect.Union(rect, child->GetRect(c, depth - 1));
    return rect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parentSpec, int threshold, int depth) {
    if (!mTexture || !mVisible) return false;
    TRect rect = GetRect(parentSpec, depth);
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) return false;
    if (threshold < 0) return true;

    std::shared_ptr<TTexture>& target = PickTarget();
    if (!target) target = TTexture::Create(4, 4, true);
    if (!target) return false;
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginRenderTarget(target, TRenderer::kTargetCoverage)) return false;
    // The target is reused between tests, so the pixel read later must be cleared of the previous
    // result.
    renderer->FillRect(TURect(1, 1, 2, 2), TColor(0, 0, 0, 0));
    const bool begun = renderer->Begin2d();
    // The point lands on pixel (1, 1) of the target.
    TDrawSpec shifted = parentSpec;
    // Moves the whole drawing through the translation row of the matrix: for a point at x = 100 it
    // shifts by 99, so that x = 100 falls on 1.
    shifted.mMatrix.m[2][0] -= static_cast<float>(point.x - 1);
    shifted.mMatrix.m[2][1] -= static_cast<float>(point.y - 1);
    Draw(shifted, depth);
    if (begun) renderer->End2d();
    renderer->EndRenderTarget();

    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!target->Lock(&pixels, &pitch)) return false;
    const int alpha = pixels[pitch + 1].Alpha();
    // Drops the low four bits so that high thresholds stay reachable with coarser alpha: 250
    // becomes 240.
    if (renderer->GetOption("16bitmode").to_int() != 0 && threshold > 240) threshold &= ~0xF;
    target->Unlock();
    return threshold <= alpha;
}
