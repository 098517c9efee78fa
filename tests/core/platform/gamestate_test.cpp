/*
 * Tests the game-state store: named text values with counters, a mute value that drives the
 * volume, handlers that are asked before the store, and Lua globals that lead to it. The fixture
 * backs the volume control with its own fields, so tests can see and count volume changes. Store,
 * volume control and script source are all set through static calls, so teardown destroys the
 * store first and then resets both hooks for the next test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {
struct GameStateTest : ::testing::Test {
    float volume = 0.8f;
    int volumeSets = 0;
    TGameState* store = nullptr;

    void SetUp() override {
        // The callbacks hold this fixture's address, so TearDown has to replace them before the
        // fixture is gone.
        TGameState::SetVolumeControl({[this] { return volume; },
                                      [this](float v) {
                                          volume = v;
                                          ++volumeSets;
                                      }});
        store = TGameState::CreateInstance();
    }
    void TearDown() override {
        TGameState::DestroyInstance();
        TGameState::SetVolumeControl({});
        TGameState::SetScriptStateSource(nullptr);
    }
};

// Logs each change offered to it and gives fixed answers to the queries. The log is borrowed and
// must outlive the last SetState call.
class TRecordingHandler : public TGameStateHandler {
public:
    explicit TRecordingHandler(std::string* log) : mLog(log) {}
    bool SetState(const char* name, const char* value) override {
        *mLog += std::string(name) + "=" + value + ";";
        // True claims the change and keeps the store from acting on it; false passes it on.
        return std::string(name) == "claimed" || std::string(name) == "mute";
    }
    const char* GetState(const char* name, const char* value) override {
        return std::string(name) == "replaced" ? "by handler" : value;
    }
    bool QueryRestartMode() override { return true; }
    bool QueryJumpToMenu() override { return false; }
    bool QueryMuteGame() override { return true; }
    std::string* mLog;
};
}  // namespace

TEST(GameStateInstance, NeedsThePlatformOrAnExplicitCreation) {
    ASSERT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    SetState("x", "1");  // the script's _SetState: no store, no platform: nothing happens
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    TGameState* store = TGameState::CreateInstance();
    EXPECT_EQ(TGameState::GetInstance(), store);
    EXPECT_EQ(TGameState::CreateInstance(), store);
    TGameState::DestroyInstance();
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
}

TEST_F(GameStateTest, CountersAndPlainValues) {
    EXPECT_EQ(Std(store->GetState("never")), "");
    // The "++" prefix adds one to the number kept under the rest of the name and ignores the value
    // passed. A missing number counts as 0, so the two calls give 1 and then 2.
    store->SetState("++count", "ignored");
    EXPECT_EQ(Std(store->GetState("count")), "1");
    store->SetState("++count", 0);
    EXPECT_EQ(Std(store->GetState("count")), "2");
    store->SetState("level", 12);
    EXPECT_EQ(Std(store->GetState("level")), "12");
    store->SetState("big", "2147483647");
    store->SetState("++big", "");
    EXPECT_EQ(Std(store->GetState("big")), "2147483647");  // stays at the top, no overflow
    EXPECT_FALSE(store->QueryRestartMode());
    EXPECT_FALSE(store->QueryJumpToMenu());
}

TEST_F(GameStateTest, MuteSavesTheVolumeOnceAndRestoresIt) {
    store->SetState(TGameState::kMute, "1");
    EXPECT_EQ(volume, 0.0f);
    store->SetState(TGameState::kMute, "1");  // already muted: the saved volume stays 0.8
    store->SetState(TGameState::kMute, "0");
    EXPECT_EQ(volume, 0.8f);
    // The first mute and the unmute make one set each; the repeated mute makes none.
    EXPECT_EQ(volumeSets, 2);
    store->SetState(TGameState::kMute, "0");
    EXPECT_EQ(volumeSets, 2);

    // A number other than 1 mutes as well, as long as it is not 0.
    store->SetState(TGameState::kMute, "2");
    EXPECT_TRUE(store->QueryMuteGame());
    store->SetState(TGameState::kMute, "loud");  // not a number: 0, unmutes
    EXPECT_FALSE(store->QueryMuteGame());
    EXPECT_EQ(volume, 0.8f);
}

TEST_F(GameStateTest, HandlersComeFirst) {
    std::string seen;
    TGameState::AddHandler(new TRecordingHandler(&seen));
    // The prefix is resolved before the handler is asked, so it sees "claimed" with the new count
    // 1, not "++claimed".
    store->SetState("++claimed", "");
    store->SetState(TGameState::kMute, "1");  // claimed by the handler: no volume change
    EXPECT_EQ(seen, "claimed=1;mute=1;");
    EXPECT_EQ(volumeSets, 0);
    EXPECT_EQ(Std(store->GetState("replaced")), "by handler");
    EXPECT_TRUE(store->QueryRestartMode());
    EXPECT_FALSE(store->QueryJumpToMenu());
    // The handler's answer counts here, although the volume was never touched.
    EXPECT_TRUE(store->QueryMuteGame());
}

TEST_F(GameStateTest, ScriptGlobals) {
    TScript script;
    // The globals are registered while a store is being created, so the one from SetUp has to go
    // and a new one be made once the source is set.
    TGameState::DestroyInstance();
    TGameState::SetScriptStateSource([&script] { return script.GetLuaState(); });
    store = TGameState::CreateInstance();  // registers the globals in the script's state
    ASSERT_EQ(script.DoLuaString("_SetState('mute', '1') _SetState('++plays', 'x') "
                                 "plays = GetState('plays') muted = QueryMuteGame() "
                                 "restart = QueryRestartMode() menu = QueryJumpToMenu()"),
              0);
    EXPECT_EQ(Std(store->GetState("plays")), "1");
    lua_State* L = script.GetLuaState();
    // Leaves the four results at stack positions 1 to 4. The stack is emptied afterwards so that
    // the next results start at position 1 again.
    ASSERT_EQ(script.DoLuaString("return plays, muted, restart, menu", -1, 4), 0);
    EXPECT_STREQ(lua_tostring(L, 1), "1");
    EXPECT_TRUE(lua_toboolean(L, 2));
    EXPECT_FALSE(lua_toboolean(L, 3));
    EXPECT_FALSE(lua_toboolean(L, 4));
    lua_settop(L, 0);

    // Without a store the globals read empty and false, and setting does nothing.
    TGameState::DestroyInstance();
    ASSERT_EQ(script.DoLuaString("_SetState('a', 'b') return GetState('a'), QueryMuteGame()", -1, 2), 0);
    EXPECT_STREQ(lua_tostring(L, 1), "");
    EXPECT_FALSE(lua_toboolean(L, 2));
    lua_settop(L, 0);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
}
