#pragma once
// A real platform for the menu screens: the window fixture's screen, window script and
// temporary folders, the sound manager on the dummy driver, the preference file's key, and
// every game singleton reset around each test. Windows are made in C++ inside a pushed
// dialog and initialised from a Lua style table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/platform/prefs.h"
#include "core/script/luatable.h"
#include "core/sound/soundmanager.h"
#include "core/window/window_fixture.h"
#include "core/window/windowstyle.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"
#include "support/ogg_writer.h"

namespace menutest {

inline void ResetGameSingletons() {
    TSettings::DeleteSettings();
    LevelSelector::ResetInstance();
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    HighScoreManager::ResetInstance();
    ScreenFader::DestroyInstance();
    ScreenFader::SetNextAction(nullptr);
}

struct MenuFixture : kxtest::WindowFixture {
    TSoundManager* sound = nullptr;

    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        WindowFixture::SetUp();
        TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
        ASSERT_TRUE(platform->InitSound());
        sound = platform->GetSoundManager();
        ResetGameSingletons();
    }
    void TearDown() override {
        ResetGameSingletons();
        WindowFixture::TearDown();
        TPlatform::ClearConfig();
    }
    // Settings with `names` as players (the last one current).
    TSettings* MakeSettings(std::initializer_list<const char*> names = {}) {
        TSettings* settings = TSettings::CreateSettings();
        for (const char* name : names) settings->CreateNewUser(name);
        return settings;
    }
    // A short sound file at an asset name.
    void WriteSound(const std::string& name) {
        kxtest::TOggSpec spec;
        spec.frames = 4410;
        WriteAsset(name, kxtest::MakeOgg(spec));
    }
    // Adopts the window into the parent and runs Init with the style table's text.
    template <class W>
    W* Make(TWindow* parent, W* window, const std::string& style = "{}") {
        parent->AdoptChild(window, true);
        EXPECT_EQ(script->DoLuaString(("return " + style).c_str(), -1, 1), 0);
        TLuaTable table(L);
        TWindowStyle s(&table);
        window->Init(s);
        window->PostChildrenInit(s);
        return window;
    }
    // A plain named child (a button the class only shows and hides).
    TWindow* Child(TWindow* parent, const char* name) {
        auto* w = new TWindow();
        w->SetName(name);
        parent->AdoptChild(w, true);
        return w;
    }
    static bool Shown(TWindow* parent, const char* name) {
        TWindow* w = parent->GetChildWindow(name, -1);
        return w && (w->GetFlags() & TWindow::kWindowEnabled) != 0;
    }
};

}  // namespace menutest
