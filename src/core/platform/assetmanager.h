#pragma once
// TAssetManager: remembers every loaded asset by name through a weak reference, so that a
// second request while someone holds the asset shares it, and a request after the last
// holder let go loads it again. Names are used exactly as given.

#include <map>
#include <memory>

#include "core/foundation/str.h"
#include "core/platform/asset.h"

class TAssetManager {
public:
    // The process-wide manager (created on first use).
    static TAssetManager* GetInstance();
    // Deletes the process-wide manager; the next GetInstance makes a new, empty one.
    static void DestroyInstance();

    virtual ~TAssetManager() = default;
    // Remembers the asset under the name, replacing what was there.
    void AddAsset(str name, std::shared_ptr<TAsset> asset);
    // The asset while any shared pointer owns it; empty when unknown or expired.
    std::shared_ptr<TAsset> GetAsset(str name) const;
    void RemoveAsset(str name);

private:
    std::map<str, std::weak_ptr<TAsset>> mAssets;
};
