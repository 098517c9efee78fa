#pragma once
// TAssetMap: holds strong references to a list of assets loaded by name, so that a window
// keeps its sounds and images alive for its lifetime. The type comes from the file
// extension (tried in a fixed order when the name has none); options after "?" (such as a
// sound's "?group=1000") are kept with the name.

#include <map>
#include <memory>

#include "core/foundation/str.h"
#include "core/platform/asset.h"

class TSound;

// How one file type is loaded: load gets the found name with its options part; key gives
// the asset manager key from the entry name and the options part ("?..." or empty).
struct TAssetLoader {
    std::shared_ptr<TAsset> (*load)(str name) = nullptr;
    str (*key)(str entryName, str options) = nullptr;
};

class TAssetMap {
public:
    virtual ~TAssetMap() = default;

    // With an asset, stores it under the name; without one, finds and loads the file and
    // stores the result. Backslashes in the name count as "/".
    void AddAsset(str name, std::shared_ptr<TAsset> asset = nullptr);
    // Loads each name of a null-terminated list.
    void AddAssets(const char** names);

    std::shared_ptr<TAsset> GetAsset(str name) const;
    // The stored asset of that name as a T; empty when absent or of another class.
    template <class T>
    std::shared_ptr<T> Get(str name) const {
        std::shared_ptr<TAsset> asset = GetAsset(name);
        return asset ? asset->GetCast<T>() : nullptr;
    }
    template <class TSoundClass = TSound>
    std::shared_ptr<TSoundClass> GetSound(str name) const {
        return Get<TSoundClass>(name);
    }

    // Sets the loader of a file type (an empty loader removes it), in addition to the
    // built-in ones.
    static void SetLoader(str type, TAssetLoader loader);

private:
    std::map<str, std::shared_ptr<TAsset>> mAssets;
};
