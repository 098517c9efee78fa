#pragma once
// TAsset: the base of every shared, named, reloadable resource (textures, sounds, meshes,
// compiled scripts). Assets are owned by the shared pointers of their users; the asset
// manager only remembers them by name.

#include <memory>

#include "core/foundation/classid.h"

class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    static TClassId ClassId() { return KX_CLASS_ID_OF(TAsset::ClassId); }
    virtual const char* GetTypeName() const { return "TAsset"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TAsset() = default;
    // Give up what the display loses, and rebuild it.
    virtual void Release() {}
    virtual void Restore() {}

    // This asset as a T, sharing ownership with its owners; empty when it is no T or no
    // shared pointer owns it.
    template <class T>
    std::shared_ptr<T> GetCast() {
        if (!IsKindOf(T::ClassId())) return nullptr;
        std::shared_ptr<TAsset> self = weak_from_this().lock();
        return std::static_pointer_cast<T>(self);
    }
};

// Declares an asset class's identity: its own ClassId, GetTypeName and an IsKindOf that
// accepts its id and otherwise asks its base.
#define KX_ASSET_CLASS(Class, Base)                                                      \
public:                                                                                   \
    static TClassId ClassId() { return KX_CLASS_ID_OF(Class::ClassId); }                  \
    const char* GetTypeName() const override { return #Class; }                           \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || Base::IsKindOf(id); }
