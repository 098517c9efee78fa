#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "game/hiddenobject/playlimits.h"

using kxtest::ByteBuilder;
using Record = SavableGameData::Record;

namespace {

// A record as the game would save it in the middle of screen `level`.
Record SampleRecord(int level = 1) {
    Record r;
    for (int i = 0; i < 10; ++i) {
        r.index[i] = 30 - i;
        r.found[i] = i % 3 == 0;
    }
    r.elapsedTime = 61000;
    r.score = 2500;
    r.levelScore = 700;
    r.levelHints = 2;
    r.levelTimeSaveBonus = 0;
    r.levelQuickFindBonus = 150;
    r.hintCount = 7;
    r.level = level;
    r.penalty = 50;
    return r;
}

std::vector<uint8_t> Bytes(const Record& r) {
    std::vector<uint8_t> b(SavableGameData::kRecordSize);
    r.Encode(b.data());
    return b;
}

TEST(SavedRecordTest, LayoutIsLittleEndianFieldByField) {
    Record r = SampleRecord(4);
    r.padding[0] = 0x5A;
    ByteBuilder expected;
    for (int i = 0; i < 10; ++i) expected.I32(30 - i);
    for (int i = 0; i < 10; ++i) expected.U8(i % 3 == 0);
    expected.U8(0x5A).U8(0);
    expected.I32(61000).I32(2500).I32(700).I32(2).I32(0).I32(150).I32(7).I32(4).I32(50);
    ASSERT_EQ(expected.Size(), 88u);
    EXPECT_EQ(Bytes(r), expected.Data());

    // Any non-zero byte is a found flag; the padding comes back as it was.
    std::vector<uint8_t> b = expected.Data();
    b[41] = 0x80;
    Record back;
    ASSERT_TRUE(back.Decode(b.data(), b.size()));
    EXPECT_TRUE(back.found[1]);
    EXPECT_EQ(back.padding[0], 0x5A);
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.penalty, 50);
    EXPECT_EQ(Bytes(back)[41], 1);

    for (size_t size : {0u, 87u, 89u}) {
        std::vector<uint8_t> other(size, 0);
        EXPECT_FALSE(back.Decode(other.data(), other.size())) << size;
    }
}

TEST(SavedRecordTest, PlausibilityChecks) {
    struct Case {
        const char* what;
        void (*damage)(Record&);
        bool ok;
    };
    const Case cases[] = {
        {"untouched", [](Record&) {}, true},
        {"last screen", [](Record& r) { r.level = 2; }, true},
        {"no level", [](Record& r) { r.level = -1; }, false},
        {"level past the flow", [](Record& r) { r.level = 3; }, false},
        {"repeated index", [](Record& r) { r.index[9] = r.index[0]; }, false},
        {"no objects chosen yet (saved before the first room)",
         [](Record& r) {
             for (int i = 0; i < 10; ++i) r.index[i] = 0, r.found[i] = false;
         },
         true},
        {"ten indexes of 0, one found", [](Record& r) { std::fill(r.index, r.index + 10, 0); }, false},
        {"negative index", [](Record& r) { r.index[4] = -1; }, false},
        {"hint count 999", [](Record& r) { r.hintCount = 999; }, true},
        {"hint count 1000", [](Record& r) { r.hintCount = 1000; }, false},
        {"negative time", [](Record& r) { r.elapsedTime = -1; }, false},
    };
    for (const auto& c : cases) {
        Record r = SampleRecord();
        c.damage(r);
        const char* why = nullptr;
        EXPECT_EQ(r.Plausible(3, &why), c.ok) << c.what;
        EXPECT_EQ(why == nullptr, c.ok) << c.what;
    }
}

struct SavedGameTest : datatest::DataFixture {
    TSettings* settings = nullptr;
    SavableGameData* save = nullptr;
    void SetUp() override {
        DataFixture::SetUp();
        WriteFlow({{"a.lua", "A"}, {"b.lua", "B"}, {"c.lua", "C"}});
        LevelSelector::GetInstance()->LoadGameFlow();
        settings = MakeSettings({"Ann", "Bob"});  // Bob (1) is current
        save = SavableGameData::GetInstance();
    }
    void Load(const Record& r) {
        int index[10];
        bool found[10];
        std::copy(r.index, r.index + 10, index);
        std::copy(r.found, r.found + 10, found);
        save->SetHiddenObjects(index, found);
        save->SetLevel(r.level);
        save->SetLevelScore(r.levelScore);
        save->SetLevelHint(r.levelHints);
        save->SetLevelQuickFindBonus(r.levelQuickFindBonus);
        save->SetPenality(r.penalty);
    }
    // The preference file as a fresh store reads it from the disk.
    std::unique_ptr<TPrefs> OnDisk() { return std::make_unique<TPrefs>(false); }
};

TEST_F(SavedGameTest, SaveReachesTheDiskAndLoadsBack) {
    Load(SampleRecord(2));
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    scores->SetTotalTime(42000);
    scores->SetTotalScore(3100);
    scores->SetHintCount(1200);
    save->SaveGame();
    EXPECT_FALSE(save->IsValid());

    auto disk = OnDisk();
    uint8_t bytes[88];
    ASSERT_EQ(disk->GetBinary("SavableGameData", nullptr, 0, 1), 88);
    ASSERT_EQ(disk->GetBinary("SavableGameData", bytes, 88, 1), 0);
    Record stored;
    ASSERT_TRUE(stored.Decode(bytes, 88));
    EXPECT_EQ(stored.elapsedTime, 42000);
    EXPECT_EQ(stored.score, 3100);
    EXPECT_EQ(stored.hintCount, 999);  // 1200 hints are saved as 999
    EXPECT_EQ(stored.level, 2);
    EXPECT_EQ(stored.index[0], 30);
    EXPECT_TRUE(stored.found[3]);
    EXPECT_EQ(disk->GetInt("newUser", 1, 1), 0);
    EXPECT_EQ(disk->GetInt("timelessmode", -1, 1), 0);
    EXPECT_EQ(disk->GetInt("newUser", 1, 0), 1);  // Ann untouched

    SavableGameData::ResetInstance();
    save = SavableGameData::GetInstance();
    save->SetCurrentUserID(1);
    EXPECT_FALSE(save->IsNewUser());
    ASSERT_TRUE(save->LoadGame());
    EXPECT_TRUE(save->IsValid());
    EXPECT_EQ(save->GetElapsedTime(), 42000);
    EXPECT_EQ(save->GetHintCount(), 999);
    EXPECT_EQ(save->GetHiddenObjectIndex(9), 21);
    EXPECT_TRUE(save->GetHiddenObjectStatus(0));
    EXPECT_FALSE(save->GetHiddenObjectStatus(1));
    EXPECT_EQ(save->GetPenality(), 50);
    // Saving over the loaded record ends its validity, though the store still holds it.
    save->SaveGame();
    EXPECT_FALSE(save->IsValid());
    EXPECT_TRUE(save->LoadGame());
}

TEST_F(SavedGameTest, TimelessModeSwitchesKeys) {
    Load(SampleRecord(0));
    save->SaveGame();
    save->ToggleTimelessMode();
    EXPECT_EQ(kxtest::Std(save->GetPreferenceName("newUser")), "newUser_timeless");
    EXPECT_TRUE(save->IsNewUser());  // a timed record exists, but none in this mode
    EXPECT_FALSE(save->LoadGame());

    save->SetLevel(1);
    save->SaveGame();
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetBinary("SavableGameData_timeless", nullptr, 0, 1), 88);
    EXPECT_EQ(disk->GetInt("newUser_timeless", 1, 1), 0);
    EXPECT_EQ(disk->GetInt("timelessmode", 0, 1), 1);
    EXPECT_EQ(disk->GetInt("timelessmode_timeless", -1, 1), -1);

    ASSERT_TRUE(save->LoadGame());
    EXPECT_EQ(save->GetLevel(), 1);
    save->ToggleTimelessMode();
    ASSERT_TRUE(save->LoadGame());
    EXPECT_EQ(save->GetLevel(), 0);

    // The stored choice is the current player's.
    save->SetTimelessMode(false);
    EXPECT_TRUE(save->UpdateTimelessMode());
    settings->SetCurrentUser(0);
    EXPECT_FALSE(save->UpdateTimelessMode());
    save->SetTimelessMode(true);
    save->SaveTimelessMode();
    EXPECT_EQ(OnDisk()->GetInt("timelessmode", 0, 0), 1);
}

TEST_F(SavedGameTest, DamagedOrForeignRecordsAreNoSavedGame) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> good = Bytes(SampleRecord(1));
    std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 60);
    std::vector<uint8_t> longRecord = good;
    longRecord.push_back(0);
    Record badLevel = SampleRecord(7);
    Record repeated = SampleRecord(1);
    repeated.index[5] = repeated.index[6];
    const Case cases[] = {
        {"60 bytes", shortRecord},
        {"89 bytes", longRecord},
        {"empty", {}},
        {"level beyond the flow", Bytes(badLevel)},
        {"repeated object", Bytes(repeated)},
    };
    for (const auto& c : cases) {
        save->SetLevel(2);
        settings->GetPrefs()->SetBinary("SavableGameData", c.bytes.data(), static_cast<unsigned>(c.bytes.size()), 1,
                                        false);
        log.Clear();
        EXPECT_FALSE(save->LoadGame()) << c.what;
        EXPECT_FALSE(save->IsValid()) << c.what;
        EXPECT_EQ(save->GetLevel(), 2) << c.what << ": the record in memory is unchanged";
        EXPECT_TRUE(log.Contains("SavableGameData: the saved game of player 1")) << c.what << "\n" << log.Joined();
    }
    settings->GetPrefs()->SetBinary("SavableGameData", good.data(), 88, 1, false);
    EXPECT_TRUE(save->LoadGame());
}

// The game's own judgement of a stored game, for a reader beside the game (the checks'
// state reader): whether LoadGame would continue it, and if not why; nothing is changed.
TEST_F(SavedGameTest, ExamineTellsWhatLoadGameWouldRefuse) {
    using Examination = SavableGameData::Examination;
    Load(SampleRecord(1));
    save->SaveGame();  // Bob's timed game, with its check value
    TPrefs* prefs = settings->GetPrefs();
    Examination good = SavableGameData::Examine(*prefs, 1, false, PlayLimits(3));
    EXPECT_EQ(good.kind, Examination::kGood);
    EXPECT_EQ(good.record.level, 1);
    EXPECT_EQ(SavableGameData::Examine(*prefs, 1, true, PlayLimits(3)).kind, Examination::kNone);
    EXPECT_EQ(SavableGameData::Examine(*prefs, 0, false, PlayLimits(3)).kind, Examination::kNone);
    Examination unfit = SavableGameData::Examine(*prefs, 1, false, PlayLimits(1));  // a flow of one screen
    EXPECT_EQ(unfit.kind, Examination::kUnfit);
    EXPECT_EQ(kxtest::Std(unfit.why), "its level is not in the game flow");

    // One bit of the stored score flipped: the check value no longer matches.
    uint8_t bytes[SavableGameData::kRecordSize];
    ASSERT_EQ(prefs->GetBinary("SavableGameData", bytes, sizeof bytes, 1), 0);
    bytes[57] ^= 0x10;
    prefs->SetBinary("SavableGameData", bytes, sizeof bytes, 1, true);
    log.Clear();
    Examination damaged = SavableGameData::Examine(*prefs, 1, false, PlayLimits(3));
    EXPECT_EQ(damaged.kind, Examination::kDamaged);
    EXPECT_EQ(kxtest::Std(damaged.why), "it does not match its check value");
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat.damaged")));
    EXPECT_FALSE(save->LoadGame());
    EXPECT_TRUE(log.Contains("it does not match its check value")) << log.Joined();
}

TEST_F(SavedGameTest, ObjectIndexesAreCheckedAgainstTheLevel) {
    Load(SampleRecord(1));  // indexes 21 .. 30
    save->SaveGame();
    ASSERT_TRUE(save->LoadGame());
    EXPECT_TRUE(save->CheckHiddenObjects(31));
    EXPECT_TRUE(save->IsValid());
    EXPECT_FALSE(save->CheckHiddenObjects(30));
    EXPECT_FALSE(save->IsValid());
}

TEST_F(SavedGameTest, NothingIsWrittenWithoutALevelOrAPlayer) {
    std::filesystem::remove(UserFile("prefs.dat"));
    save->SaveGame();  // level -1
    EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat")));

    save->SetLevel(0);
    save->SetCurrentUserID(static_cast<unsigned>(-1));
    save->SaveGame();
    save->SetCurrentUserID(5);
    save->SaveGame();
    save->SaveTimelessMode();
    EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat")));
    EXPECT_EQ(settings->GetNumUsers(), 2);

    TSettings::DeleteSettings();
    save->SetCurrentUserID(1);
    save->SaveGame();  // no settings object
    EXPECT_FALSE(save->LoadGame());
    EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat")));
}

// The game in memory is the player's who played it, in the mode it was played in. Once the
// other mode is chosen, or another player is current (chosen, or moved into the place of a
// deleted one), a save, such as the one made when the window closes on the high-score
// screen, must not write it over the game saved in the new mode or by the new player.
TEST_F(SavedGameTest, AGameInMemoryIsNeverSavedAsAnotherModesOrPlayers) {
    settings->CreateNewUser("Cy");  // Ann 0, Bob 1, Cy 2
    for (int player : {1, 2}) {
        settings->SetCurrentUser(player);
        Load(SampleRecord(player - 1));
        save->SaveGame();
    }
    save->ToggleTimelessMode();  // Bob's game in the untimed mode too
    settings->SetCurrentUser(1);
    Load(SampleRecord(0));
    save->SaveGame();
    save->ToggleTimelessMode();
    struct Case {
        const char* what;
        int playing;  // whose game is in memory
        std::function<void()> change;
        int storedLevel;  // of the player current after the change, as they saved it
    };
    const Case cases[] = {
        {"the other mode chosen", 1, [&] { save->ToggleTimelessMode(); }, 0},           // Bob, untimed
        {"another player chosen", 2, [&] { settings->SetCurrentUser(1); }, 0},         // Bob
        {"the current player deleted", 1, [&] { settings->DeleteUser(1); }, 1},        // Cy moves to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->SetCurrentUser(c.playing);
        Load(SampleRecord(2));  // further on than anyone saved
        c.change();
        save->SaveGame();
        uint8_t bytes[SavableGameData::kRecordSize];
        ASSERT_EQ(OnDisk()->GetBinary(save->GetPreferenceName("SavableGameData"), bytes, sizeof bytes,
                                      settings->GetCurrentUser()),
                  0);
        Record stored;
        ASSERT_TRUE(stored.Decode(bytes, sizeof bytes));
        EXPECT_EQ(stored.level, c.storedLevel);
        save->SetTimelessMode(false);
    }
}

TEST_F(SavedGameTest, IsNewUserIsALuaGlobalUntilTheInstanceGoes) {
    EXPECT_EQ(Eval("IsNewUser()"), "true");
    save->SetLevel(0);
    save->SaveGame();
    EXPECT_EQ(Eval("IsNewUser()"), "false");
    SavableGameData::ResetInstance();
    EXPECT_EQ(Eval("IsNewUser"), "<nil>");
}

}  // namespace
