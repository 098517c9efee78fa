#pragma once
// A real platform in a temporary folder for the players, scores, saved game and game-flow
// tests: the window manager with its window script, the encryption key of the preference
// file, and every game singleton reset before and after each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/platform/prefs.h"
#include "core/script/luahelpers.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/settings.h"
#include "support/test_support.h"

namespace datatest {

inline const char* const kKey = "a2VzdHJlbAAA";

// High-score rows as (name, score).
using Rows = std::vector<std::pair<std::string, int>>;

// The table's rows up to the first empty one.
inline Rows Table(const HighScoreManager& h) {
    Rows rows;
    for (int r = 0; r < HighScoreManager::kRows; ++r) {
        str name;
        int score = -1;
        h.GetHighScore(r, name, score);
        if (name.empty() && score == 0) break;
        rows.emplace_back(kxtest::Std(name), score);
    }
    return rows;
}

// The rows of a high-score file on the disk.
inline Rows DiskTable(const std::string& path) {
    std::string bytes = kxtest::ReadFile(path);
    HighScoreManager table;
    table.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Table(table);
}

inline void ResetGameSingletons() {
    TSettings::DeleteSettings();
    LevelSelector::ResetInstance();
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    HighScoreManager::ResetInstance();
}

struct DataFixture : ::testing::Test {
    kxtest::TempDir dir;
    kxtest::DbgCapture log;
    kxtest::FakeTimer timer;
    TPlatform* platform = nullptr;
    TWindowScript* script = nullptr;
    lua_State* L = nullptr;
    std::filesystem::path oldCwd = std::filesystem::current_path();

    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        std::filesystem::create_directories(dir.Path() / "res" / "assets");
        setenv("KESTRELIX_RESOURCE_DIR", (dir / "res").c_str(), 1);
        kxtest::UseTempFolders(dir);
        TPlatformData::ResetProcessState();
        TPlatform::ClearConfig();
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
        script = platform->GetWindowManager()->GetScript();
        L = script->GetLuaState();
        ResetGameSingletons();
    }
    void TearDown() override {
        ResetGameSingletons();
        delete platform;
        std::filesystem::current_path(oldCwd);
        unsetenv("KESTRELIX_RESOURCE_DIR");
        TPlatformData::ResetProcessState();
        TPlatform::ClearConfig();
    }

    // A file of the asset tree, visible to the virtual file system at once.
    void WriteAsset(const std::string& name, const std::string& text) {
        dir.Write("res/assets/" + name, text);
        TFile::ScanForResources();
    }
    std::string UserFile(const std::string& name) const { return dir / ("user/" + name); }
    std::string CommonFile(const std::string& name) const { return dir / ("common/" + name); }

    // Runs Lua text in the window script; the test fails when it does not run.
    void Run(const std::string& text) { ASSERT_EQ(script->DoLuaString(text.c_str()), 0) << log.Joined(); }
    // The value of a Lua expression as text ("true", "false", "<nil>" or its text).
    std::string Eval(const std::string& expression) {
        std::string chunk = "return " + expression;
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "<error: " + error + ">";
        }
        std::string value = lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_isnil(L, -1)   ? "<nil>"
                            : lua_tostring(L, -1) ? lua_tostring(L, -1)
                                                  : lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return value;
    }
    // Replaces the window script's SwapToModal with one that records its argument in the
    // global "swapped" ("a;b;").
    void RecordSwaps() { Run("swapped = '' function SwapToModal(f) swapped = swapped .. f .. ';' end"); }

    // Settings with `names` as players (the last one current).
    TSettings* MakeSettings(std::initializer_list<const char*> names = {}) {
        TSettings* settings = TSettings::CreateSettings();
        for (const char* name : names) settings->CreateNewUser(name);
        return settings;
    }
    // "gameflow.xml" of Screen entries "script|information".
    void WriteFlow(std::initializer_list<std::pair<const char*, const char*>> screens) {
        std::string xml = "<GameFlow>";
        for (const auto& [s, i] : screens)
            xml += std::string("<Screen><Script>") + s + "</Script><Information>" + i + "</Information></Screen>";
        xml += "</GameFlow>";
        WriteAsset("gameflow.xml", xml);
    }
};

// The high-score file, which holds the rows of an earlier run (Seed).
struct SharedTableFixture : DataFixture {
    std::string File() const { return CommonFile("highscores.txt"); }
    void Seed(const Rows& rows) {
        HighScoreManager before;
        before.Init();
        for (const auto& [name, score] : rows) before.LogScoreFor(name.c_str(), score);
        before.Save();
    }
};

}  // namespace datatest
