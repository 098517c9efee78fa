// The dialogs a mini-game opens over its screen (help, skip, pause and the result panel),
// made by the game's own scripts and pictures and drawn on an off-screen display: a button
// of the screen that shows is either wholly clear of the dialog or hidden, never cut in
// two by its edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/event.h"
#include "core/window/button.h"
#include "game/minigames/concentration.h"
#include "game/minigames/mastermind.h"
#include "game/minigames/simon.h"
#include "minigamescreen_fixture.h"

namespace {

namespace fs = std::filesystem;

struct DialogCover : minigametest::MiniGameScreenFixture {
    void SetUp() override {
        MiniGameScreenFixture::SetUp();
        const fs::path source = fs::path(KX_SOURCE_DIR) / "assets";
        const fs::path assets = dir.Path() / "res" / "assets";
        for (const char* folder : {"HiddenObject/script", "HiddenObject/UI", "GameStatistics", "Concentration", "Mastermind",
                                   "Simon", "fonts"}) {
            fs::create_directories((assets / folder).parent_path());
            fs::copy(source / folder, assets / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        for (const char* file : {"settings.xml", "common.xml", "strings.xml", "messagestrings.xml"})
            fs::copy_file(source / file, assets / file, fs::copy_options::overwrite_existing);
        TFile::ScanForResources();
        platform->SetDisplay(800, 600, false);
    }
    // Frames drawn `ms` apart.
    void Frames(int n, uint32_t ms) {
        for (int i = 0; i < n; ++i) Pass(ms);
    }
    template <class Predicate>
    void FramesUntil(Predicate done) {
        for (int i = 0; i < 100 && !done(); ++i) Pass(50);
    }
    std::string TopName() { return wm->GetTopModalWindow()->GetName().c_str(); }

    static TRect RectOf(TWindow* w) {
        TRect r{0, 0, 0, 0};
        if (w) w->GetWindowRect(&r);
        return r;
    }
    static bool Overlaps(const TRect& a, const TRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    static bool Inside(const TRect& a, const TRect& outer) {
        return a.left >= outer.left && a.right <= outer.right && a.top >= outer.top && a.bottom <= outer.bottom;
    }
    static std::string Text(const TRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // The screen's buttons (its TButtons and their greyed stand-ins), not those of the
    // dialogs above it, which the window tree keeps inside the screen's modal window.
    static void CollectButtons(TWindow* w, std::vector<TWindow*>& out) {
        struct Spider : TWindowSpider {
            std::vector<TWindow*>* out;
            bool Process(TWindow* child) override {
                if (child->GetFlags() & TWindow::kWindowModal) return true;
                const std::string name = child->GetName().c_str();
                if (TWindow::GetCast<TButton>(child) || name.ends_with("_Disabled")) out->push_back(child);
                CollectButtons(child, *out);
                return true;
            }
        } spider;
        spider.out = &out;
        w->ForEachChild(&spider, false);
    }
    // The shown buttons of the screen (or those named, shown or not) that the rectangle
    // covers in part: "name at rect".
    std::vector<std::string> CutButtons(const TRect& dialog, const std::vector<std::string>& named = {}) {
        std::vector<TWindow*> buttons;
        CollectButtons(screenModal, buttons);
        std::vector<std::string> cut;
        for (TWindow* b : buttons) {
            const TRect r = RectOf(b);
            if (named.empty() ? !b->IsEnabled() : std::ranges::find(named, b->GetName().c_str()) == named.end())
                continue;
            if (Overlaps(r, dialog) && !Inside(r, dialog)) cut.push_back(std::string(b->GetName().c_str()) + " at " + Text(r));
        }
        return cut;
    }
    // The open modal dialog's picture (a mini-game dialog's, or the pause panel's).
    TRect DialogRect() {
        TModalWindow* top = wm->GetTopModalWindow();
        TWindow* picture = top->GetChildWindow("picture", -1);
        if (!picture) picture = top->GetChildWindow("panelpicture", -1);
        EXPECT_NE(picture, nullptr) << TopName();
        const TRect r = RectOf(picture);
        EXPECT_GT(r.right - r.left, 100) << TopName() << ": the dialog's picture was not loaded";
        return r;
    }

    TModalWindow* screenModal = nullptr;
};

struct Game {
    const char* script;
    const char* window;  // the game's window in its script
    const char* help;    // the help button and the help dialog
    const char* helpDialog;
};

const Game kGames[] = {
    {"Concentration/Script/concentration.lua", "concentration", "hint", "concentrationhelp"},
    {"Mastermind/Script/mastermind.lua", "mastermind", "hint", "mastermindhelp"},
    {"Simon/Script/simon.lua", "simon", "simonhint", "simonhelp"},
};

// Help (by its button, closed by Return), skip (closed by Escape) and pause (by Escape) over
// each game, and its result panel.
TEST_F(DialogCover, NoButtonOfAMiniGameIsCutByItsDialogs) {
    for (const Game& game : kGames) {
        SCOPED_TRACE(game.script);
        OpenFlow(game.script, "");
        TWindow* window = wm->GetTopModalWindow()->GetChildWindow(game.window, -1);
        ASSERT_NE(window, nullptr) << log.Joined();
        screenModal = window->FindParentModal();
        const std::string screenName = TopName();
        TWindow* help = screenModal->GetChildWindow(game.help, -1);
        FramesUntil([&] { return help->IsEnabled(); });  // shown once the screen has faded in
        ASSERT_TRUE(help->IsEnabled()) << log.Joined();
        EXPECT_EQ(CutButtons(TRect{0, 0, 800, 600}), std::vector<std::string>{}) << "on the screen itself";

        const TRect at = RectOf(help);
        Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        FramesUntil([&] { return TopName() == game.helpDialog; });
        ASSERT_EQ(TopName(), game.helpDialog) << log.Joined();
        Frames(3, 50);
        EXPECT_EQ(CutButtons(DialogRect()), std::vector<std::string>{}) << "under the help";
        // Return closes the help, as it confirms every dialog.
        wm->GetTopModalWindow()->OnChar(TEvent::kEnter);
        FramesUntil([&] { return TopName() == screenName; });
        ASSERT_EQ(TopName(), screenName) << "Return closes the help";
        Frames(3, 50);

        Run("SendGameMessage('activateSkip')");
        FramesUntil([&] { return TopName() == "skipdialog"; });
        ASSERT_EQ(TopName(), "skipdialog") << log.Joined();
        Frames(3, 50);
        EXPECT_EQ(CutButtons(DialogRect()), std::vector<std::string>{}) << "under the skip question";
        // Escape answers No: the question closes and the puzzle stays.
        wm->GetTopModalWindow()->OnChar(TEvent::kEscape);
        FramesUntil([&] { return TopName() == screenName; });
        ASSERT_EQ(TopName(), screenName) << "Escape closes the skip question";
        EXPECT_NE(wm->GetTopModalWindow()->GetChildWindow(game.window, -1), nullptr) << "the puzzle was not skipped";
        Frames(12, 50);  // the skip zoom shrinks away

        window->OnKeyDown(TEvent::kEscape, 0);
        FramesUntil([&] { return TopName() == "pausemenu"; });
        ASSERT_EQ(TopName(), "pausemenu") << log.Joined();
        Frames(3, 50);
        EXPECT_EQ(CutButtons(DialogRect()), std::vector<std::string>{}) << "under the pause dialog";
        Run("SendGameMessage('resume') PopModal('pausemenu')");
        FramesUntil([&] { return TopName() == screenName; });
        Frames(12, 50);
        EXPECT_TRUE(help->IsEnabled()) << "the column is back once the dialogs have gone";

        // The result panel is drawn by the screen, under its buttons; when it shows, the
        // greyed stand-ins take the place of pause, help and skip, so none of the column
        // may reach into it.
        const ResultPanel* panel = nullptr;
        if (auto* c = TWindow::GetCast<Concentration>(window)) panel = &c->GetPanel();
        if (auto* m = TWindow::GetCast<Mastermind>(window)) panel = &m->GetPanel();
        if (auto* s = TWindow::GetCast<Simon>(window)) panel = &s->GetPanel();
        ASSERT_NE(panel, nullptr);
        const TRect p = panel->GetRect();
        EXPECT_GT(p.right - p.left, 100) << "the panel's picture was not loaded";
        const std::string h = game.help;
        EXPECT_EQ(CutButtons(p, {"pause", h, "skip", "pause_Disabled", h + "_Disabled", "skip_Disabled"}),
                  std::vector<std::string>{})
            << "beside the result panel";

        wm->GetTopModalWindow()->DestroyAllChildren();
        LevelSelector::ResetInstance();
    }
}

}  // namespace
