/*
 * Checks how a TWindowStyle finds a value in its own Lua table or in the chain of default styles,
 * how it converts that value to the type asked for, and how layout numbers become a window's
 * rectangle. Styles are built from tables that Lua text returns, in a script state without a
 * screen. Several tests end by checking that the Lua stack is empty, because a lookup that left a
 * value behind would upset whoever uses the stack next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/luafunction.h"
#include "core/script/luatable.h"
#include "core/script/script.h"
#include "core/window/window.h"
#include "core/window/windowstyle.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {
// Styles read from tables made by Lua text in a plain script state.
struct StyleTest : ::testing::Test {
    kxtest::DbgCapture log;
    TScript script;
    // Must stay below "script": members are set up in the order they are declared, and this one
    // reads the state from it.
    lua_State* L = script.GetLuaState();

    // The table the expression gives, kept by a reference.
    std::unique_ptr<TLuaTable> Table(const std::string& expression) {
        // One result is asked for, which leaves the table on the stack for TLuaTable to take. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(script.DoLuaString(("return " + expression).c_str(), -1, 1), 0) << log.Joined();
        return std::make_unique<TLuaTable>(L);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Run(const char* text) { ASSERT_EQ(script.DoLuaString(text), 0) << log.Joined(); }
};
}  // namespace

TEST_F(StyleTest, LookupGoesOwnTableThenDefaultStyleThenItsParents) {
    auto t = Table("{ a = 1, off = false, parent = { p = 5 } }");
    TWindowStyle style(t.get());
    EXPECT_EQ(style.GetNumber("a", 9), 1);
    EXPECT_EQ(style.GetNumber("b", 9), 9);  // no gCurrentDefaultStyle at all

    Run("gCurrentDefaultStyle = { b = 2, parent = { c = 3, parent = { d = 4 } } }");
    // The style was built before the default style was set, so the default is looked up at each
    // call and not remembered.
    EXPECT_EQ(style.GetNumber("b", 9), 2);
    EXPECT_EQ(style.GetNumber("c", 9), 3);
    EXPECT_EQ(style.GetNumber("d", 9), 4);
    EXPECT_EQ(style.GetNumber("p", 9), 9);  // the style's own "parent" is not followed
    // false is a value: it is found and the default is not used.
    EXPECT_FALSE(style.GetBool("off", true));
    EXPECT_EQ(style.GetNumber("off", 7), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StyleTest, AStyleAppendedTwiceIsItsOwnParentAndLookupsStillEnd) {
    auto t = Table("{}");
    TWindowStyle style(t.get());
    Run("local s = { x = 1 } gCurrentDefaultStyle = s s.parent = s");
    EXPECT_EQ(style.GetNumber("x", 0), 1);
    EXPECT_EQ(style.GetNumber("missing", 42), 42);
    // Two styles that are each other's parent form a longer loop, which a check for a style being
    // its own parent would miss.
    Run("local a, b = {}, {} a.parent = b b.parent = a gCurrentDefaultStyle = a");
    EXPECT_EQ(Std(style.GetString("missing", "dflt")), "dflt");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StyleTest, TypedGetters) {
    auto t = Table("{ zero = 0, two = 2, one = '1', tab = {}, pos = 12.9, neg = -12.9, "
                   "col = { 0.5, 1 }, text = 7, f = function() end }");
    TWindowStyle style(t.get());
    EXPECT_FALSE(style.GetBool("zero", true));
    EXPECT_TRUE(style.GetBool("two", false));
    // A value of the wrong type still counts as found: the getter logs it and gives false, not the
    // default of true.
    EXPECT_FALSE(style.GetBool("one", true));
    EXPECT_TRUE(log.Contains("PopBool used on lua string 1"));
    EXPECT_FALSE(style.GetBool("tab", true));
    EXPECT_TRUE(log.Contains("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));
    // Fractions are cut off towards zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(style.GetInt("pos", 0), 12);
    EXPECT_EQ(style.GetInt("neg", 0), -12);
    // Missing colour parts become 0 and are not filled in from the default colour.
    EXPECT_EQ(style.GetColor("col", TColor(1, 1, 1, 1)), TColor(0.5f, 1, 0, 0));
    EXPECT_EQ(Std(style.GetString("text", "")), "7");
    // The caller owns the table or function that these getters return, and gets null when the
    // style has none.
    std::unique_ptr<TLuaTable> tab(style.GetTable("tab"));
    EXPECT_NE(tab, nullptr);
    EXPECT_EQ(style.GetTable("nothing"), nullptr);
    EXPECT_EQ(style.GetFunction("nothing"), nullptr);
    delete style.GetFunction("f");
    EXPECT_EQ(lua_gettop(L), 0);
}

namespace {
struct LayoutCase {
    const char* style;
    TRect expected;
};
}  // namespace

TEST_F(StyleTest, LayoutValuesAgainstAParentOf800By600) {
    // Values near 80000 count from the parent's centre and values near 160000 from its far edge.
    // So 80050 is 400 + 50 = 450, and a width of 200 centred there starts at 350. A width of
    // 159980 ends at 800 - 20 = 780. In the last row the end would be 800 - 1000 = -200, left of
    // the start at 500, so the width becomes 0.
    const LayoutCase cases[] = {
        {"{ x = 80000, w = 200, h = 10 }", TRect(300, 0, 500, 10)},            // centred
        {"{ x = 80050, w = 200, h = 10 }", TRect(350, 0, 550, 10)},            // 50 right of centre
        {"{ x = 159990, w = 100, h = 10, align = 2 }", TRect(690, 0, 790, 10)},  // right edge at 790
        {"{ x = 20, w = 159980, h = 10 }", TRect(20, 0, 780, 10)},             // 20 short of the far edge
        {"{ x = -100, w = 50, h = 10 }", TRect(700, 0, 750, 10)},              // from the far edge
        {"{ x = -100, w = 50, h = 10, align = 0 }", TRect(-100, 0, -50, 10)},  // as it stands
        {"{ x = 300, w = -50, h = 10 }", TRect(250, 0, 300, 10)},              // ends at the position
        {"{ x = 400, y = 300, w = 100, h = 50, align = 5 }", TRect(350, 275, 450, 325)},
        {"{ y = 80000, x = 1, w = 10, h = 100 }", TRect(1, 250, 11, 350)},
        {"{ y = 160000, x = 1, w = 10, h = 20, align = 8 }", TRect(1, 580, 11, 600)},
        {"{ x = 500, w = 159000, h = 10 }", TRect(500, 0, 500, 10)},  // a negative size is no size
    };
    for (const LayoutCase& c : cases) {
        TWindow parent;
        parent.SetWindowSize(800, 600);
        auto* child = new TWindow();
        // The child is adopted before Init because the relative values need the parent's size.
        parent.AdoptChild(child, true);
        auto t = Table(c.style);
        TWindowStyle style(t.get());
        child->Init(style);
        EXPECT_EQ(child->GetRect(), c.expected) << c.style;
    }
}

TEST_F(StyleTest, LayoutKeepsWhatTheWindowHasAndNeedsTheParentsExtent) {
    TWindow parent;
    parent.SetWindowSize(800, 600);
    auto* child = new TWindow();
    parent.AdoptChild(child, true);
    child->SetWindowPos(10, 0);
    child->SetWindowSize(64, 0);
    auto t = Table("{ x = 500, y = 7, w = 300, h = 20 }");
    TWindowStyle style(t.get());
    child->SizeAndPositionFromStyle(style);
    // The position 10 and width 64 were already set and stay; only the zero values are filled from
    // the style. The edges are 10 + 64 = 74 and 7 + 20 = 27.
    EXPECT_EQ(child->GetRect(), TRect(10, 7, 74, 27));

    TWindow empty;  // width 0: relative values cannot be resolved
    auto* inside = new TWindow();
    empty.AdoptChild(inside, true);
    auto centred = Table("{ x = 80000, w = 20, h = 20 }");
    TWindowStyle centredStyle(centred.get());
    inside->SizeAndPositionFromStyle(centredStyle);
    // Even the plain width and height of 20 are not applied when the parent has no extent.
    EXPECT_EQ(inside->GetRect(), TRect(0, 0, 0, 0));
}
