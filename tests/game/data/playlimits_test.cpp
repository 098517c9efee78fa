#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "game/hiddenobject/playlimits.h"
#include "game/shell/playernotice.h"

using Record = SavableGameData::Record;
using Examination = SavableGameData::Examination;

namespace {

// A level file of `objects` objects, the first `candidates` of them to find, at `points`
// each (the others at 900, which no find can earn).
std::string LevelXml(int timeLimit, int objects, int candidates, int points) {
    std::string xml = "<Level><LevelTime>" + std::to_string(timeLimit) + "</LevelTime><HiddenObjectList>";
    for (int i = 0; i < objects; ++i)
        xml += std::string("<HiddenObject><Object>o") + std::to_string(i) + "</Object><IsHiddenObject>" +
               (i < candidates ? "True" : "False") + "</IsHiddenObject><PointScore>" +
               std::to_string(i < candidates ? points : 900) + "</PointScore></HiddenObject>";
    return xml + "</HiddenObjectList></Level>";
}

// A story, the Attic (12 objects, 60 s, 30 points), a mini-game, the Cellar (15 objects, 90 s,
// 20 points), with a quick find worth 100 and the time-save bonus 500. What play can reach,
// worked out by hand: the Attic gives at most 10 x (30 + 100) + 500 = 1800, the Cellar
// 10 x (20 + 100) + 500 = 1700.
struct PlayLimitsTest : datatest::DataFixture {
    static constexpr int kAttic = 1800, kCellar = 1700;
    TSettings* settings = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        WriteAsset("settings.xml",
                   "<settings><HintCount>3</HintCount><BonusScore>100</BonusScore>"
                   "<TimeSaveBonusScore>500</TimeSaveBonusScore></settings>");
        WriteAsset("Attic.xml", LevelXml(60000, 12, 11, 30));
        WriteAsset("Cellar.xml", LevelXml(90000, 15, 12, 20));
        WriteFlow({{"story.lua", "Story/"},
                   {"HiddenObject/Script/hiddenobjectgame.lua", "Attic.xml"},
                   {"concentration.lua", "level1.xml"},
                   {"HiddenObject/Script/hiddenobjectgame.lua", "Cellar.xml"}});
        LevelSelector::GetInstance()->LoadGameFlow();
        settings = MakeSettings({"Ann", "Bob", "Cy"});
    }

    // A record as play leaves it: Ann half way through the Attic, Bob between the rooms, Cy in
    // the Cellar after a full Attic.
    static Record Played(int player) {
        Record r;
        for (int i = 0; i < 10; ++i) r.index[i] = i + player;
        for (int i = 0; i < 5; ++i) r.found[i] = true;
        r.level = player == 0 ? 1 : player == 1 ? 2 : 3;
        r.score = player == 0 ? 350 : player == 1 ? 1800 : 2100;
        r.levelScore = player == 1 ? 0 : 150;
        r.levelQuickFindBonus = player == 1 ? 0 : 200;
        r.elapsedTime = player == 1 ? 0 : 45000;
        r.hintCount = 3;
        r.levelHints = player == 1 ? 0 : 1;
        return r;
    }
    // Stored as a game from before the check value was kept: the record alone.
    void StoreUnchecked(TPrefs& prefs, int player, const Record& r) {
        uint8_t bytes[SavableGameData::kRecordSize];
        r.Encode(bytes);
        prefs.SetBinary("SavableGameData", bytes, sizeof bytes, player, true);
    }
    Examination Examine(const TPrefs& prefs, int player) {
        return SavableGameData::Examine(prefs, player, false, PlayLimits::FromGameFlow());
    }
};

TEST_F(PlayLimitsTest, LimitsComeFromTheRoomsAndTheScoringConstants) {
    PlayLimits limits = PlayLimits::FromGameFlow();
    EXPECT_EQ(limits.ScreenCount(), 4);
    EXPECT_EQ(limits.MostScoreThrough(0), 0);  // a story gives nothing
    EXPECT_EQ(limits.MostScoreThrough(1), kAttic);
    EXPECT_EQ(limits.MostScoreThrough(2), kAttic);
    EXPECT_EQ(limits.MostScore(), kAttic + kCellar);
    EXPECT_EQ(limits.MostLevelPoints(3), kCellar);
    EXPECT_EQ(limits.MostLevelPoints(2), kAttic);  // another screen: the largest room
    EXPECT_EQ(limits.LongestTime(1), 60000);
    EXPECT_EQ(limits.LongestTime(2), 90000);
    // The high-score table's limit is the same sum, doubled.
    const LevelSelector::GameFlow& flow = LevelSelector::GetInstance()->GetGameFlow();
    EXPECT_EQ(HighScoreManager::ReachableScore(flow.Script, flow.Information), 2 * (kAttic + kCellar));
    // A flow without a room bounds nothing but its screens.
    PlayLimits none = PlayLimits::FromFlow({"a.lua", "b.lua"}, {"A", "B"});
    EXPECT_FALSE(none.HasRooms());
    EXPECT_EQ(none.MostScoreThrough(1), INT_MAX);
    EXPECT_EQ(none.LongestTime(1), INT_MAX);
}

// A record without a check value is believed only within what play reaches on its screen;
// at a limit it is continued, one past it is damage, told like any refused saved game.
TEST_F(PlayLimitsTest, AnUncheckedRecordBeyondPlayIsRefusedAndTold) {
    struct Case {
        const char* what;
        int player;
        void (*change)(Record&);
        const char* why;  // null: continued
    };
    const Case cases[] = {
        {"as played", 0, [](Record&) {}, nullptr},
        {"the Attic's whole score", 0, [](Record& r) { r.score = kAttic; }, nullptr},
        {"a score past the Attic", 0, [](Record& r) { r.score = kAttic + 1; }, "its score"},
        {"596,588,852 points", 2, [](Record& r) { r.score = 596588852; }, "its score"},
        {"both rooms' score in the Cellar", 2, [](Record& r) { r.score = kAttic + kCellar; }, nullptr},
        {"the clock at the Attic's limit", 0, [](Record& r) { r.elapsedTime = 60000; }, nullptr},
        {"the clock past the Attic's limit", 0, [](Record& r) { r.elapsedTime = 60001; }, "its time"},
        {"1,516,775,845 ms", 2, [](Record& r) { r.elapsedTime = 1516775845; }, "its time"},
        // An object index past the room's costs only the choice of objects: the room chooses
        // ten afresh (Level), as for a checked record.
        {"an object past the Attic's", 0, [](Record& r) { r.index[9] = 12; }, nullptr},
        {"object 1,698,562,124", 2, [](Record& r) { r.index[3] = 1698562124; }, nullptr},
        {"a level's points past its room", 2, [](Record& r) { r.levelScore = kCellar + 1; }, "its level points"},
        {"a quick-find bonus past its room", 0, [](Record& r) { r.levelQuickFindBonus = 1 << 24; },
         "its level points"},
        {"a penalty past all points", 0, [](Record& r) { r.penalty = kAttic + 1; }, "its penalty"},
        {"hints used past what is held", 0, [](Record& r) { r.levelHints = 1000; }, "its count of hints"},
    };
    for (const Case& c : cases) {
        Record r = Played(c.player);
        c.change(r);
        StoreUnchecked(*settings->GetPrefs(), c.player, r);
        Examination found = Examine(*settings->GetPrefs(), c.player);
        if (!c.why) {
            EXPECT_EQ(found.kind, Examination::kGood) << c.what << ": " << kxtest::Std(found.why);
            continue;
        }
        EXPECT_EQ(found.kind, Examination::kDamaged) << c.what;
        EXPECT_EQ(kxtest::Std(found.why).rfind(c.why, 0), 0u) << c.what << ": " << kxtest::Std(found.why);
    }

    // A found flag the game never writes (it writes 0 and 1).
    uint8_t bytes[SavableGameData::kRecordSize];
    Played(0).Encode(bytes);
    bytes[41] = 0x40;
    settings->GetPrefs()->SetBinary("SavableGameData", bytes, sizeof bytes, 0, true);
    EXPECT_EQ(Examine(*settings->GetPrefs(), 0).kind, Examination::kDamaged);

    // Continue refuses it as it refuses any damaged saved game: a line, the notice, and the file
    // kept aside; the score never reaches the high-score table.
    Record flipped = Played(1);
    flipped.score = 596588852;
    StoreUnchecked(*settings->GetPrefs(), 1, flipped);
    PlayerNotice::Reset();
    settings->SetCurrentUser(1);
    SavableGameData* save = SavableGameData::GetInstance();
    log.Clear();
    EXPECT_FALSE(save->LoadGame());
    EXPECT_TRUE(log.Contains("the saved game of player 1 is damaged: its score")) << log.Joined();
    EXPECT_TRUE(PlayerNotice::Pending(PlayerNotice::kSavedGameDamaged));
}

// A record that matches its check value is as play wrote it: a clock left running under the
// time-up dialog passes the room's limit, and the game goes on from there.
TEST_F(PlayLimitsTest, ACheckedRecordIsNotJudgedByTheLimits) {
    Record r = Played(0);
    settings->SetCurrentUser(0);
    SavableGameData* save = SavableGameData::GetInstance();
    int index[10];
    std::copy(r.index, r.index + 10, index);
    save->SetHiddenObjects(index, r.found);
    save->SetLevel(1);
    ScoreManager::GetScoreMgr()->SetTotalTime(60000 + 40000);
    ScoreManager::GetScoreMgr()->SetTotalScore(r.score);
    save->SaveGame();
    EXPECT_EQ(Examine(*settings->GetPrefs(), 0).kind, Examination::kGood);
}

// Ann's game in the Attic chose its tenth object at index 11; the Attic has been made smaller
// since. Continued with or without a check value alike: the level, the score and the hints are
// kept, nothing is told or kept aside, and the room is left to choose its objects afresh.
TEST_F(PlayLimitsTest, ARoomChangedSinceItWasSavedKeepsTheLevelAndScore) {
    Record r = Played(0);
    r.index[9] = 11;
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "an older game's record");
        WriteAsset("Attic.xml", LevelXml(60000, 12, 11, 30));
        LevelSelector::ResetInstance();
        LevelSelector::GetInstance()->LoadGameFlow();
        settings->SetCurrentUser(0);
        SavableGameData* save = SavableGameData::GetInstance();
        if (checked) {
            save->SetHiddenObjects(r.index, r.found);
            save->SetLevel(r.level);
            ScoreManager::GetScoreMgr()->SetTotalTime(r.elapsedTime);
            ScoreManager::GetScoreMgr()->SetTotalScore(r.score);
            ScoreManager::GetScoreMgr()->SetHintCount(r.hintCount);
            save->SaveGame();
        } else {
            StoreUnchecked(*settings->GetPrefs(), 0, r);
            settings->GetPrefs()->SetInt("newUser", 0, 0, true);
        }
        WriteAsset("Attic.xml", LevelXml(60000, 10, 10, 30));
        LevelSelector::ResetInstance();
        LevelSelector::GetInstance()->LoadGameFlow();
        std::filesystem::remove(UserFile("prefs.dat.damaged"));
        PlayerNotice::Reset();
        log.Clear();
        ASSERT_TRUE(save->LoadGame()) << log.Joined();
        EXPECT_EQ(save->GetLevel(), 1);
        EXPECT_EQ(save->GetScore(), 350);
        EXPECT_EQ(save->GetHintCount(), 3);
        EXPECT_FALSE(PlayerNotice::Pending());
        EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat.damaged")));
        EXPECT_FALSE(save->CheckHiddenObjects(10)) << "the room chooses afresh";
    }
}

// A score no game can give never becomes a row of the shared table, whoever logs it.
TEST_F(PlayLimitsTest, TheTableRefusesAScoreNoGameCanGive) {
    const LevelSelector::GameFlow& flow = LevelSelector::GetInstance()->GetGameFlow();
    HighScoreManager* table = HighScoreManager::GetInstance();
    table->SetScoreLimit(HighScoreManager::ReachableScore(flow.Script, flow.Information));
    table->LogScoreFor("Ann", 2 * (kAttic + kCellar));
    log.Clear();
    table->LogScoreFor("Bob", 596588852);
    EXPECT_TRUE(log.Contains("596588852")) << log.Joined();
    str name;
    int score = 0;
    table->GetHighScore(0, name, score);
    EXPECT_EQ(kxtest::Std(name), "Ann");
    table->GetHighScore(1, name, score);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(score, 0);
}

// Every single-bit flip of a three-player file whose saved games have no check value (as a
// file from before the check was kept): each saved game is continued as saved, continued
// changed within what play reaches on its screen (a flip no limit can tell), or refused; never
// continued with a value no play reaches. (A flipped object index costs only the choice of
// objects: the room chooses afresh when an index is not one of its objects to find.)
TEST_F(PlayLimitsTest, NoFlipOfAnUncheckedFileContinuesAValueNoPlayReaches) {
    for (int p = 0; p < 3; ++p) StoreUnchecked(*settings->GetPrefs(), p, Played(p));
    TSettings::DeleteSettings();
    const std::string good = kxtest::ReadFile(UserFile("prefs.dat"));
    const PlayLimits limits = PlayLimits::FromGameFlow();
    // The limits by hand, for the screens the players are on.
    const int mostScore[] = {kAttic, kAttic, kAttic + kCellar};
    const int mostTime[] = {60000, 90000, 90000};
    const int mostLevel[] = {kAttic, kAttic, kCellar};
    int refused = 0, changed = 0;
    for (size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            dir.Write("user/prefs.dat", bad);
            TPrefs prefs(false);
            for (int p = 0; p < 3 && p < static_cast<int>(prefs.GetNumUsers()); ++p) {
                Examination found = SavableGameData::Examine(prefs, p, false, limits);
                if (found.kind != Examination::kGood) {
                    refused += found.kind == Examination::kDamaged;
                    continue;
                }
                const Record& r = found.record;
                uint8_t saved[SavableGameData::kRecordSize], now[SavableGameData::kRecordSize];
                Played(p).Encode(saved);
                r.Encode(now);
                if (memcmp(saved, now, sizeof saved) == 0) continue;
                ++changed;
                std::string where = "flip of bit " + std::to_string(bit) + " of byte " + std::to_string(byte) +
                                    ", player " + std::to_string(p);
                ASSERT_TRUE(r.level >= 0 && r.level <= 3) << where;
                int s = r.level == 3 ? 2 : r.level == 2 ? 1 : 0;
                ASSERT_TRUE(r.score >= 0 && r.score <= mostScore[s]) << where << ": score " << r.score;
                ASSERT_TRUE(r.penalty >= 0 && r.penalty <= mostScore[s]) << where << ": penalty " << r.penalty;
                ASSERT_TRUE(r.elapsedTime >= 0 && r.elapsedTime <= mostTime[s]) << where << ": time " << r.elapsedTime;
                for (int v : {r.levelScore, r.levelQuickFindBonus, r.levelTimeSaveBonus})
                    ASSERT_TRUE(v >= 0 && v <= mostLevel[s]) << where << ": level points " << v;
                ASSERT_TRUE(r.hintCount >= 0 && r.hintCount <= 999) << where;
                ASSERT_TRUE(r.levelHints >= 0 && r.levelHints <= 999) << where;
            }
        }
    }
    std::printf("%zu flips: %d saved games refused as damaged, %d continued changed within play's limits\n",
                good.size() * 8, refused, changed);
}

}  // namespace
