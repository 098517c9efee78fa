#pragma once
// A real window system (no display unless a test opens one) with the mini-game window
// types, a script whose main coroutine runs the lines the screens send, and the game-side
// singletons reset after each test.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/window/window_fixture.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/minigames/concentration.h"
#include "game/minigames/mastermind.h"
#include "game/minigames/simon.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"
#include "game/shell/windowtypes.h"

namespace minigametest {

struct MiniGameScreenFixture : kxtest::WindowFixture {
    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        WindowFixture::SetUp();
        RegisterMiniGameWindowTypes(*wm);
        ScreenFader::SetNextAction([this] { ++leaves; });
        PushDialog("dialog");
        // The script's main coroutine, which runs the lines the screens send.
        WriteAsset("main.lua", "return function() while true do WaitForMessage() end end");
        ASSERT_TRUE(script->RunScript("main.lua"));
        Pass(0);
    }
    void TearDown() override {
        wm->GetTopModalWindow()->DestroyAllChildren();
        ScreenFader::SetNextAction(nullptr);
        ScreenFader::DestroyInstance();
        LevelSelector::ResetInstance();
        ScoreManager::ResetInstance();
        SavableGameData::ResetInstance();
        TSettings::DeleteSettings();
        Concentration::SetRandomForTests(nullptr);
        Mastermind::SetRandomForTests(nullptr);
        Simon::SetRandomForTests(nullptr);
        WindowFixture::TearDown();
    }
    // Opens the first screen of a game flow of one entry, that script with that Information.
    void OpenFlow(const std::string& screenScript, const std::string& information) {
        WriteAsset("gameflow.xml", "<GameFlow><Screen><Script>" + screenScript + "</Script><Information>" +
                                       information + "</Information></Screen></GameFlow>");
        LevelSelector* flow = LevelSelector::GetInstance();
        flow->LoadGameFlow();
        flow->SetLevel(-1);
    }
    int leaves = 0;
};

}  // namespace minigametest
