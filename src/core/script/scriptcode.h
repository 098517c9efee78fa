#pragma once
// TScriptCode: the compiled form of a Lua file, kept as an asset. While anyone holds it
// (an asset map keeps the compiled form of every ".lua" file it lists), running the file
// loads this image instead of parsing the file again.

#include <cstdint>
#include <memory>

#include "core/foundation/str.h"
#include "core/platform/asset.h"
#include "lua.hpp"

class TScriptCode : public TAsset {
    KX_ASSET_CLASS(TScriptCode, TAsset)

public:
    TScriptCode(str code, uint32_t length) : mCode(code), mLength(length) {}

    // The compiled file of that virtual name, shared while anyone holds it; null when the
    // name is empty or the file is missing or does not compile (then the Lua error text
    // goes to *error when given). luaPath is the module search path handed to the
    // compiling state as LUA_PATH (empty: "assets/?;../?;?").
    static std::shared_ptr<TScriptCode> Get(str name, str luaPath = str(), str* error = nullptr);

    // The chunk image (it holds zero bytes) and its length.
    const char* GetCode() const { return mCode.c_str(); }
    uint32_t GetLength() const { return mLength; }
    // Pushes the compiled chunk as a function (0), or an error message.
    int Load(lua_State* L, const char* chunkName) const;

private:
    str mCode;
    uint32_t mLength;
};
