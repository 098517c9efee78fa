/*
 * Turns a Lua file into a compiled image and shares it through the asset manager. Get first looks
 * for an image held under the file's name; otherwise Compile parses the file in a temporary Lua
 * state, dumps the function to bytes, and the result is registered for later requests. Load then
 * turns the image into a function in the caller's state.
 */
#include "core/script/scriptcode.h"

#include <string>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/script/luafiles.h"

namespace {
// lua_dump delivers the image in pieces, and returning 0 asks it to go on.
int AppendChunk(lua_State*, const void* bytes, size_t size, void* buffer) {
    static_cast<std::string*>(buffer)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// Compiles the file in a state of its own and returns the chunk image; null on failure.
std::shared_ptr<TScriptCode> Compile(str name, str luaPath, str* error) {
    lua_State* L = luaL_newstate();
    if (!L) {
        if (error) *error = "not enough memory for a Lua state";
        return nullptr;
    }
    lua_pushstring(L, luaPath.empty() ? "assets/?;../?;?" : luaPath.c_str());
    lua_setfield(L, LUA_GLOBALSINDEX, "LUA_PATH");
    std::shared_ptr<TScriptCode> code;
    if (kxLoadFile(L, name.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        if (error) *error = message ? message : "";
    } else {
        std::string image;
        // The size is checked because the image's length is stored in 32 bits.
        if (lua_dump(L, AppendChunk, &image) == 0 && image.size() <= UINT32_MAX) {
            code = std::make_shared<TScriptCode>(str(image.data(), image.size()), static_cast<uint32_t>(image.size()));
        } else if (error) {
            *error = str::getFormatted("%s: the compiled chunk could not be kept", name.c_str());
        }
    }
    // Closing the state frees the message string, so *error has to be filled before this.
    lua_close(L);
    return code;
}
}  // namespace

std::shared_ptr<TScriptCode> TScriptCode::Get(str name, str luaPath, str* error) {
    if (name.empty()) return nullptr;
    TAssetManager* manager = TAssetManager::GetInstance();
    if (std::shared_ptr<TAsset> held = manager->GetAsset(name)) {
        if (std::shared_ptr<TScriptCode> code = held->GetCast<TScriptCode>()) return code;
    }
    std::shared_ptr<TScriptCode> code = Compile(name, luaPath, error);
    // A failure leaves an empty entry, which counts as absent: the next request compiles.
    manager->AddAsset(name, code);
    return code;
}

int TScriptCode::Load(lua_State* L, const char* chunkName) const {
    // The length is passed explicitly because the zero bytes in the image would end a C string
    // early.
    return luaL_loadbuffer(L, mCode.c_str(), mLength, chunkName);
}
