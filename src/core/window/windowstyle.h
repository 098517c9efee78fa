#pragma once
// TWindowStyle: the read-only, typed view of a Lua table of style values through which a
// window's Init and PostChildrenInit read their settings. A key the table lacks is looked
// up in the global "gCurrentDefaultStyle" and then along that table's chain of "parent"
// tables (the style's own "parent" is not followed). A value of false counts as found.
// A chain that loops back on itself ends at the first table seen twice.
//
// Getters never fail and leave the Lua stack as they found it; a missing key gives the
// default. The table is not owned: the caller keeps it alive while the style is used.

#include "core/foundation/color.h"
#include "core/foundation/str.h"

struct lua_State;
class TLuaTable;
class TLuaFunction;
class TScript;

class TWindowStyle {
public:
    explicit TWindowStyle(TLuaTable* table) : table(table) {}
    virtual ~TWindowStyle() = default;

    // The value as Lua's tonumber reads it (0 for a value that is not a number).
    double GetNumber(str key, double defaultValue) const;
    // GetNumber truncated toward zero (clamped to the int range).
    int GetInt(str key, int defaultValue) const;
    str GetString(str key, str defaultValue) const;
    // Entries 1 to 4 of a table as red, green, blue, alpha (missing ones 0).
    TColor GetColor(str key, TColor defaultValue) const;
    // A boolean as it is, a number when not 0; anything else is false (with a debug line).
    bool GetBool(str key, bool defaultValue) const;
    // New references owned by the caller; null when the key is missing.
    TLuaTable* GetTable(str key) const;
    TLuaFunction* GetFunction(str key) const;

    TLuaTable* table;

private:
    // Pushes the value found for the key and returns its state; null (nothing pushed) when
    // it is missing.
    lua_State* Push(const char* key) const;
    // The value popped by one of the script's readers, or the default when missing.
    template <class T>
    T Read(const str& key, T defaultValue, T (TScript::*pop)()) const;
};
