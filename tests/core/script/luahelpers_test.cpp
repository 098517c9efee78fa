/*
 * Checks the small Lua helpers on a bare state, without a script object around it. It covers
 * pointer boxes, the table length rule, the conversion of Lua numbers to C++ integers, and finding
 * the main state from a thread. The stack depth is checked as well, since a value left behind
 * would shift later reads.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/script/luahelpers.h"

namespace {
// Owns its state and closes it at the end of the test. No standard libraries are opened, so the
// evaluated texts can use only the language itself.
struct LuaState {
    lua_State* L = luaL_newstate();
    ~LuaState() { lua_close(L); }
    // Runs text that leaves one value on the stack.
    void Eval(const char* text) {
        ASSERT_EQ(luaL_loadstring(L, text), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }
};
}  // namespace

TEST(LuaHelpers, BoxHoldsItsPointerWhateverItsMetatable) {
    LuaState s;
    int target = 0;
    lua_newuserdatabox(s.L, &target);
    EXPECT_TRUE(lua_isuserdatabox(s.L, -1));
    EXPECT_EQ(lua_touserdatabox(s.L, -1), &target);
    lua_newtable(s.L);
    lua_setmetatable(s.L, -2);
    EXPECT_EQ(lua_touserdatabox(s.L, -1), &target);

    // A plain block of pointer size is not taken for a box: the helper returns the block's own
    // address instead of reading a pointer out of it.
    void* block = lua_newuserdata(s.L, sizeof(void*));
    EXPECT_FALSE(lua_isuserdatabox(s.L, -1));
    EXPECT_EQ(lua_touserdatabox(s.L, -1), block);
    lua_pushlightuserdata(s.L, &target);
    EXPECT_EQ(lua_touserdatabox(s.L, -1), &target);
    lua_pushnumber(s.L, 5);
    EXPECT_EQ(lua_touserdatabox(s.L, -1), nullptr);
    // Left are the box, the block, the light userdata and the number; the metatable was popped
    // when it was set.
    EXPECT_EQ(lua_gettop(s.L), 4);
}

TEST(LuaHelpers, GetnTable) {
    // A numeric n field wins and is truncated, so 2.9 gives 2. Otherwise the largest positive
    // numeric key counts, even with gaps: keys 1 and 40 give 40, and 2.5 gives 2. Huge keys clamp,
    // and a value that is not a table gives 0.
    struct Case {
        const char* table;
        int n;
    } cases[] = {
        {"return {}", 0},
        {"return {1, 2, 3}", 3},
        {"return {n = 7, 1}", 7},
        {"return {n = 2.9}", 2},
        {"return {n = 'x', 1, 2}", 2},
        {"return {[1] = 1, [40] = 2}", 40},          // hash part
        {"local t = {1, 2, 3, 4} t[4] = nil return t", 3},
        {"return {[2.5] = 1}", 2},
        {"return {[-3] = 1, a = 2}", 0},
        {"return {[1e300] = 1}", INT_MAX},
        {"return 12", 0},
    };
    LuaState s;
    for (const Case& c : cases) {
        s.Eval(c.table);
        EXPECT_EQ(lua_getn(s.L, -1), c.n) << c.table;
        lua_pop(s.L, 1);
    }
    EXPECT_EQ(lua_gettop(s.L), 0);
}

TEST(LuaHelpers, NumberToIntegerTruncatesAndClamps) {
    EXPECT_EQ(LuaNumberTo<int>(2.9), 2);
    EXPECT_EQ(LuaNumberTo<int>(-2.9), -2);
    EXPECT_EQ(LuaNumberTo<int>(1e20), INT_MAX);
    EXPECT_EQ(LuaNumberTo<int>(-1e20), INT_MIN);
    EXPECT_EQ(LuaNumberTo<int>(NAN), 0);
    EXPECT_EQ(LuaNumberTo<unsigned>(-5), 0u);
    EXPECT_EQ(LuaNumberTo<unsigned char>(300), 255);
    EXPECT_EQ(LuaNumberTo<long long>(1e30), LLONG_MAX);
}

TEST(LuaHelpers, MainStateOfAThread) {
    LuaState s;
    // Without a recorded main state, the helper returns the state it was given.
    EXPECT_EQ(kxMainState(s.L), s.L);  // nothing recorded yet
    kxSetMainState(s.L);
    lua_State* thread = lua_newthread(s.L);
    EXPECT_EQ(kxMainState(thread), s.L);
}
