/*
 * Checks references to Lua tables held from C++. A TLuaTable is built from the value on top of the
 * stack, takes it off, and then reads entries with a default for missing ones. The tests follow
 * such references through garbage collection, the end of the coroutine that made them, and
 * deletion put off until the script's next call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/script/luatable.h"
#include "core/script/script.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {
struct LuaTableTest : ::testing::Test {
    TScript script;
    lua_State* L = script.GetLuaState();
    // A reference to the table the text returns.
    std::unique_ptr<TLuaTable> Table(const char* text) {
        // Asks for one result, which the TLuaTable constructor on the next line takes off the
        // stack.
        EXPECT_EQ(script.DoLuaString(text, -1, 1), 0);
        return std::make_unique<TLuaTable>(L);
    }
};
}  // namespace

TEST_F(LuaTableTest, ReadsWithDefaults) {
    // The [2.5] entry takes no position, so the empty table after it has index 6.
    auto t = Table("return {10, 'text', {0.5, 0.25, 0.125}, {1, 1, 1, 0}, 7, [2.5] = 'half', {}}");
    EXPECT_EQ(t->GetNumber(1, -1), 10);
    // The default is for missing entries only: text that is no number reads as 0, not as -1.
    EXPECT_EQ(t->GetNumber(2, -1), 0);  // not a number
    EXPECT_EQ(t->GetNumber(9, -1), -1);
    EXPECT_EQ(Std(t->GetString(1, "d")), "10");
    EXPECT_EQ(Std(t->GetString(2.5, "d")), "half");
    EXPECT_EQ(Std(t->GetString(9, "d")), "d");
    EXPECT_EQ(t->GetTable(1), nullptr);
    // GetTable returns a new object that the caller must delete, or null if the entry is not a
    // table.
    std::unique_ptr<TLuaTable> sub(t->GetTable(3));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetNumber(2, 0), 0.25);

    const TColor def(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(t->GetColor(3, def), TColor(0.5f, 0.25f, 0.125f, 0.4f));  // alpha from the default
    EXPECT_EQ(t->GetColor(4, def), TColor(1, 1, 1, 0));
    EXPECT_EQ(t->GetColor(5, def), def);  // a number
    EXPECT_EQ(t->GetColor(6, def), def);  // an empty table: every part from the default
    EXPECT_EQ(t->GetColor(9, def), def);
    EXPECT_EQ(lua_gettop(L), 0);

    auto guarded = Table("return setmetatable({}, {__index = function() error('no') end})");
    EXPECT_EQ(guarded->GetNumber(1, 5), 5);  // raw reads run no script code

    lua_pushnumber(L, 3);
    // The constructor takes the value off the stack even if it is not a table. Reads then give the
    // default, and PushValue pushes nothing.
    TLuaTable notATable(L);
    EXPECT_EQ(notATable.GetNumber(1, -5), -5);
    EXPECT_FALSE(notATable.PushValue(1));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTableTest, AReferenceKeepsItsTableAndOnlyItsOwnEntryGoes) {
    auto held = Table("shared = {1} return {2}");
    ASSERT_EQ(script.DoLuaString("collectgarbage()"), 0);
    EXPECT_EQ(held->GetNumber(1, -1), 2);  // nobody else holds it, the reference does

    // Dropping this second reference must release only its own entry; the global still holds the
    // table through the collection.
    auto shared = Table("return shared");
    shared.reset();
    ASSERT_EQ(script.DoLuaString("collectgarbage()"), 0);
    EXPECT_EQ(script.DoLuaString("assert(shared[1] == 1)"), 0);
}

TEST_F(LuaTableTest, AReferenceMadeOnACoroutineOutlivesIt) {
    // Static because a lambda used as a Lua C function cannot capture locals.
    static std::unique_ptr<TLuaTable> made;
    lua_pushcfunction(L, [](lua_State* thread) {
        lua_pushvalue(thread, 1);
        made = std::make_unique<TLuaTable>(thread);
        return 0;
    });
    lua_setglobal(L, "Keep");
    // The single returned function is started as a coroutine, so Keep runs on that thread; without
    // a yield it ends within this call.
    ASSERT_EQ(script.DoLuaString("return function() Keep({42}) end"), 0);
    EXPECT_FALSE(script.CoroutineActive());
    ASSERT_EQ(script.DoLuaString("collectgarbage()"), 0);  // the finished thread goes
    ASSERT_TRUE(made);
    // The reference stores the main state, not the thread it was made on, so it stays usable after
    // the thread is collected.
    EXPECT_EQ(made->GetState(), L);
    EXPECT_EQ(made->GetNumber(1, 0), 42);
    // Released while the script still exists, since the static would outlive its state.
    made.reset();
}

TEST_F(LuaTableTest, DeferredDeletionWaitsForTheNextCall) {
    // The comma expression pushes the new table before the constructor reads the stack.
    auto* t = new TLuaTable((lua_newtable(L), L));
    // True means the script now deletes the object, so the test must neither delete it nor use it
    // after the next call.
    EXPECT_TRUE(TLuaTable::DeferDelete(t));
    EXPECT_EQ(t->GetNumber(1, 3), 3);  // still usable
    ASSERT_EQ(script.DoLuaString("x = 1"), 0);  // deleted here (ASan would see a later use)

    lua_State* bare = luaL_newstate();
    {
        // The inner scope ends the reference before lua_close, as its destructor still needs the
        // state. With a false result, deletion stays with the caller.
        lua_newtable(bare);
        TLuaTable foreign(bare);
        EXPECT_FALSE(TLuaTable::DeferDelete(&foreign));  // no script owns that state
    }
    lua_close(bare);
}
