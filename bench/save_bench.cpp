// The cost of one find's saving with a preference file of 20 players. A find saves the
// game twice (the level's save, then the scene's). Each save stores three values: the
// record, "newUser" and "timelessmode".
//  - ThreeRewritesPerSave: every value rewrites, encrypts and flushes the whole file (six
//    rewrites per find), as the store is used when each write is saved on its own;
//  - OneRewritePerSave: SavableGameData::SaveGame, which writes the three values in one
//    rewrite (two per find).
// The file goes to a temporary folder on the machine's own disk (fsync included).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/settings.h"
#include "support/test_support.h"

namespace {

constexpr int kPlayers = 20;

// Twenty players with their options, tutorials and a saved game in each mode.
struct TTwentyPlayers {
    kxtest::FileSandbox box;
    TSettings* settings = nullptr;
    TTwentyPlayers() {
        SetDbgSink([](const char*) {});
        TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
        box.Write("assets/gameflow.xml",
                  "<GameFlow><Screen><Script>a.lua</Script></Screen><Screen><Script>b.lua</Script></Screen></GameFlow>");
        TFile::ScanForResources();
        LevelSelector::GetInstance()->LoadGameFlow();
        settings = TSettings::CreateSettings();
        TPrefs* prefs = settings->GetPrefs();
        SavableGameData* save = SavableGameData::GetInstance();
        uint8_t record[SavableGameData::kRecordSize];
        save->SetLevel(1);
        save->GetRecord().Encode(record);
        for (int p = 0; p < kPlayers; ++p) {
            prefs->SetStr("name", str::getFormatted("Player %d", p), p, false);
            for (const char* key : {"soundlevel", "musiclevel"}) prefs->SetInt(key, 750, p, false);
            for (const char* key : {"soundoff", "timelessmode"}) prefs->SetInt(key, 0, p, false);
            for (const char* key : {"fullscreen", "bonuschkbox", "penaltychkbox", "concentrationinfo"})
                prefs->SetInt(key, 1, p, false);
            for (const char* key : {"hiddenobjectgame_tutorials", "concentration_tutorials", "mastermind_tutorials",
                                    "simon_tutorials", "newUser", "newUser_timeless"})
                prefs->SetInt(key, 0, p, false);
            prefs->SetBinary("SavableGameData", record, sizeof record, p, false);
            prefs->SetBinary("SavableGameData_timeless", record, sizeof record, p, false);
        }
        settings->SetCurrentUser(kPlayers / 2);
        ScoreManager::GetScoreMgr()->SetTotalScore(1500);
    }
    ~TTwentyPlayers() {
        TSettings::DeleteSettings();
        SavableGameData::ResetInstance();
        LevelSelector::ResetInstance();
        ScoreManager::ResetInstance();
    }
};

void ThreeRewritesPerSave(benchmark::State& state) {
    TTwentyPlayers players;
    TPrefs* prefs = players.settings->GetPrefs();
    SavableGameData* save = SavableGameData::GetInstance();
    int user = static_cast<int>(save->GetCurrentUserID());
    uint8_t record[SavableGameData::kRecordSize];
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            save->GetRecord().Encode(record);
            prefs->SetBinary("SavableGameData", record, sizeof record, user, true);
            prefs->SetInt("newUser", 0, user, true);
            prefs->SetInt("timelessmode", 0, user, true);
        }
    }
    state.counters["rewrites/find"] = 6;
}
BENCHMARK(ThreeRewritesPerSave)->Unit(benchmark::kMillisecond);

void OneRewritePerSave(benchmark::State& state) {
    TTwentyPlayers players;
    SavableGameData* save = SavableGameData::GetInstance();
    for (auto _ : state) {
        save->SaveGame();
        save->SaveGame();
    }
    state.counters["rewrites/find"] = 2;
}
BENCHMARK(OneRewritePerSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
