#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "game/shell/mainloop.h"
#include "game/shell/playernotice.h"

using kxtest::Std;

namespace {

// Every value of every slot of a preference store.
using TSnapshot = std::map<std::pair<int, std::string>, std::string>;

const char* const kKeys[] = {"curuser", "name",         "soundlevel",      "musiclevel",          "soundoff",
                             "fullscreen", "newUser", "timelessmode", "SavableGameData", "SavableGameDataCheck"};

TSnapshot Snapshot(const TPrefs& prefs) {
    TSnapshot out;
    for (int slot = -1; slot < static_cast<int>(prefs.GetNumUsers()); ++slot) {
        for (const char* key : kKeys) {
            int size = prefs.GetBinary(key, nullptr, 0, slot);
            if (size < 0) continue;
            std::string bytes(static_cast<size_t>(size), '\0');
            prefs.GetBinary(key, bytes.data(), static_cast<unsigned>(size), slot);
            out[{slot, key}] = bytes;
        }
    }
    return out;
}

// The byte ranges of a sound file's chunks, each with the slot it belongs to (-2 for the
// install keys, which belong to no player).
struct TOwned {
    size_t at, end;
    int slot;
};
std::vector<TOwned> Owners(const std::string& bytes) {
    std::vector<TOwned> out;
    int slot = -2;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        std::string tag = bytes.substr(at, 4);
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(bytes[at + 4 + i]);
        if (tag == "USER") slot = static_cast<unsigned char>(bytes[at + 8]) - 1;
        if (tag == "IKEY") slot = -2;
        out.push_back({at, at + 8 + n, tag == "IKEY" ? -2 : slot});
        at += 8 + n;
    }
    return out;
}

// A value chunk's name, read under the game's key ("" for another chunk).
std::string ChunkName(const std::string& file, const TOwned& o) {
    if (file.compare(o.at, 4, "KVPR") != 0) return "";
    TEncrypt cipher(TPlatform::GetConfig(TPlatform::kEncryptionKey, ""));
    std::vector<char> plain(o.end - o.at - 8);
    unsigned size = static_cast<unsigned>(plain.size());
    cipher.DecryptBinary(file.data() + o.at + 8, size, plain.data(), size, false);
    return std::string(plain.data() + 2, strnlen(plain.data() + 2, plain.size() - 2));
}

// The file as a game from before the check values were kept wrote it: the same chunks
// without the store's check value and the saved games' check values.
std::string WithoutChecks(const std::string& file) {
    std::string old;
    for (const TOwned& o : Owners(file))
        if (ChunkName(file, o) != "#prefscheck" && ChunkName(file, o).rfind(SavableGameData::kCheckBase, 0) != 0)
            old += file.substr(o.at, o.end - o.at);
    return old;
}

struct PrefsDamageTest : datatest::DataFixture {
    // Three players with a saved game each, written by the game's own code.
    std::string ThreePlayerFile() {
        TSettings* settings = MakeSettings({"Ada", "Bartholomew", "Cy"});
        SavableGameData* save = SavableGameData::GetInstance();
        for (int p = 0; p < 3; ++p) {
            settings->SetCurrentUser(p);
            int index[10] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
            bool found[10] = {true, false, true, false, true};
            save->SetHiddenObjects(index, found);
            save->SetLevel(p + 1);
            ScoreManager::GetScoreMgr()->SetTotalScore(150 * (p + 1));
            save->SaveGame();
        }
        TSettings::DeleteSettings();
        return kxtest::ReadFile(UserFile("prefs.dat"));
    }

    // `players`, the last of them with a saved game in the second of three screens, then
    // `after` (when given, current): made by the game's own code under the game's own key and
    // installation.
    std::string SavedGameFile(std::initializer_list<const char*> players, const char* after) {
        FernhollowInit();
        WriteFlow({{"a.lua", "A"}, {"b.lua", "B"}, {"c.lua", "C"}});
        LevelSelector::GetInstance()->LoadGameFlow();
        TSettings* settings = MakeSettings(players);
        SavableGameData* save = SavableGameData::GetInstance();
        int index[10] = {3, 1, 4, 0, 5, 9, 2, 6, 7, 8};
        bool found[10] = {true, false, true, false, true};
        save->SetHiddenObjects(index, found);
        save->SetLevel(1);
        ScoreManager::GetScoreMgr()->SetTotalScore(300);
        ScoreManager::GetScoreMgr()->SetHintCount(4);
        save->SaveGame();
        if (after) settings->CreateNewUser(after);
        TSettings::DeleteSettings();
        return kxtest::ReadFile(UserFile("prefs.dat"));
    }
    // Ann; Bob with a saved game; Cy (current).
    std::string AnnBobCyFile() { return SavedGameFile({"Ann", "Bob"}, "Cy"); }
    // An older game's file: Bob, Cy, and Ada (current) with a saved game, her values last in
    // the file.
    std::string OldBobCyAdaFile() { return WithoutChecks(SavedGameFile({"Bob", "Cy", "Ada"}, nullptr)); }

    // Every single-bit flip of a sound file: no value outside the damaged chunk's player is
    // lost, neither when the file is read nor, for a flip in an install key, once the game
    // has saved it again (a player the installation can no longer reach is lost too); every
    // flip is named in the log, and the file as found is to be kept aside when it is
    // rewritten (as it is: checked for the install keys' flips).
    void CheckEveryFlip(const std::string& good) {
        dir.Write("user/prefs.dat", good);
        TSnapshot original = Snapshot(TPrefs(false));
        ASSERT_EQ(TPrefs(false).GetNumUsers(), 3u);
        std::vector<TOwned> owners = Owners(good);
        int changed = 0;
        for (size_t byte = 0; byte < good.size(); ++byte) {
            const TOwned* owner = nullptr;
            for (const TOwned& o : owners)
                if (byte >= o.at && byte < o.end) owner = &o;
            ASSERT_NE(owner, nullptr) << byte;
            for (int bit = 0; bit < 8; ++bit) {
                std::string bad = good;
                bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
                dir.Write("user/prefs.dat", bad);
                log.Clear();
                // Only an install key decides which installation reaches which values.
                bool resave = owner->slot == -2;
                TSnapshot loaded, saved;
                bool keptAside = false;
                {
                    TPrefs prefs(resave);
                    loaded = Snapshot(prefs);
                    keptAside = prefs.FoundDamaged();
                    if (resave) {
                        std::filesystem::remove(UserFile("prefs.dat.damaged"));
                        prefs.SavePrefs();
                        keptAside = kxtest::ReadFile(UserFile("prefs.dat.damaged")) == bad;
                    }
                }
                saved = resave ? Snapshot(TPrefs(false)) : loaded;
                std::string where = "flip of bit " + std::to_string(bit) + " of byte " + std::to_string(byte);
                for (const auto& [key, value] : original) {
                    if (key.first == owner->slot) continue;
                    auto read = loaded.find(key), again = saved.find(key);
                    ASSERT_TRUE(read != loaded.end() && read->second == value)
                        << where << " loses slot " << key.first << " " << key.second << "\n" << log.Joined();
                    ASSERT_TRUE(again != saved.end() && again->second == value)
                        << where << " hides slot " << key.first << " " << key.second << " after a save\n"
                        << log.Joined();
                }
                // Nothing turns up that the file did not hold.
                for (const auto& [key, value] : loaded)
                    EXPECT_TRUE(key.first == owner->slot || original.count(key)) << where << " " << key.second;
                changed += loaded != original;
                ASSERT_TRUE(log.Contains("is damaged")) << where << " is not named";
                ASSERT_TRUE(keptAside) << where << " is not kept aside";
            }
        }
        std::printf("%zu flips, each named and kept aside: %d change what is loaded\n", good.size() * 8, changed);
    }
};

TEST_F(PrefsDamageTest, NoSingleBitFlipLosesAPlayerWhoseChunksAreIntact) { CheckEveryFlip(ThreePlayerFile()); }

// The game's own key and installation: one of these flips once turned the only record's
// install key into other text, and every player vanished without a word.
TEST_F(PrefsDamageTest, NoSingleBitFlipOfTheGamesOwnFileHidesAPlayer) {
    const std::string good = AnnBobCyFile();
    std::string bad = good;
    bad[32] ^= 0x20;  // the first enciphered byte of the record's install key
    dir.Write("user/prefs.dat", bad);
    {
        TPrefs prefs(false);
        EXPECT_EQ(prefs.GetNumUsers(), 3u);
        EXPECT_EQ(Std(prefs.GetStr("name", "", 1)), "Bob");
        EXPECT_TRUE(log.Contains("is damaged")) << log.Joined();
    }
    CheckEveryFlip(good);
}

// A file cut anywhere: what lies before the cut is kept, also after the next save, and the
// cut is named in the log (an empty file too) with the file as found kept aside.
TEST_F(PrefsDamageTest, EveryTruncationIsNamedAndKeepsWhatCameBeforeIt) {
    const std::string good = AnnBobCyFile();
    dir.Write("user/prefs.dat", good);
    TSnapshot original = Snapshot(TPrefs(false));
    // Where each value's chunk ends: a slot's chunks come in name order, slot 0's with the
    // store's own check value.
    std::map<std::pair<int, std::string>, size_t> ends;
    {
        std::map<int, std::vector<std::string>> names;
        for (const auto& entry : original) names[entry.first.first].push_back(entry.first.second);
        names[-1].push_back("#prefscheck");
        for (auto& [slot, list] : names) std::sort(list.begin(), list.end());
        int slot = -2;
        size_t next = 0;
        for (const TOwned& o : Owners(good)) {
            if (good.compare(o.at, 4, "USER") == 0) {
                slot = static_cast<unsigned char>(good[o.at + 8]) - 1;
                next = 0;
            }
            if (good.compare(o.at, 4, "KVPR") != 0) continue;
            ASSERT_LT(next, names[slot].size()) << "a value the test does not know at " << o.at;
            ends[{slot, names[slot][next++]}] = o.end;
        }
    }
    for (size_t cut = 0; cut < good.size(); ++cut) {
        dir.Write("user/prefs.dat", good.substr(0, cut));
        std::filesystem::remove(UserFile("prefs.dat.damaged"));
        log.Clear();
        TSnapshot loaded;
        {
            TPrefs prefs(true);
            loaded = Snapshot(prefs);
            prefs.SetInt("curuser", 0, -1, true);
        }
        TSnapshot saved = Snapshot(TPrefs(false));
        for (const auto& [key, value] : original) {
            if (key.second == "curuser" || !ends.count(key) || ends[key] > cut) continue;
            EXPECT_TRUE(loaded.count(key) && loaded[key] == value) << "cut at " << cut << " loses " << key.second;
            EXPECT_TRUE(saved.count(key) && saved[key] == value) << "cut at " << cut << " hides " << key.second;
        }
        if (cut == 0) {
            EXPECT_TRUE(log.Contains("is empty")) << log.Joined();
            continue;
        }
        ASSERT_TRUE(log.Contains("is damaged")) << "cut at " << cut << " is not named";
        EXPECT_EQ(kxtest::ReadFile(UserFile("prefs.dat.damaged")), good.substr(0, cut)) << cut;
    }
}

TEST_F(PrefsDamageTest, TheDamagedFileIsKeptAsideOnceBeforeItIsRewritten) {
    std::string good = ThreePlayerFile();
    std::string bad = good;
    bad[good.size() / 2] ^= 0x10;
    dir.Write("user/prefs.dat", bad);
    {
        TPrefs prefs(true);
        EXPECT_TRUE(log.Contains("prefs.dat is damaged"));
        prefs.SetInt("curuser", 0, -1, true);
        EXPECT_TRUE(log.Contains("prefs.dat.damaged"));
        EXPECT_TRUE(kxtest::ReadFile(UserFile("prefs.dat.damaged")) == bad);
        log.Clear();
        prefs.SetInt("curuser", 1, -1, true);
        EXPECT_FALSE(log.Contains("kept"));
    }
    // The rewritten file is sound: the next start keeps nothing aside, and the copy stays.
    log.Clear();
    TPrefs again(true);
    again.SetInt("curuser", 2, -1, true);
    EXPECT_FALSE(log.Contains("damaged")) << log.Joined();
    EXPECT_TRUE(kxtest::ReadFile(UserFile("prefs.dat.damaged")) == bad);
    // A later damage replaces the one kept copy.
    std::string worse = kxtest::ReadFile(UserFile("prefs.dat"));
    worse[20] ^= 0x01;
    dir.Write("user/prefs.dat", worse);
    TPrefs(true).SetInt("curuser", 0, -1, true);
    EXPECT_TRUE(kxtest::ReadFile(UserFile("prefs.dat.damaged")) == worse);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "user"))
        kept += entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_EQ(kept, 1);
}

}  // namespace

namespace {

// The saved game as a player's slot holds it now, or "" when it is not continued.
std::string ContinuePlayer(int player) {
    TSettings* settings = TSettings::CreateSettings();
    settings->SetCurrentUser(player);
    SavableGameData* save = SavableGameData::GetInstance();
    std::string record;
    if (save->LoadGame()) {
        record.resize(SavableGameData::kRecordSize);
        save->GetRecord().Encode(reinterpret_cast<uint8_t*>(record.data()));
    }
    TSettings::DeleteSettings();
    return record;
}
std::string ContinueBob() { return ContinuePlayer(1); }

// Continue, twice, on a file whose saved game of `player` is damaged: it is refused both
// times and told on screen once, and the file as found is kept aside.
void ExpectRefusedAndToldOnce(const kxtest::TempDir& dir, const std::string& bad, int player) {
    dir.Write("user/prefs.dat", bad);
    EXPECT_EQ(ContinuePlayer(player), "");
    EXPECT_EQ(ContinuePlayer(player), "");
    PlayerNotice::EKind kind;
    str text;
    ASSERT_TRUE(PlayerNotice::Take(&kind, &text));
    EXPECT_EQ(kind, PlayerNotice::kSavedGameDamaged);
    EXPECT_EQ(Std(text), "Your saved game was damaged and could not be continued");
    EXPECT_FALSE(PlayerNotice::Take(&kind, &text)) << "told twice";
    EXPECT_EQ(kxtest::ReadFile(dir / "user/prefs.dat.damaged"), bad);
}

// The chunk of a player's saved game (the only value of 88 bytes: a cipher text of 112).
TOwned SavedGameChunk(const std::string& file, int player = 1) {
    for (const TOwned& o : Owners(file))
        if (o.slot == player && o.end - o.at == 8 + 112) return o;
    return {0, 0, -2};
}

}  // namespace

// Every flip in the saved game's chunk: Continue either resumes the game exactly as it was
// saved, or refuses it with a line in the log; never a game with finds, score or hints that
// were not saved.
TEST_F(PrefsDamageTest, NoFlipOfASavedGameIsContinuedChanged) {
    const std::string good = AnnBobCyFile();
    const std::string saved = ContinueBob();
    ASSERT_EQ(saved.size(), SavableGameData::kRecordSize);
    TOwned chunk = SavedGameChunk(good);
    ASSERT_NE(chunk.end, 0u);
    int resumed = 0, refused = 0;
    for (size_t byte = chunk.at; byte < chunk.end; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            dir.Write("user/prefs.dat", bad);
            log.Clear();
            std::string record = ContinueBob();
            std::string where = "flip of bit " + std::to_string(bit) + " of byte " + std::to_string(byte);
            if (record.empty()) {
                ++refused;
                ASSERT_TRUE(log.Contains("the saved game of player 1 is damaged")) << where << "\n" << log.Joined();
            } else {
                ++resumed;
                ASSERT_EQ(record, saved) << where << " is continued changed";
            }
        }
    }
    std::printf("%zu flips of the saved game: %d refused, %d resumed as saved\n", (chunk.end - chunk.at) * 8, refused,
                resumed);
}

// A refused saved game is told once on screen, and the file as found is kept aside before the
// new game is saved over it. A record that matches its check value but not the game flow (a
// damaged gameflow.xml) is the game's data at fault, not the saved game.
TEST_F(PrefsDamageTest, ARefusedSavedGameIsToldOnceAndKeptAside) {
    PlayerNotice::Reset();
    const std::string good = AnnBobCyFile();
    TOwned chunk = SavedGameChunk(good);
    std::string bad = good;
    bad[chunk.at + 60] ^= 0x04;  // inside the record: its found flags and clock
    ExpectRefusedAndToldOnce(dir, bad, 1);

    dir.Write("user/prefs.dat", good);
    WriteFlow({{"a.lua", "A"}});
    LevelSelector::ResetInstance();
    LevelSelector::GetInstance()->LoadGameFlow();
    std::filesystem::remove(UserFile("prefs.dat.damaged"));
    log.Clear();
    EXPECT_EQ(ContinueBob(), "");
    EXPECT_TRUE(log.Contains("does not fit the game's data")) << log.Joined();
    EXPECT_FALSE(PlayerNotice::Pending());
    EXPECT_FALSE(std::filesystem::exists(UserFile("prefs.dat.damaged")));
    PlayerNotice::Reset();
}

namespace {

// The chunks of the players' "name" values, found by reading each value chunk's cipher text
// under the game's key.
std::vector<TOwned> NameChunks(const std::string& file) {
    TEncrypt cipher(TPlatform::GetConfig(TPlatform::kEncryptionKey, ""));
    std::vector<TOwned> out;
    for (const TOwned& o : Owners(file)) {
        if (o.slot < 0 || file.compare(o.at, 4, "KVPR") != 0) continue;
        std::vector<char> plain(o.end - o.at - 8);
        unsigned size = static_cast<unsigned>(plain.size());
        cipher.DecryptBinary(file.data() + o.at + 8, size, plain.data(), size, false);
        if (plain.size() >= 7 && std::string(plain.data(), 7) == std::string("\x05\x00name\x00", 7)) out.push_back(o);
    }
    return out;
}

// The game as a run starts it on the file, then its quit path; every value of the file then.
TSnapshot StartAndQuit() {
    TSettings::CreateSettings();
    GameShell::Shutdown();
    return Snapshot(TPrefs(false));
}

// Every player has a name a player can read and type, and no two players have the same one.
std::string NameFault(TSettings* settings) {
    std::vector<std::string> seen;
    for (int i = 0; i < settings->GetNumUsers(); ++i) {
        std::string name = Std(settings->GetUserName(i));
        if (settings->IsNameInvalid(name.c_str())) return "player " + std::to_string(i) + " is called \"" + name + "\"";
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return "two players are called " + name;
        seen.push_back(name);
    }
    return "";
}

}  // namespace

// Every flip of a player's name value in the game's own file (Ann; Bob with a saved game; Cy,
// current): the game starts with all three players, the damaged name replaced by a stand-in
// that is named once in the log and told once on screen, and Cy still current; at quit nobody
// is deleted, and every value but the damaged name is as the good file's run leaves it.
TEST_F(PrefsDamageTest, NoFlipOfAPlayersNameLosesThePlayer) {
    const std::string good = AnnBobCyFile();
    dir.Write("user/prefs.dat", good);
    const TSnapshot expected = StartAndQuit();
    ASSERT_EQ(expected.count({1, "SavableGameData"}), 1u);
    const std::vector<std::string> names = {"Ann", "Bob", "Cy"};
    std::vector<TOwned> chunks = NameChunks(good);
    ASSERT_EQ(chunks.size(), 3u);
    int replaced = 0, flips = 0;
    for (const TOwned& chunk : chunks) {
        const int player = chunk.slot;
        for (size_t byte = chunk.at; byte < chunk.end; ++byte) {
            for (int bit = 0; bit < 8; ++bit, ++flips) {
                std::string bad = good;
                bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
                dir.Write("user/prefs.dat", bad);
                std::filesystem::remove(UserFile("prefs.dat.damaged"));
                PlayerNotice::Reset();
                log.Clear();
                std::string where = "flip of bit " + std::to_string(bit) + " of byte " + std::to_string(byte) +
                                    " (" + names[static_cast<size_t>(player)] + "'s name)";
                TSettings* settings = TSettings::CreateSettings();
                ASSERT_EQ(settings->GetNumUsers(), 3) << where << "\n" << log.Joined();
                EXPECT_EQ(settings->GetCurrentUser(), 2) << where;
                ASSERT_EQ(NameFault(settings), "") << where << "\n" << log.Joined();
                for (int i = 0; i < 3; ++i)
                    if (i != player) { ASSERT_EQ(Std(settings->GetUserName(i)), names[static_cast<size_t>(i)]) << where; }
                std::string name = Std(settings->GetUserName(player));
                if (name != names[static_cast<size_t>(player)]) {
                    ++replaced;
                    std::string line = "TSettings: the name of player " + std::to_string(player) + " is damaged";
                    ASSERT_TRUE(log.Contains(line)) << where << "\n" << log.Joined();
                    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                              1)
                        << where;
                    EXPECT_TRUE(log.Contains("is called \"" + name + "\"")) << where << "\n" << log.Joined();
                    PlayerNotice::EKind kind;
                    str text;
                    ASSERT_TRUE(PlayerNotice::Take(&kind, &text)) << where;
                    EXPECT_EQ(kind, PlayerNotice::kNameDamaged) << where;
                    EXPECT_NE(Std(text).find("\"" + name + "\""), std::string::npos) << where << ": " << Std(text);
                }
                ASSERT_TRUE(log.Contains("is damaged")) << where << " is not named";
                GameShell::Shutdown();
                EXPECT_FALSE(log.Contains("is deleted")) << where << "\n" << log.Joined();
                TSnapshot after = Snapshot(TPrefs(false));
                for (const auto& [key, value] : expected) {
                    if (key == std::make_pair(player, std::string("name"))) continue;
                    auto it = after.find(key);
                    ASSERT_TRUE(it != after.end() && it->second == value)
                        << where << " loses slot " << key.first << " " << key.second << "\n" << log.Joined();
                }
                EXPECT_EQ(after.size(), expected.size()) << where;
                // The stand-in is kept, and the file as found beside it.
                EXPECT_EQ(after.at({player, "name"}), name + '\0') << where;
                EXPECT_EQ(kxtest::ReadFile(UserFile("prefs.dat.damaged")), bad) << where;
            }
        }
    }
    PlayerNotice::Reset();
    std::printf("%d flips of the players' names: %d names replaced by a stand-in, no player lost\n", flips, replaced);
}

// A file cut anywhere that leaves a player without a name: every player it still holds keeps a
// name (a stand-in for the one cut off) and nobody is deleted at quit.
TEST_F(PrefsDamageTest, APlayerWhoseNameIsCutOffIsKept) {
    const std::string good = AnnBobCyFile();
    int nameless = 0, keptSaved = 0, lostSaved = 0;
    for (size_t cut = 1; cut < good.size(); ++cut) {
        dir.Write("user/prefs.dat", good.substr(0, cut));
        PlayerNotice::Reset();
        log.Clear();
        std::string where = "cut at " + std::to_string(cut);
        int players = 0;
        bool named = true, nameless_saved = false;
        {
            TPrefs found(false);
            players = static_cast<int>(found.GetNumUsers());
            for (int i = 0; i < players; ++i) {
                if (found.GetBinary("name", nullptr, 0, i) >= 0) continue;
                named = false;
                nameless_saved = nameless_saved || found.GetBinary("SavableGameData", nullptr, 0, i) >= 0 ||
                                 found.GetBinary("SavableGameData_timeless", nullptr, 0, i) >= 0;
            }
        }
        // (A cut that leaves every player named is the truncation test's.)
        if (named) continue;
        ++nameless;
        TSettings* settings = TSettings::CreateSettings();
        ASSERT_EQ(settings->GetNumUsers(), players) << where;
        ASSERT_EQ(NameFault(settings), "") << where << "\n" << log.Joined();
        EXPECT_TRUE(log.Contains("is damaged: it is missing")) << where << "\n" << log.Joined();
        // The notice says the renamed player keeps a saved game only where the cut left one.
        PlayerNotice::EKind kind;
        str text;
        bool toldName = false;
        while (PlayerNotice::Take(&kind, &text)) {
            if (kind != PlayerNotice::kNameDamaged) continue;
            toldName = true;
            EXPECT_EQ(Std(text).find("keeps their saved game") != std::string::npos, nameless_saved) << where << ": "
                                                                                                     << Std(text);
        }
        EXPECT_TRUE(toldName) << where;
        (nameless_saved ? keptSaved : lostSaved)++;
        GameShell::Shutdown();
        EXPECT_FALSE(log.Contains("is deleted")) << where << "\n" << log.Joined();
        EXPECT_EQ(TPrefs(false).GetNumUsers(), static_cast<unsigned>(players)) << where;
    }
    PlayerNotice::Reset();
    EXPECT_GT(keptSaved, 0);
    EXPECT_GT(lostSaved, 0);
    std::printf("%zu cuts: %d leave a player without a name, each kept under a stand-in (%d with the saved game)\n",
                good.size() - 1, nameless, keptSaved);
}

// What a stored name can be, written into Bob's slot: each is either his name (a long one cut
// as names are stored) or replaced by the first "Player <n>" no other player has, with the
// damage named in one log line that shows control bytes escaped.
TEST_F(PrefsDamageTest, ADamagedNameGetsAStandInNoOtherPlayerHas) {
    struct Case {
        std::string value;  // "-" for none
        const char* name;
        const char* line;
    } cases[] = {
        {"Bob", "Bob", nullptr},
        {"Zo\xc3\xab", "Zo\xc3\xab", nullptr},
        {"Bartholomew S\xc3", "Bartholomew S", nullptr},  // cut inside its last character by an older game
        {"Bartholomew Smith", "Bartholomew Sm", "player 1 is longer than the 14 letters a name is kept in; it is cut to"},
        {"-", "Player 3", "the name of player 1 is damaged: it is missing; "},
        {"", "Player 3", "the name of player 1 is damaged: it is empty (\"\\x00\")"},
        {std::string(1, '\0'), "Player 3", "the name of player 1 is damaged: it is garbled (\"\\x00\\x00\")"},
        {"B\x01" "b", "Player 3", "it is not readable text (\"B\\x01b\\x00\")"},
        {"\xff\xfe", "Player 3", "it is not readable text (\"\\xff\\xfe\\x00\")"},
        {"Bo\xe2\x80\xae" "b", "Player 3", "it holds a format character (\"Bo\\xe2\\x80\\xaeb\\x00\")"},
        {"Bo\xc3", "Bo", nullptr},
        {"\xc3", "Player 3", "it is not readable text (\"\\xc3\\x00\")"},
        {" Bob", "Player 3", "it starts with a blank (\" Bob\\x00\")"},
        {std::string("Bob\0x", 5), "Player 3", "it is garbled (\"Bob\\x00x\\x00\")"},
    };
    for (const Case& c : cases) {
        datatest::ResetGameSingletons();
        std::filesystem::remove(UserFile("prefs.dat"));
        TSettings* settings = MakeSettings({"Ann", "Bob", "Player 2"});
        // Stored as the writer stores a text: its bytes and a 0 byte.
        std::string bytes = c.value + '\0';
        settings->GetPrefs()->SetBinary("name", bytes.data(), static_cast<unsigned>(bytes.size()), 1, true);
        TSettings::DeleteSettings();
        if (c.value == "-") {  // Bob's name chunk taken out of the file
            std::string file = kxtest::ReadFile(UserFile("prefs.dat"));
            TOwned chunk = NameChunks(file).at(1);
            dir.Write("user/prefs.dat", file.erase(chunk.at, chunk.end - chunk.at));
        }
        log.Clear();
        PlayerNotice::Reset();
        settings = TSettings::CreateSettings();
        ASSERT_EQ(settings->GetNumUsers(), 3) << c.name;
        EXPECT_EQ(Std(settings->GetUserName(1)), c.name) << c.line;
        EXPECT_EQ(Std(settings->GetUserName(2)), "Player 2");
        if (c.line) { EXPECT_TRUE(log.Contains(c.line)) << c.line << "\n" << log.Joined(); }
        if (!c.line) { EXPECT_FALSE(log.Contains("name of player")) << c.name << "\n" << log.Joined(); }
        EXPECT_EQ(PlayerNotice::Pending(), std::string(c.name) == "Player 3") << c.name;
    }
    // Two damaged names: two stand-ins, neither another player's, told in one notice that
    // says which of them (Ann, here) still has a saved game.
    const char record[] = "a saved game";
    TSettings::GetInstance()->GetPrefs()->SetBinary("SavableGameData", record, sizeof record, 0, true);
    for (int player : {0, 1}) TSettings::GetInstance()->GetPrefs()->SetStr("name", "", player, true);
    TSettings::DeleteSettings();
    PlayerNotice::Reset();
    TSettings* settings = TSettings::CreateSettings();
    EXPECT_EQ(Std(settings->GetUserName(0)), "Player 1");
    EXPECT_EQ(Std(settings->GetUserName(1)), "Player 3");
    EXPECT_EQ(Std(settings->GetUserName(2)), "Player 2");
    PlayerNotice::EKind kind;
    str text;
    ASSERT_TRUE(PlayerNotice::Take(&kind, &text));
    EXPECT_EQ(Std(text), "2 players' names could not be read. They are now called \"Player 1\" and \"Player 3\"; "
                         "\"Player 1\" keeps a saved game.");
    EXPECT_FALSE(PlayerNotice::Pending());
    PlayerNotice::Reset();
}

// Bob's name lost to damage: as "Player 1" he can take it back although his row of high
// scores holds it, and his scores stay in that one row; no other player can take it, and
// once renamed, neither can he take another row's name.
TEST_F(PrefsDamageTest, AStandInMayTakeBackTheNameItsHighScoresHold) {
    TSettings* settings = MakeSettings({"Bob", "Ann"});
    HighScoreManager::GetInstance()->LogScoreFor("Bob", 230);
    HighScoreManager::GetInstance()->LogScoreFor("Zed", 100);
    settings->GetPrefs()->SetStr("name", "", 0, true);
    TSettings::DeleteSettings();
    PlayerNotice::Reset();
    settings = TSettings::CreateSettings();
    PlayerNotice::Reset();
    ASSERT_EQ(Std(settings->GetUserName(0)), "Player 1");
    EXPECT_TRUE(settings->IsNameInUse("Bob", 1, false)) << "Ann may not take Bob's row";
    EXPECT_TRUE(settings->IsNameInUse("Ann", 0, false)) << "nor he Ann's name";
    EXPECT_FALSE(settings->IsNameInUse("bob", 0, false));
    ASSERT_TRUE(settings->RenameUser(0, "Bob"));
    EXPECT_EQ(Std(settings->GetUserName(0)), "Bob");
    settings->SetCurrentUser(0);
    HighScoreManager::GetInstance()->LogScore(240);
    str name;
    int score = 0;
    HighScoreManager::GetInstance()->GetHighScore(0, name, score);
    EXPECT_EQ(Std(name) + " " + std::to_string(score), "Bob 240");
    HighScoreManager::GetInstance()->GetHighScore(2, name, score);
    EXPECT_EQ(Std(name), "") << "one row for Bob";
    EXPECT_TRUE(settings->IsNameInUse("Zed", 0, false)) << "renamed, the high scores' names are taken again";
    EXPECT_FALSE(settings->RenameUser(0, "Zed"));
}


// The store cannot tell a file written before it kept its check value cut where a value ends
// from a whole one (the game can: see below): it names every such file in the log, the whole
// one as an older game's and not as damaged, and keeps the file as found aside when it is
// first rewritten, then with its check, so the next start names nothing.
TEST_F(PrefsDamageTest, EveryFileWithoutACheckValueIsNamedAndKeptAsFound) {
    const std::string current = AnnBobCyFile();
    const std::string good = WithoutChecks(current);
    ASSERT_LT(good.size(), current.size());
    for (const TOwned& o : Owners(good)) {
        const std::string cut = good.substr(0, o.end);
        dir.Write("user/prefs.dat", cut);
        std::filesystem::remove(UserFile("prefs.dat.damaged"));
        log.Clear();
        TPrefs(true).SetInt("curuser", 0, -1, true);
        ASSERT_TRUE(log.Contains("TPrefs: user:prefs.dat")) << "cut at " << o.end << " is not named";
        EXPECT_EQ(kxtest::ReadFile(UserFile("prefs.dat.damaged")), cut) << o.end;
        if (cut == good) {
            EXPECT_TRUE(log.Contains("is an older game's file, without a check value")) << log.Joined();
            EXPECT_FALSE(log.Contains("is damaged") || log.Contains("the damaged")) << log.Joined();
        }
        log.Clear();
        TPrefs again(false);
        EXPECT_FALSE(log.Contains("TPrefs")) << o.end << "\n" << log.Joined();
    }
}

// One bit flipped in Ada's saved game in an older game's file: its chunk cannot be read, and
// without a check value only "newUser" 0 says she saved a game. Continue tells her on screen
// once, as for a checked file, and the file as found is kept aside before the new game is
// saved over it.
TEST_F(PrefsDamageTest, AnOlderFilesDamagedSavedGameIsToldOnceAndKeptAside) {
    const std::string good = OldBobCyAdaFile();
    TOwned chunk = SavedGameChunk(good, 2);
    ASSERT_NE(chunk.end, 0u);
    std::string bad = good;
    bad[chunk.at + 24] ^= 0x01;
    PlayerNotice::Reset();
    log.Clear();
    ExpectRefusedAndToldOnce(dir, bad, 2);
    EXPECT_TRUE(log.Contains("1 chunk (at byte " + std::to_string(chunk.at) + ") cannot be read and is left out"))
        << log.Joined();
    EXPECT_TRUE(log.Contains("the saved game of player 2 is damaged: it is missing, though the player has saved"))
        << log.Joined();
    PlayerNotice::Reset();
}

// An older game's file cut where any of its chunks ends: the game names the cut in the log
// (not only as an older game's file), keeps the file as found aside, tells on screen whenever
// a player's value was lost, makes a player it holds current when Ada (current) is cut off,
// and continues Ada's saved game as saved wherever its chunk is whole,
// though her "newUser" be cut off behind it. (The whole file is the last case: nothing is
// lost, named or told.)
TEST_F(PrefsDamageTest, EveryCutOfAnOlderFileAtAChunksEndIsNamed) {
    const std::string good = OldBobCyAdaFile();
    dir.Write("user/prefs.dat", good);
    const TSnapshot whole = Snapshot(TPrefs(false));
    const std::string saved = ContinuePlayer(2);
    ASSERT_EQ(saved.size(), SavableGameData::kRecordSize);
    const TOwned record = SavedGameChunk(good, 2);
    int told = 0, continued = 0;
    for (const TOwned& o : Owners(good)) {
        const std::string cut = good.substr(0, o.end);
        const std::string where = "cut at " + std::to_string(o.end);
        dir.Write("user/prefs.dat", cut);
        std::filesystem::remove(UserFile("prefs.dat.damaged"));
        PlayerNotice::Reset();
        log.Clear();
        // The values a player lost to the cut.
        TSnapshot loaded = Snapshot(TPrefs(false));
        bool lost = false;
        for (const auto& [key, value] : whole) lost = lost || (key.first >= 0 && !loaded.count(key));
        TSettings* settings = TSettings::CreateSettings();
        const bool wholeFile = o.end == good.size();
        if (wholeFile) {
            EXPECT_FALSE(log.Contains("is damaged")) << log.Joined();
            EXPECT_FALSE(PlayerNotice::Pending());
        } else {
            EXPECT_TRUE(log.Contains("is damaged")) << where << " is not named\n" << log.Joined();
            settings->GetPrefs()->SavePrefs();
            EXPECT_EQ(kxtest::ReadFile(UserFile("prefs.dat.damaged")), cut) << where;
            if (lost && settings->GetNumUsers() > 0) {
                EXPECT_LT(settings->GetCurrentUser(), settings->GetNumUsers()) << where << ": no current player";
                EXPECT_TRUE(PlayerNotice::Pending()) << where << " loses a player's values untold\n" << log.Joined();
                told += PlayerNotice::Pending();
            }
            // Ada named, her saved game whole: she is told what she lost, and what she keeps.
            PlayerNotice::EKind kind;
            str text;
            if (o.end >= record.end && loaded.count({2, "name"}) && PlayerNotice::Take(&kind, &text)) {
                EXPECT_EQ(Std(text), "Part of the players' file was lost: some of Ada's settings are back to their "
                                     "defaults (Ada's saved game is kept).") << where;
            }
        }
        TSettings::DeleteSettings();
        if (o.end < record.end) continue;
        dir.Write("user/prefs.dat", cut);
        SavableGameData::ResetInstance();
        TSettings::CreateSettings();
        EXPECT_FALSE(SavableGameData::GetInstance()->IsNewUser()) << where << ": Continue is not offered";
        TSettings::DeleteSettings();
        dir.Write("user/prefs.dat", cut);
        EXPECT_EQ(ContinuePlayer(2), saved) << where << ": Ada's saved game is not continued as saved";
        ++continued;
    }
    PlayerNotice::Reset();
    std::printf("%zu cuts at a chunk's end: %d told on screen, Ada's saved game continued after %d\n",
                Owners(good).size(), told, continued);
}
