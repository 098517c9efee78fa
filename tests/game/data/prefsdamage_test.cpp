#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data_fixture.h"

using kxtest::Std;

namespace {

// Every value of every slot of a preference store.
using TSnapshot = std::map<std::pair<int, std::string>, std::string>;

const char* const kKeys[] = {"curuser", "name", "soundlevel", "musiclevel", "soundoff", "fullscreen",
                             "newUser", "timelessmode", "SavableGameData"};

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
};

TEST_F(PrefsDamageTest, NoSingleBitFlipLosesAPlayerWhoseChunksAreIntact) {
    const std::string good = ThreePlayerFile();
    TSnapshot original = Snapshot(TPrefs(false));
    ASSERT_EQ(TPrefs(false).GetNumUsers(), 3u);
    for (int p = 0; p < 3; ++p) ASSERT_TRUE(original.count({p, "SavableGameData"})) << p;
    std::vector<TOwned> owners = Owners(good);

    int silent = 0, changed = 0;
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
            TSnapshot loaded = Snapshot(TPrefs(false));
            // Every value outside the damaged chunk's slot is there, unchanged.
            for (const auto& [key, value] : original) {
                if (key.first == owner->slot) continue;
                auto it = loaded.find(key);
                ASSERT_TRUE(it != loaded.end() && it->second == value)
                    << "flip of bit " << bit << " of byte " << byte << " loses slot " << key.first << " "
                    << key.second << "\n" << log.Joined();
            }
            // Nothing turns up that the file did not hold.
            for (const auto& [key, value] : loaded)
                EXPECT_TRUE(key.first == owner->slot || original.count(key)) << byte << ":" << bit << " " << key.second;
            if (loaded == original) continue;
            ++changed;
            // A change is reported, unless only the bytes of a value were garbled.
            if (!log.Contains("damaged")) {
                ++silent;
                EXPECT_TRUE(owner->slot >= -1 && byte >= owner->at + 8) << "silent change at " << byte << ":" << bit;
            }
        }
    }
    std::printf("%zu flips: %d change what is loaded, %d of them without a debug line (a garbled value)\n",
                good.size() * 8, changed, silent);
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
