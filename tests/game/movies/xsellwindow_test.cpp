// The cross-sell window: the link table from "xsell/xsell.xml", hidden and centred children,
// and links opened in the browser (a stand-in xdg-open on PATH records what it is given).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/platform/flashhost.h"
#include "core/window/text.h"
#include "core/window/window_fixture.h"
#include "game/movies/xsellwindow.h"
#include "game/shell/windowtypes.h"
#include "support/test_support.h"

namespace {

// Builds an xsell window from Lua for each test and catches launched links in a text file, so no
// real browser is needed. PATH belongs to the whole process, so it is changed in SetUp and put
// back in TearDown.
struct XSellFixture : kxtest::WindowFixture {
    TXSellWindow* xsell = nullptr;
    // Read when the fixture is constructed, before SetUp changes PATH. getenv may return null,
    // which must not reach std::string.
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    std::string opened;  // the stand-in browser's record

    void SetUp() override {
        WindowFixture::SetUp();
        // A stand-in xdg-open first on PATH: it appends its arguments, one line each.
        opened = dir / "opened.txt";
        // Quoting "$@" keeps each argument whole, so a link containing & or ? stays on one line.
        // Appending with >> lets several launches in one test add up in the same record.
        std::string bin = dir.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + opened + "'; done\n");
        chmod(bin.c_str(), 0755);
        setenv("PATH", ((dir / "bin") + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        WindowFixture::TearDown();
    }
    // The window as a script lays it out: 8 description and button slots, texts and logos.
    void Open() {
        std::string lua = "PushModal('xsell') XSellWindow { name = 'xs', w = 800, h = 600, ";
        for (int i = 1; i <= 8; ++i) {
            // The slots are numbered from 1, and the tests look the children up by these names.
            // The buttons all share one place, which lets a single pair of expected coordinates
            // serve for any of them.
            lua += "Text { name = 'descrip" + std::to_string(i) + "', y = " + std::to_string(i * 40) + ", w = 300, h = 30 }, ";
            lua += "Window { name = 'xsellbutton" + std::to_string(i) + "', x = 400, y = 300, w = 100, h = 50 }, ";
        }
        // The closing () calls what XSellWindow { ... } returns, so the whole table, children
        // included, has to be complete before Run.
        lua += "Text { name = 'centertext1', w = 200, h = 20 }, Text { name = 'centertext2', w = 200, h = 20 }, "
               "Window { name = 'gamesite', x = 100, y = 500, w = 60, h = 20 } }()";
        Run(lua);
        xsell = TWindow::GetCast<TXSellWindow>(wm->GetTopModalWindow()->GetChildWindow("xs", -1));
        ASSERT_TRUE(xsell) << log.Joined();
    }
    TWindow* Child(const std::string& name) { return xsell->GetChildWindow(name.c_str(), -1); }
    // A child that does not exist counts as not shown, so a true result also proves that the child
    // was created.
    bool Shown(const std::string& name) { return Child(name) && (Child(name)->GetFlags() & TWindow::kWindowEnabled); }
    std::string TextOf(const std::string& name) {
        TText* t = TWindow::GetCast<TText>(Child(name));
        // The marker tells a missing or non-text child apart from a text that is empty.
        return t ? kxtest::Std(t->GetText()) : "<none>";
    }
    // What the browser got, after giving a started one time to write.
    std::string Opened(size_t lines) {
        // The browser runs as a separate process, so its record is polled: up to 200 tries 10 ms
        // apart, about 2 s. It returns as soon as enough lines are there; after that the last read
        // returns whatever was written, and the caller's comparison shows it.
        for (int i = 0; i < 200; ++i) {
            std::string text = kxtest::ReadFile(opened);
            if (std::count(text.begin(), text.end(), '\n') >= long(lines)) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return kxtest::ReadFile(opened);
    }
};

TEST_F(XSellFixture, EngineRegistersTheTypeAndTheFileFillsTheSlots) {
    // The entries cover the different cases: one with link text, one without, an unknown element
    // between them, and one with an escaped ampersand. The unknown element takes up no slot, so
    // "Third" lands in slot 3, not 4.
    WriteAsset("xsell/xsell.xml",
               "<xsell>"
               "<gameinfo description=\"Find the lost keys.\" linktext=\"Play now\" link=\"https://example.org/keys\"/>"
               "<gameinfo description=\"Match the cards.\" link=\"https://example.org/cards\"/>"
               "<other link=\"https://example.org/ignored\"/>"
               "<gameinfo description=\"Third\" linktext=\"More\" link=\"https://example.org/third?a=1&amp;b=2\"/>"
               "<sitelink link=\"https://example.org/\"/>"
               "<centertext text1=\"More games\" text2=\"from our friends\"/>"
               "</xsell>");
    Open();
    Run("SetupXSell()");
    // The anchor's id is the name of the button in the same slot, which ties the link in the text
    // to that button.
    EXPECT_EQ(TextOf("descrip1"),
              "Find the lost keys. <u><font color=\"003cff\"><a id='xsellbutton1'>Play now</a></font></u>");
    // Without linktext the description stands alone, with no anchor added, although the entry has
    // a link.
    EXPECT_EQ(TextOf("descrip2"), "Match the cards.");
    EXPECT_EQ(kxtest::Std(xsell->GetLink(3)), "https://example.org/third?a=1&b=2");
    // Index 0 holds the site link; the game links start at 1.
    EXPECT_EQ(kxtest::Std(xsell->GetLink(0)), "https://example.org/");
    EXPECT_EQ(TextOf("centertext1"), "More games");
    EXPECT_EQ(TextOf("centertext2"), "from our friends");
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Shown("descrip" + std::to_string(i)), i <= 3) << i;
        EXPECT_EQ(Shown("xsellbutton" + std::to_string(i)), i <= 3) << i;
    }
    EXPECT_TRUE(Shown("gamesite"));
    // Each button is centred on its laid-out place: (400, 300) and 100 x 50 give (350, 275).
    EXPECT_EQ(Child("xsellbutton1")->GetRect().left, 350);
    EXPECT_EQ(Child("xsellbutton1")->GetRect().top, 275);
    // Centred on x = 100 with a width of 60: 100 - 60 / 2 = 70.
    EXPECT_EQ(Child("gamesite")->GetRect().left, 70);

    Run("LaunchGameLink(3) LaunchGameLink(0)");
    // Two browsers started at once may write in either order.
    std::string both = Opened(2);
    EXPECT_NE(both.find("https://example.org/third?a=1&b=2\n"), std::string::npos) << both;
    EXPECT_NE(both.find("https://example.org/\n"), std::string::npos) << both;
    // Exactly two lines means that each launch passed one argument and the & did not split the
    // address.
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 2);
}

TEST_F(XSellFixture, SevenLinksAreKeptAndOtherNumbersOpenNothing) {
    // Nine linked games and one without a link give ten entries for eight slots, so both the slot
    // limit and the lower link limit are passed.
    std::string xml = "<xsell>";
    for (int i = 1; i <= 9; ++i)
        xml += "<gameinfo description=\"Game " + std::to_string(i) + "\" link=\"https://example.org/" + std::to_string(i) + "\"/>";
    xml += "<gameinfo description=\"Empty\"/></xsell>";
    WriteAsset("xsell/xsell.xml", xml);
    Open();
    Run("SetupXSell()");
    EXPECT_EQ(TextOf("descrip8"), "Game 8");  // the text still shows, without a link
    EXPECT_EQ(kxtest::Std(xsell->GetLink(7)), "https://example.org/7");
    // The file gives game 8 a link, but only numbers 1 to 7 are kept, so asking for 8 yields an
    // empty string.
    EXPECT_EQ(kxtest::Std(xsell->GetLink(8)), "");
    EXPECT_FALSE(Shown("gamesite"));  // no site link
    // The three numbers that must open nothing come first: 8 is past the kept links, -1 is out of
    // range and 0 has no site link here. Link 7 comes last and gives Opened a line to wait for.
    Run("LaunchGameLink(8) LaunchGameLink(-1) LaunchGameLink(0) LaunchGameLink(7)");
    EXPECT_EQ(Opened(1), "https://example.org/7\n");
    EXPECT_TRUE(log.Contains("LaunchGameLink: no link 8"));
}

TEST_F(XSellFixture, MissingFileHidesEverySlotAndOpensNothing) {
    Open();
    Run("SetupXSell()");
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Shown("descrip" + std::to_string(i))) << i;
    // Centring does not depend on the file: the button still moves from 400 to 400 - 100 / 2 =
    // 350, even though nothing was loaded.
    EXPECT_EQ(Child("xsellbutton2")->GetRect().left, 350);
    Run("LaunchGameLink(1) LaunchGameLink(0)");
    // There is no line to poll for when nothing should be opened, so a fixed pause gives a wrongly
    // started browser time to write.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Comparing with a file that was never created avoids relying on what ReadFile returns for a
    // missing one.
    EXPECT_EQ(kxtest::ReadFile(opened), kxtest::ReadFile(dir / "never-written"));
    EXPECT_TRUE(log.Contains("xsell/xsell.xml"));
}

}  // namespace
