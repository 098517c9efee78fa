#pragma once
// A hidden-object scene on a real platform (off-screen, no pictures): the game flow with
// one scene, a player, the scoring settings, the real screen script of the scene, a
// settable clock and an injected hit test (an object is hit exactly at its position).
// DoModal and SwapToModal are recorded instead of run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/foundation/stringtable.h"
#include "core/window/modalwindow.h"
#include "game/data/data_fixture.h"
#include "game/hiddenobject/hiddenobjectgame.h"
#include "game/shell/screenfader.h"
#include "game/shell/windowtypes.h"
#include "scene_fixture.h"

namespace scenetest {

inline std::string SourceFile(const std::string& rel) {
    std::ifstream in(std::string(KX_SOURCE_DIR) + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SceneFixture : datatest::DataFixture {
    HiddenObjectGame* scene = nullptr;
    uint32_t now = 100000;
    int nextCount = 0;

    // Scoring settings: 3 hints, penalties of 50 points or 10 s, a quick-find bonus of
    // 100, a time-save bonus of 500 within half the level time.
    virtual std::string Settings() const {
        return "<settings><HintCount>3</HintCount><PenaltyScore>50</PenaltyScore><PenaltyTime>10000</PenaltyTime>"
               "<BonusScore>100</BonusScore><BonusTimeLimitPercentage>50</BonusTimeLimitPercentage>"
               "<TimeSaveBonusScore>500</TimeSaveBonusScore></settings>";
    }
    virtual int LevelTime() const { return 300000; }
    virtual std::string LevelText() const { return LevelXml(Candidates(12), LevelTime()); }
    virtual bool Timeless() const { return false; }
    // More files of the asset tree, written before the scene is made.
    virtual void WriteMoreAssets() {}
    // Before the first display change (the player's settings make one): the place to choose
    // another video driver than the off-screen one.
    virtual void BeforeDisplay() {}

    void SetUp() override {
        DataFixture::SetUp();
        BeforeDisplay();
        ScreenFader::DestroyInstance();
        ScreenFader::SetNextAction([this] { ++nextCount; });
        RegisterSceneWindowTypes(*platform->GetWindowManager());
        WriteAsset("settings.xml", Settings());
        WriteAsset("levels/one/Level.xml", LevelText());
        WriteAsset("HiddenObject/Script/hiddenobjectgame.lua", SourceFile("assets/HiddenObject/script/hiddenobjectgame.lua"));
        WriteFlow({{"HiddenObject/Script/hiddenobjectgame.lua", "levels/one/Level.xml"}, {"next.lua", "x"}});
        MakeSettings({"Ann"});
        Run("opened = '' function DoModal(f) opened = opened .. f .. ';' end");
        RecordSwaps();
        LevelSelector::GetInstance()->LoadGameFlow();
        // The mode is chosen on the menu, before the game starts (a change drops the game).
        if (Timeless()) SavableGameData::GetInstance()->SetTimelessMode(true);
        LevelSelector::GetInstance()->ChangeToNextLevel();  // screen 0, saved
        ScoreManager::GetScoreMgr()->ResetToDefault();
        WriteMoreAssets();
        scene = MakeScene();
    }
    void TearDown() override {
        ScreenFader::DestroyInstance();
        ScreenFader::SetNextAction(nullptr);
        DataFixture::TearDown();
    }

    // Runs the scene's screen script in a new modal window and returns its scene.
    HiddenObjectGame* MakeScene() {
        Run("PushModal('thegame') ReadFile('HiddenObject/Script/hiddenobjectgame.lua')");
        TModalWindow* top = platform->GetWindowManager()->GetTopModalWindow();
        auto* made = TWindow::GetCast<HiddenObjectGame>(top ? top->GetChildWindow("game", -1) : nullptr);
        EXPECT_NE(made, nullptr) << log.Joined();
        if (!made) return nullptr;
        made->SetClockSource([this] { return now; });
        made->GetLevel().SetHitTest([](const MarrowickImage& image, const TPoint& p) {
            const TDrawSpec at = image.GetLocation();
            return static_cast<int>(at.mMatrix.m[2][0]) == p.x && static_cast<int>(at.mMatrix.m[2][1]) == p.y;
        });
        return made;
    }
    TWindow* Child(const char* name) {
        TModalWindow* top = platform->GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(name, -1) : nullptr;
    }
    bool Enabled(const char* name) {
        TWindow* w = Child(name);
        return w && (w->GetFlags() & TWindow::kWindowEnabled);
    }

    void Frame(uint32_t ms = 50) {
        now += ms;
        scene->OnTaskAnimate();
    }
    void Frames(int count, uint32_t ms = 50) {
        for (int i = 0; i < count; ++i) Frame(ms);
    }
    // Loads, takes the first click and waits until the fader is idle.
    void Reveal() {
        for (int i = 0; i < 100 && !scene->GetLoadScreen().IsLoadCompleted(); ++i) Frame();
        ASSERT_TRUE(scene->GetLoadScreen().IsLoadCompleted());
        scene->OnMouseDown(TPoint(1, 1));
        for (int i = 0; i < 100 && !(scene->GetLoadScreen().IsDisabled() && ScreenFader::GetInstance()->IsIdle()); ++i)
            Frame();
        ASSERT_TRUE(ScreenFader::GetInstance()->IsIdle());
    }
    TPoint At(int slot) {
        Level& level = scene->GetLevel();
        const TDrawSpec at = level.GetObjects()[level.GetListedIndexes()[slot]].GetLocation();
        return TPoint(static_cast<int>(at.mMatrix.m[2][0]), static_cast<int>(at.mMatrix.m[2][1]));
    }
    int PointsOf(int slot) { return scene->GetLevel().GetObjects()[scene->GetLevel().GetListedIndexes()[slot]].GetScore(); }
    // A point where nothing lies.
    static TPoint Nowhere() { return TPoint(7, 9); }
    void Click(TPoint p) { scene->OnMouseDown(p); }
    // Runs frames until the found object's zoom is over.
    void SettleZoom() { Frames(25); }
    // Finds the ten listed objects two seconds apart (too slow for a quick-find bonus);
    // the points they scored.
    int FindAllSlowly() {
        int points = 0;
        for (int slot = 0; slot < 10; ++slot) {
            now += 2000;
            Click(At(slot));
            points += PointsOf(slot);
            SettleZoom();
        }
        return points;
    }

    ScoreManager* Scores() { return ScoreManager::GetScoreMgr(); }
    SavableGameData* Saved() { return SavableGameData::GetInstance(); }
};

}  // namespace scenetest
