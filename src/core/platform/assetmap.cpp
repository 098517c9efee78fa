/*
 * Loads assets by name and holds them with strong references. A name is normalised to forward
 * slashes, split from its "?" options and, if no such file exists, tried with each standard
 * extension. The extension then picks a row of a shared loader table, which supplies both the load
 * function and the key. A successful load is registered with the asset manager under that key and
 * stored here under the normalised name, options included. Failures are logged and store nothing.
 */
#include "core/platform/assetmap.h"

#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/render/animatedtexture.h"
#include "core/render/model.h"
#include "core/render/texture.h"
#include "core/script/scriptcode.h"
#include "core/sound/sound.h"

namespace {
// Extensions tried, in this order, for a name given without one.
const char* const kExtensions[] = {".xml", ".anm", ".jpg", ".png", ".ogg", ".mesh", ".lua"};

// The loader of each file type. Each asset class adds its row when it lands:
//   "jpg", "png"  TTexture::Get(name), key TTextureData::TextureHandle(entry, no flags)
//   "xml", "anm"  TAnimatedTexture::Get(name, "", ""), key TAnimatedTexture::GetHandle(entry, "", "")
//   "ogg"         TSound::Get(name, true, -1), key "%s;0;%d" of entry and the "group=" number (0 without)
//   "lua"         TScriptCode::Get(name, "", no error output), key the entry name
//   "mesh"        TModel::Get(name), key the entry name
std::shared_ptr<TAsset> LoadTexture(str name) { return TTexture::Get(name, 0); }
str TextureKey(str entry, str) { return TTextureData::TextureHandle(entry, false, false, false); }
std::shared_ptr<TAsset> LoadAnimation(str name) { return TAnimatedTexture::Get(name, str(), str()); }
str AnimationKey(str entry, str) { return TAnimatedTexture::GetHandle(entry, str(), str()); }
std::shared_ptr<TAsset> LoadModel(str name) { return TModel::Get(name); }
std::shared_ptr<TAsset> LoadScriptCode(str name) { return TScriptCode::Get(name); }
str EntryKey(str entry, str) { return entry; }
std::shared_ptr<TAsset> LoadSound(str name) { return TSound::Get(name, true, -1); }
// The number is read from just past "group=", which is 6 characters long: entry "a.ogg?group=1000"
// has options "?group=1000", the match is at 1, atoi starts at 7, and the key becomes
// "a.ogg?group=1000;0;1000".
str SoundKey(str entry, str options) {
    int group = options.find(str("group="));
    return str::getFormatted("%s;%d;%d", entry.c_str(), 0, group < 0 ? 0 : atoi(options.c_str() + group + 6));
}

std::map<str, TAssetLoader>& Loaders() {
    // Built on the first call, so SetLoader can be used at any time and still finds the built-in
    // rows in place to replace or erase.
    static std::map<str, TAssetLoader> loaders = {
        {"jpg", {LoadTexture, TextureKey}},
        {"png", {LoadTexture, TextureKey}},
        {"xml", {LoadAnimation, AnimationKey}},
        {"anm", {LoadAnimation, AnimationKey}},
        {"mesh", {LoadModel, EntryKey}},
        {"lua", {LoadScriptCode, EntryKey}},
        {"ogg", {LoadSound, SoundKey}},
    };
    return loaders;
}

str Slashed(str name) { return name.replace("\\", "/", str::kReplaceAll); }
}  // namespace

void TAssetMap::SetLoader(str type, TAssetLoader loader) {
    // Both functions are required, because AddAsset calls them without checking; a row with either
    // one missing removes the type instead.
    if (loader.load && loader.key) {
        Loaders()[type] = loader;
    } else {
        Loaders().erase(type);
    }
}

void TAssetMap::AddAsset(str name, std::shared_ptr<TAsset> asset) {
    str entry = Slashed(name);
    // A supplied asset skips the file search and the asset manager; it is only held here,
    // replacing any earlier holder of the name.
    if (asset) {
        mAssets[entry] = asset;
        return;
    }
    int question = entry.find('?');
    str options = question < 0 ? str() : entry.substr(static_cast<unsigned>(question));
    str file = question < 0 ? entry : entry.substr(0, question);
    // The name as given wins; extensions are appended only when it does not exist, and the first
    // hit in table order is taken, so "a" with both a.png and a.ogg present loads a.png.
    if (!TFile::Exists(file)) {
        str found;
        for (const char* extension : kExtensions) {
            if (TFile::Exists(file + extension)) {
                found = file + extension;
                break;
            }
        }
        if (found.empty()) {
            WriteDbg("TAssetMap::AddAsset: Failed to find asset %s with any standard extension (jpg/png/anm/xml/ogg/mesh)",
                     entry.c_str());
            return;
        }
        file = found;
    }
    int dot = file.find('.', str::kFindBackwards);
    str type = dot < 0 ? str() : file.substr(static_cast<unsigned>(dot) + 1);
    str full = file + options;
    auto loader = Loaders().find(type);
    // An unknown type gives an empty result and leaves through the error path below, so loader is
    // a valid row once loaded is set.
    std::shared_ptr<TAsset> loaded = loader == Loaders().end() ? nullptr : loader->second.load(full);
    if (!loaded) {
        WriteDbg("TAssetMap::AddAsset: Error loading %s", full.c_str());
        return;
    }
    TAssetManager::GetInstance()->AddAsset(loader->second.key(entry, options), loaded);
    mAssets[entry] = loaded;
}

void TAssetMap::AddAssets(const char** names) {
    for (; names && *names; ++names) AddAsset(*names);
}

std::shared_ptr<TAsset> TAssetMap::GetAsset(str name) const {
    auto it = mAssets.find(Slashed(name));
    return it == mAssets.end() ? nullptr : it->second;
}
