#pragma once
// TLuaTable: a reference to a Lua table, read by numeric key. Every read leaves the Lua
// stack as it found it; a missing entry, an entry of the wrong type or a reference to a
// value that is not a table yields the caller's default. Reads are raw (no metamethods),
// so engine code reading a table never runs script code.

#include "core/foundation/color.h"
#include "core/foundation/str.h"
#include "core/script/luaobjectwrapper.h"

class TLuaTable : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;

    // Pushes the entry under key; false (nothing pushed) when it is nil or absent.
    bool PushValue(double key) const;
    double GetNumber(double key, double defaultValue) const;
    // The entry as text (a number becomes its text); the default when it is nil.
    str GetString(double key, str defaultValue) const;
    // A new reference to the entry when it is a table (the caller owns it), else null.
    TLuaTable* GetTable(double key) const;
    // Entries 1 to 4 of a sub-table as red, green, blue and alpha, each missing one taken
    // from the default; the default itself when the entry is not a table.
    TColor GetColor(double key, const TColor& defaultValue) const;

    // Hands the reference to the script of its state, which deletes it at its next call
    // or resume. False (the reference untouched) when the state has no script.
    static bool DeferDelete(TLuaTable* table);
};
