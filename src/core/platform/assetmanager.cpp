/*
 * Keeps a process-wide table from names to weak references, so being listed never prolongs an
 * asset's life. An expired entry stays in the table until it is replaced or removed.
 */
#include "core/platform/assetmanager.h"

namespace {
std::unique_ptr<TAssetManager>& Instance() {
    static std::unique_ptr<TAssetManager> manager;
    return manager;
}
}  // namespace

TAssetManager* TAssetManager::GetInstance() {
    if (!Instance()) Instance() = std::make_unique<TAssetManager>();
    return Instance().get();
}

void TAssetManager::DestroyInstance() { Instance().reset(); }

void TAssetManager::AddAsset(str name, std::shared_ptr<TAsset> asset) { mAssets[name] = asset; }

std::shared_ptr<TAsset> TAssetManager::GetAsset(str name) const {
    auto it = mAssets.find(name);
    // lock() gives an empty pointer for an expired entry, the same answer as for an unknown name.
    return it == mAssets.end() ? nullptr : it->second.lock();
}

void TAssetManager::RemoveAsset(str name) { mAssets.erase(name); }
