/*
 * Pins the arithmetic and text of the debug display without creating a window. The grid and its
 * hit test follow from the screen count alone, whereas labels depend on counters the caller owns
 * and passes from call to call. Frame statistics are checked as text and as running totals.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "game/shell/debugwindow.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {

static_assert(!std::is_copy_constructible_v<DebugWindow>, "a debug window owns its text block");

TEST(DebugWindowTest, TheGridOfTheFlow) {
    // n is the smallest side whose square holds the count: 10 screens need 4 x 4, so cells are 800
    // / 4 by 600 / 4.
    struct Case {
        int count, n, width, height;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 800, 600}, {4, 2, 400, 300}, {10, 4, 200, 150}, {17, 5, 160, 120}};
    for (const Case& c : cases) {
        DebugGrid grid(c.count);
        EXPECT_EQ(grid.n, c.n) << c.count;
        EXPECT_EQ(grid.cellWidth, c.width) << c.count;
        EXPECT_EQ(grid.cellHeight, c.height) << c.count;
    }
    DebugGrid ten(10);
    EXPECT_EQ(ten.CellAt(TPoint(0, 0)), 0);
    EXPECT_EQ(ten.CellAt(TPoint(799, 0)), 3);
    // Column 210 / 200 = 1 and row 310 / 150 = 2 give 2 * 4 + 1 = 9; one column further is 10,
    // past the last screen.
    EXPECT_EQ(ten.CellAt(TPoint(210, 310)), 9);
    EXPECT_EQ(ten.CellAt(TPoint(410, 310)), -1);  // an empty cell
    EXPECT_EQ(ten.CellAt(TPoint(799, 599)), -1);
    EXPECT_EQ(DebugGrid(0).CellAt(TPoint(10, 10)), -1);
    EXPECT_EQ(DebugGrid(1).CellAt(TPoint(799, 599)), 0);
    TRect label = ten.LabelRect(5);  // column 1, row 1: centre (300, 225)
    // The label box is 64 x 64, centred across the cell but starting 16 above its middle.
    EXPECT_EQ(label.left, 268);
    EXPECT_EQ(label.right, 332);
    EXPECT_EQ(label.top, 209);
    EXPECT_EQ(label.bottom, 273);
}

TEST(DebugWindowTest, CellLabelsCountEachKindInFlowOrder) {
    int story = 0, hidden = 0, simon = 0, concentration = 0, mastermind = 0;
    auto label = [&](const char* name) {
        return Std(DebugWindow::GetText(name, story, hidden, simon, concentration, mastermind));
    };
    EXPECT_EQ(label("hiddenobject"), "hid1");
    EXPECT_EQ(label("story"), "sto1");
    EXPECT_EQ(label("HiddenObject2"), "hid2");
    EXPECT_EQ(label("Simon"), "sim1");
    EXPECT_EQ(label("concentration"), "con1");
    EXPECT_EQ(label("mastermind"), "mas1");
    // An unknown or too short name gets an empty label and advances no counter, so the sum below
    // stays 6.
    EXPECT_EQ(label("credits"), "");
    EXPECT_EQ(label("hi"), "");
    EXPECT_EQ(story + hidden + simon + concentration + mastermind, 6);
}

TEST(DebugWindowTest, BaseNamesOfFlowScripts) {
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {
        {"HiddenObject/Script/hiddenobject.lua", "hiddenobject"},
        {"Story\\story1.lua", "story1"},
        {"simon.lua", "simon.lua"},  // no separator: stays whole
        {"a/b", "a/b"},              // shorter than an extension: nothing to scan
        {"", ""},
        {"/x.lua", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Std(DebugWindow::BaseName(c.path)), c.base) << c.path;
}

TEST(DebugInfoTest, StatisticsText) {
    DebugInfo info;
    TPoint mouse(12, 34);
    info.SetMousePosition(&mouse);
    EXPECT_EQ(Std(info.StatsText(0)), "FPS : 0 with 0 ms\nMouse Pos : (12, 34)");
    // 1000 / 16 = 62.5 is cut to 62.
    EXPECT_EQ(Std(info.StatsText(16)), "FPS : 62 with 16 ms\nMouse Pos : (12, 34)");
    info.DisplayInfo(nullptr, 20);
    info.DisplayInfo(nullptr, 30);
    EXPECT_EQ(info.GetFrameCount(), 2);
    EXPECT_EQ(info.GetTotalFrameMs(), 50);
}

}  // namespace
