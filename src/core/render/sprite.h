#pragma once
// TSprite: a node of a tree of drawable images. Each sprite has an optional texture, its
// own draw spec relative to its parent, a layer and children kept in layer order.
// Drawing composes the specs down the tree and draws the children of negative layer
// under the sprite's own image, the others over it. A point can be hit-tested against
// the covered rectangle and then against the alpha of the drawn pixel, read back from a
// small render target shared by all sprites.

#include <list>
#include <memory>

#include "core/foundation/classid.h"
#include "core/foundation/rect.h"
#include "core/render/drawspec.h"

class TTexture;

class TSprite : public std::enable_shared_from_this<TSprite> {
public:
    static TClassId ClassId() { return KX_CLASS_ID_OF(TSprite::ClassId); }
    virtual const char* GetTypeName() const { return "TSprite"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }

    static std::shared_ptr<TSprite> Create(int layer, std::shared_ptr<TTexture> texture = nullptr);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // depth: 0 the sprite alone, n children n levels down, -1 the whole tree.
    virtual void Draw(const TDrawSpec& parentSpec, int depth = -1);
    virtual bool RemoveChild(std::shared_ptr<TSprite> child);
    // The screen rectangle covered by the sprite and its subtree (visible or not).
    virtual TRect GetRect(const TDrawSpec& parentSpec, int depth = -1);
    // threshold < 0: the rectangle alone; otherwise the drawn pixel's alpha (0..255) must
    // reach it. Outside a frame only (it draws into a render target).
    virtual bool HitTest(const TPoint& point, const TDrawSpec& parentSpec, int threshold, int depth = -1);
    virtual void SetTexture(std::shared_ptr<TTexture> texture);
    // Sorts the children by layer again (after a caller changed a child's layer).
    virtual void ResortSprites();

    // Moves the child here from its old parent (nothing when it is already a child).
    void AddChild(std::shared_ptr<TSprite> child);
    void RemoveChildren();
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    TSprite* GetParent() const { return mParent; }
    const std::list<std::shared_ptr<TSprite>>& GetChildren() const { return mChildren; }

    // Live sprites, and the shared pick target (null until the first alpha hit test and
    // after the last sprite went).
    static int GetSpriteCount();
    static std::shared_ptr<TTexture> GetPickTarget();

    bool mVisible = true;
    int mLayer;
    TDrawSpec mDrawSpec;

protected:
    explicit TSprite(int layer);
    // The sprite's own spec composed with its parent's.
    TDrawSpec Compose(const TDrawSpec& parentSpec) const;

    TSprite* mParent = nullptr;
    std::shared_ptr<TTexture> mTexture;
    std::list<std::shared_ptr<TSprite>> mChildren;
};
