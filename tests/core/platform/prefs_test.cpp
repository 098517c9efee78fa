/*
 * Tests the preference store with files it writes itself, files built by hand and files damaged on
 * purpose. A file is a run of chunks, each a four-byte tag, a little-endian length and the data;
 * the helpers here encode and decode that form on their own, so a mistake the store makes alike in
 * writing and reading still shows. Many tests write with one TPrefs and open a second one to see
 * what reached the disk. The constructor's flag allows saving, a setter's last argument asks for a
 * save at once, and player n lives in slot n + 1, with player -1 standing for the shared slot 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/base64.h"
#include "core/foundation/blowfish.h"
#include "core/foundation/encrypt.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "support/test_support.h"

using kxtest::ByteBuilder;
using kxtest::Std;

namespace {
const char kKey[] = "a2VzdHJlbAAA";  // 12 Base64 characters ending in "AAA"

// The preference file's cipher, set up from the key text on its own.
struct TCipher {
    TBlowfish bf;
    TCipher() {
        unsigned char key[9];
        // Twelve Base64 characters give 12 / 4 * 3 = 9 bytes, which fills the key array exactly.
        Base64Decode(key, kKey, 12);
        bf.Init(key, 9);
    }
    std::string Decrypt(const std::string& c) {
        int n = 0;
        // The returned array belongs to the caller. Its length comes back through n, because the
        // bytes may hold zeros and cannot be measured as text.
        std::unique_ptr<char[]> p(bf.DecryptString(c.data(), static_cast<int>(c.size()), &n));
        return std::string(p.get(), n);
    }
    std::string Encrypt(const std::string& p) {
        int n = 0;
        std::unique_ptr<char[]> c(bf.EncryptString(p.data(), static_cast<int>(p.size()), &n));
        return std::string(c.get(), n);
    }
};

// One value as the file holds it: the slot is the raw number, not the player's, and the value
// keeps its terminating zero if it has one. Memberwise equality lets a test compare a whole file
// at once.
struct TRecord {
    std::string key;
    int slot;
    std::string name;
    std::string value;
    bool operator==(const TRecord&) const = default;
};

// Reads a preference file chunk by chunk: the first install key, then every value (but the
// store's own check value in slot 0 of each install key).
std::vector<TRecord> ReadPrefsFile(const std::string& bytes, std::string* firstKey) {
    TCipher cipher;
    std::vector<TRecord> out;
    std::string key;
    int slot = 0;
    bool first = true;
    // Fewer than 8 bytes left cannot hold a tag and a length, so they end the loop.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        std::string tag = bytes.substr(at, 4);
        uint32_t n = 0;
        // Puts the length together from its highest byte down: the bytes 01 02 00 00 give 0x201,
        // which is 513.
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(bytes[at + 4 + i]);
        std::string data = bytes.substr(at + 8, n);
        at += 8 + n;
        // Slot markers are stored in the clear, so they have to be handled before the decryption
        // below.
        if (tag == "USER") {
            slot = static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[1]) << 8;
            continue;
        }
        std::string plain = cipher.Decrypt(data);
        if (tag == "IKEY") {
            key = plain.substr(0, plain.find('\0'));
            // The file opens with an install key that stands alone and names the installation that
            // saved last. The records follow, each with its own key chunk, so later keys must not
            // overwrite this one.
            if (first) *firstKey = key;
            first = false;
        } else if (tag == "KVPR") {
            // The plain text is a two-byte name length that counts the name's zero, then the name,
            // that zero and the value. For "music" the length is 6, the name takes the 5
            // characters from offset 2, and the value starts at offset 8.
            size_t length = static_cast<unsigned char>(plain[0]) | static_cast<unsigned char>(plain[1]) << 8;
            std::string name = plain.substr(2, length - 1);
            if (slot == 0 && name == "#prefscheck") continue;
            out.push_back({key, slot, name, plain.substr(2 + length)});
        } else {
            ADD_FAILURE() << "unknown chunk " << tag;
        }
    }
    return out;
}

// Builds a preference file chunk by chunk.
struct TPrefsWriter {
    TCipher cipher;
    ByteBuilder b;
    // Writes the data exactly as given, without encrypting or checking it, so tests can also build
    // broken chunks. Returns the writer so that calls can be chained.
    TPrefsWriter& Chunk(const std::string& tag, const std::string& data) {
        b.Text(tag).U32(static_cast<uint32_t>(data.size())).Text(data);
        return *this;
    }
    TPrefsWriter& Key(const std::string& key) { return Chunk("IKEY", cipher.Encrypt(key + '\0')); }
    TPrefsWriter& User(uint16_t slot) { return Chunk("USER", ByteBuilder().U16(slot).String()); }
    TPrefsWriter& Value(const std::string& name, const std::string& value) {
        // The length counts the name's zero, so "kept" is written as 5. No zero is added to the
        // value, unlike in the text values the store writes, so the store has to read text that
        // lacks one.
        return Plain(ByteBuilder().U16(static_cast<uint16_t>(name.size() + 1)).Text(name, true).Text(value).String());
    }
    // Encrypts any plain text, which lets a test break the layout inside a chunk whose encryption
    // is sound.
    TPrefsWriter& Plain(const std::string& plain) { return Chunk("KVPR", cipher.Encrypt(plain)); }
};

struct PrefsTest : ::testing::Test {
    kxtest::FileSandbox box;
    // The store looks for the key text while it is constructed, so the configuration has to be
    // ready before a test makes a TPrefs.
    void SetUp() override {
        TPlatform::ClearConfig();
        TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
    }
    void TearDown() override { TPlatform::ClearConfig(); }

    // "install.txt" in the asset folder, or none.
    void Install(std::optional<std::string> text) {
        std::filesystem::remove(box.Path("assets/install.txt"));
        if (text) box.Write("assets/install.txt", *text);
        // Drops the resource map and scans again, after the file is in place, so that lookups see
        // the new state of the asset folder.
        TFile::ShutDownFileSystem();
        TFile::ScanForResources();
    }
    std::string File() const { return kxtest::ReadFile(box.Path("user/prefs.dat")); }
    void WriteFile(const std::string& bytes) const { box.Write("user/prefs.dat", bytes); }
};
}  // namespace

TEST_F(PrefsTest, RoundTripAcrossTwoInstallKeys) {
    // This setting stays in force for the whole test, yet the install files written further down
    // take precedence over it.
    TPlatform::SetConfig(TPlatform::kInstallKey, "Alpha");
    const std::string blob("\0\x01\xFFz", 4);
    {
        TPrefs p(true);
        EXPECT_EQ(p.GetNumUsers(), 0u);
        p.SetStr("name", "Ann", 0, false);
        p.SetInt("score", 750, 0, false);
        p.SetBinary("blob", blob.data(), 4, 1, false);
        // This save also writes the three earlier changes, which did not ask for one.
        p.SetStr("music", "0.5", -1, true);
    }
    std::string firstKey;
    // The install key is stored in lower case, the integer as decimal text with a zero, and the
    // binary value with nothing added.
    const std::vector<TRecord> alpha = {
        {"alpha", 0, "music", std::string("0.5\0", 4)},
        {"alpha", 1, "name", std::string("Ann\0", 4)},
        {"alpha", 1, "score", std::string("750\0", 4)},
        {"alpha", 2, "blob", blob},
    };
    EXPECT_EQ(ReadPrefsFile(File(), &firstKey), alpha);
    EXPECT_EQ(firstKey, "alpha");

    // Another installation sees no players, and its save keeps the first one's records.
    Install("Beta");
    {
        TPrefs p(true);
        EXPECT_EQ(p.GetNumUsers(), 0u);
        EXPECT_EQ(Std(p.GetStr("name", "none", 0)), "none");
        p.SetStr("name", "Bo", 0, true);
    }
    std::vector<TRecord> both = alpha;
    both.push_back({"beta", 1, "name", std::string("Bo\0", 3)});
    EXPECT_EQ(ReadPrefsFile(File(), &firstKey), both);
    EXPECT_EQ(firstKey, "beta");

    // Install keys match in any letter case, so this finds the first installation's record again.
    Install("ALPHA");
    TPrefs p(false);
    EXPECT_EQ(p.GetNumUsers(), 2u);
    EXPECT_EQ(Std(p.GetStr("name", "", 0)), "Ann");
    EXPECT_EQ(p.GetInt("score", 0, 0), 750);
    EXPECT_EQ(p.GetInt("missing", 42, 0), 42);
    EXPECT_EQ(Std(p.GetStr("music", "", -1)), "0.5");
    char buffer[4] = {};
    EXPECT_EQ(p.GetBinary("blob", buffer, 4, 1), 0);
    EXPECT_EQ(std::string(buffer, 4), blob);

    // An empty "install.txt" adopts the key the file was last saved under.
    Install("");
    TPrefs adopted(false);
    EXPECT_EQ(Std(adopted.GetStr("name", "", 0)), "Bo");
}

// Every record the file holds has values (its check at least): a record cut off right after
// its install key is named, also when it is not the record of the installation named first.
TEST_F(PrefsTest, ARecordCutOffAfterItsKeyIsNamed) {
    // "Alpha" saves last and so is named first in the file, which leaves "beta" as the record that
    // is not named there.
    for (const char* key : {"Beta", "Alpha"}) {
        Install(key);
        TPrefs p(true);
        p.SetStr("name", key, 0, true);
    }
    std::string firstKey;
    std::vector<TRecord> records = ReadPrefsFile(File(), &firstKey);
    ASSERT_EQ(firstKey, "alpha");
    ASSERT_EQ(records.size(), 2u);
    // The chunks: the first key, then "alpha"'s record (key, slots 0 and 1 with a value each),
    // then "beta"'s key.
    const std::string whole = File();
    size_t at = 0, last = 0;
    // The seven chunks are the lone key, alpha's key, slot 0, its check value, slot 1, the name,
    // and beta's key. Afterwards last is the start of the seventh chunk and at is its end. Two
    // length bytes are enough for chunks this small.
    for (int chunk = 0; chunk < 7; ++chunk) {
        last = at;
        at += 8 + (static_cast<unsigned char>(whole[at + 4]) | static_cast<unsigned char>(whole[at + 5]) << 8);
    }
    ASSERT_EQ(whole.compare(last, 4, "IKEY"), 0);
    // Cutting at the end of beta's key keeps that chunk whole and drops all its values.
    WriteFile(whole.substr(0, at));
    kxtest::DbgCapture log;
    TPrefs p(false);
    EXPECT_EQ(Std(p.GetStr("name", "", 0)), "Alpha");
    EXPECT_TRUE(log.Contains("it holds no values of the install key \"beta\"")) << log.Joined();
}

TEST_F(PrefsTest, SlotsAndBinaryValues) {
    TPrefs p(false);
    // Setting a value for player 3 also creates players 0 to 2, so the count becomes 4.
    p.SetStr("n", "d", 3, false);
    EXPECT_EQ(p.GetNumUsers(), 4u);
    // The default comes back for a player without the value, for one past the end and for a number
    // below -1.
    EXPECT_EQ(Std(p.GetStr("n", "x", 2)), "x");
    EXPECT_EQ(Std(p.GetStr("n", "x", 7)), "x");
    EXPECT_EQ(Std(p.GetStr("n", "x", -2)), "x");

    p.SetBinary("b", "12345", 5, 0, false);
    char buffer[5] = {};
    // GetBinary returns 0 once it has copied the value, the size needed if the buffer is too
    // small, and -1 if there is no such value or player. A null buffer of size 0 therefore asks
    // for the size.
    EXPECT_EQ(p.GetBinary("b", nullptr, 0, 0), 5);
    EXPECT_EQ(p.GetBinary("b", buffer, 4, 0), 5);  // one byte short: nothing copied
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(p.GetBinary("b", buffer, 5, 0), 0);
    EXPECT_EQ(p.GetBinary("b", buffer, 5, 9), -1);  // no such player
    EXPECT_EQ(p.GetBinary("c", buffer, 5, 0), -1);

    for (int i = 0; i < 3; ++i) p.SetInt("id", i, i, false);
    // Deleting a player moves the later ones down by one: the ids 0, 1, 2 become 1, 2 for players
    // 0 and 1. A number past the end changes nothing.
    p.DeleteUser(0);
    EXPECT_EQ(p.GetNumUsers(), 3u);
    EXPECT_EQ(p.GetInt("id", -1, 0), 1);
    EXPECT_EQ(p.GetInt("id", -1, 1), 2);
    p.DeleteUser(10);
    EXPECT_EQ(p.GetNumUsers(), 3u);
}

// A value of no bytes (a binary value, or one whose bytes were cut away) holds no text.
TEST_F(PrefsTest, AnEmptyValueReadsAsEmptyText) {
    {
        TPrefs p(true);
        p.SetBinary("empty", nullptr, 0, 0, true);
        EXPECT_EQ(Std(p.GetStr("empty", "default", 0)), "");
    }
    TPrefs p(false);
    EXPECT_EQ(p.GetBinary("empty", nullptr, 0, 0), 0);
    EXPECT_EQ(Std(p.GetStr("empty", "default", 0)), "");
    // The value exists, so the default 7 is not used; its empty text reads as the number 0.
    EXPECT_EQ(p.GetInt("empty", 7, 0), 0);
}

TEST_F(PrefsTest, UnsavedChangesAndDisabledSaving) {
    {
        TPrefs p(true);
        p.SetStr("a", "1", 0, true);
    }
    std::string saved = File();
    {
        TPrefs p(true);
        // Not saved here, and the destructor does not save it either.
        p.SetStr("a", "2", 0, false);
    }
    EXPECT_EQ(File(), saved);
    {
        TPrefs p(false);
        // A store constructed with false leaves the file alone even when the setter asks for a
        // save.
        p.SetStr("a", "3", 0, true);
    }
    EXPECT_EQ(File(), saved);
}

TEST_F(PrefsTest, InterruptedSaveKeepsTheOldFile) {
    {
        TPrefs p(true);
        p.SetStr("name", "Ann", 0, true);
    }
    std::string saved = File();
    // The new file cannot be written beside the old one (a full disk).
    kxtest::DbgCapture log;
    TPrefs p(true);
    {
        // The limit covers just this one save, and is lifted before the old file is read back.
        kxtest::NoFileGrowth full;
        p.SetStr("name", "Zed", 0, true);
    }
    EXPECT_EQ(File(), saved);
    // The failed save leaves the new value in memory; only the file keeps the old one.
    EXPECT_EQ(Std(p.GetStr("name", "", 0)), "Zed");
    EXPECT_TRUE(log.Contains("prefs.dat"));
}

TEST_F(PrefsTest, DamagedChunksCostOnlyThemselves) {
    // With no install key configured and no install file, the store looks under "unknown", so the
    // record carries that key. It ends inside slot 1, so a value appended to it belongs to player
    // 0 unless something starts the next slot.
    TPrefsWriter good;
    good.Key("unknown").User(0).Value("kept", "yes").User(1).Value("player", "p");
    // after: where the sound value "later" behind the damage lands (player 0 or 1), or -1
    // when nothing sound follows it.
    struct Case {
        const char* what;
        std::string tail;
        bool damaged;
        int after;
    };
    std::vector<Case> cases;
    auto tail = [&](const char* what, std::function<void(TPrefsWriter&)> add, int after, bool damaged = true) {
        TPrefsWriter w;
        add(w);
        cases.push_back({what, w.b.String(), damaged, after});
    };
    // A slot number out of order is the next slot's, damaged.
    tail("slot 1025", [](TPrefsWriter& w) { w.User(1025).Value("later", "x"); }, 1);
    tail("KVPR of 1 byte", [](TPrefsWriter& w) { w.Plain("\x05").Value("later", "x"); }, 0);
    // The length 4 covers "abcd", whose last byte should be the zero that ends the name but is a
    // "d".
    tail("name without its 0", [](TPrefsWriter& w) { w.Plain(ByteBuilder().U16(4).Text("abcdef").String()).Value("later", "x"); }, 0);
    tail("name longer than the chunk", [](TPrefsWriter& w) { w.Plain(ByteBuilder().U16(900).Text("ab", true).String()); }, -1);
    // The control character makes the name invalid, though the chunk around it is well formed.
    tail("name that is not text", [](TPrefsWriter& w) { w.Value("a\x01", "1").Value("later", "x"); }, 0);
    // A damaged slot marker still starts the next slot.
    tail("USER of 1 byte", [](TPrefsWriter& w) { w.Chunk("USER", "\x01").Value("later", "x"); }, 1);
    // "R" is 0x52 and "S" is 0x53, so the tag is close enough to be taken for a slot marker, and
    // the value behind it goes to player 1.
    tail("tag one bit off USER", [](TPrefsWriter& w) { w.Chunk("USES", ByteBuilder().U16(2).String()).Value("later", "x"); }, 1);
    // An unknown tag is passed over without starting a slot, so the next value still goes to
    // player 0.
    tail("unknown tag", [](TPrefsWriter& w) { w.Chunk("ZZZZ", w.cipher.Encrypt("x")).Value("later", "x"); }, 0);
    // Blowfish works on blocks of 8 bytes, and 10 bytes are not a whole number of them.
    tail("cipher text not whole blocks", [](TPrefsWriter& w) { w.Chunk("KVPR", "abcdefghij").Value("later", "x"); }, 0);
    // A length that leads nowhere: reading starts again at the next sound chunk.
    tail("empty chunk", [](TPrefsWriter& w) { w.Chunk("KVPR", "").Value("later", "x"); }, 0);
    // 0x400001 is one byte more than 4 MB. No data follows the header, so the next sound chunk
    // starts right behind it.
    tail("chunk over 4 MB", [](TPrefsWriter& w) { w.b.Text("KVPR").U32(0x400001); w.Value("later", "x"); }, 0);
    tail("chunk cut short", [](TPrefsWriter& w) { w.b.Text("KVPR").U32(64).Text("abc"); }, -1);
    tail("header cut short", [](TPrefsWriter& w) { w.b.Text("KVP"); }, -1);
    // A key without its zero is not reported as damage, and the values before it stay readable.
    tail("install key without 0", [](TPrefsWriter& w) { w.Chunk("IKEY", w.cipher.Encrypt("other")).User(0).Value("o", "1"); }, -1, false);

    for (const Case& c : cases) {
        WriteFile(good.b.String() + c.tail);
        kxtest::DbgCapture log;
        TPrefs p(false);
        EXPECT_EQ(Std(p.GetStr("kept", "", -1)), "yes") << c.what;
        EXPECT_EQ(Std(p.GetStr("player", "", 0)), "p") << c.what;
        // Both players are checked, so a value that lands in the wrong slot fails the test too.
        EXPECT_EQ(Std(p.GetStr("later", "none", 0)), c.after == 0 ? "x" : "none") << c.what;
        EXPECT_EQ(Std(p.GetStr("later", "none", 1)), c.after == 1 ? "x" : "none") << c.what;
        EXPECT_EQ(log.Contains("damaged"), c.damaged) << c.what << "\n" << log.Joined();
    }

    // A grown length that swallows the chunks behind it is seen through: only its own value
    // is lost.
    TPrefsWriter grown;
    grown.Key("unknown").User(0).Value("kept", "yes").Value("lost", "abc").Value("later", "x").User(1).Value("player", "p");
    std::string bytes = grown.b.String();
    TPrefsWriter head;
    head.Key("unknown").User(0).Value("kept", "yes");
    // The same chunks up to "kept" take up the same space, so their size is the offset of the
    // "lost" chunk in the full file.
    size_t at = head.b.String().size();
    uint32_t length = static_cast<unsigned char>(bytes[at + 4]);
    TPrefsWriter later;
    later.Value("later", "x");
    // Adds the whole "later" chunk, header included, to the length of "lost". The grown chunk then
    // ends exactly at the next slot marker, so what follows it looks sound and gives no hint of
    // the damage.
    bytes[at + 4] = static_cast<char>(length + later.b.String().size());
    WriteFile(bytes);
    {
        kxtest::DbgCapture log;
        TPrefs p(false);
        EXPECT_EQ(Std(p.GetStr("lost", "none", -1)), "none");
        EXPECT_EQ(Std(p.GetStr("later", "none", -1)), "x") << log.Joined();
        EXPECT_EQ(Std(p.GetStr("player", "", 0)), "p");
        EXPECT_TRUE(log.Contains("damaged"));
    }

    // A file that does not begin with an install key loads nothing.
    TPrefsWriter noKey;
    noKey.User(0).Value("kept", "yes");
    WriteFile(noKey.b.String());
    TPrefs p(false);
    EXPECT_EQ(p.GetNumUsers(), 0u);
    EXPECT_EQ(Std(p.GetStr("kept", "no", -1)), "no");
}

TEST_F(PrefsTest, ValuesTheFileCannotHoldAreRefused) {
    kxtest::DbgCapture log;
    {
        TPrefs p(true);
        p.SetStr("name", "Ann", 0, true);
        // The name and its length share the chunk with the value, so a value of kMaxChunk bytes
        // alone is already too large.
        std::vector<char> huge(TPrefs::kMaxChunk, 'x');
        p.SetBinary("huge", huge.data(), static_cast<unsigned>(huge.size()), 0, true);
        p.SetStr("far", "x", 1024, true);  // slot 1025 could never be read back
        p.SetStr("after", "ok", 0, true);
        // The refused values are not kept in memory either: the binary value is missing, and
        // player 1024 has not stretched the list of players.
        EXPECT_EQ(p.GetBinary("huge", nullptr, 0, 0), -1);
        EXPECT_EQ(p.GetNumUsers(), 1u);
    }
    EXPECT_TRUE(log.Contains("huge"));
    EXPECT_TRUE(log.Contains("player 1024"));
    TPrefs p(false);
    EXPECT_EQ(Std(p.GetStr("after", "", 0)), "ok");
}

TEST_F(PrefsTest, MissingKeyTextIsReported) {
    TPlatform::ClearConfig();
    kxtest::DbgCapture log;
    TPrefs p(true);
    EXPECT_TRUE(log.Contains("ERROR: No encryption key set before TPrefs construction!"));
    p.SetStr("a", "b", -1, true);
    TPrefs again(false);
    // Neither store has a key text, yet the second one reads what the first one wrote.
    EXPECT_EQ(Std(again.GetStr("a", "", -1)), "b");
}

TEST_F(PrefsTest, LegacyXmlFileIsConverted) {
    const std::string inner =
        "<install kxinstallkey=\"Old\"><p music=\"1\"/><p name=\"Ann\" level=\"3\"/></install>"
        "<install kxinstallkey=\"other\"><p x=\"y\"/></install>";
    // The checksum XORs the sign-extended bytes, each shifted by its position within a group of
    // four. The first four characters "<ins" are 3C 69 6E 73 and give 0x736E693C. The terminating
    // zero is left out of the sum, although it is encrypted with the text.
    uint32_t sum = 0;
    for (size_t i = 0; i < inner.size(); ++i)
        sum ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(inner[i]))) << (8 * (i % 4));
    TEncrypt enc{str(kKey)};
    // Called without a buffer, EncryptBinary returns the size it needs; the second call fills the
    // buffer.
    std::vector<char> armoured(enc.EncryptBinary(inner.c_str(), static_cast<unsigned>(inner.size() + 1), nullptr, 0, true));
    enc.EncryptBinary(inner.c_str(), static_cast<unsigned>(inner.size() + 1), armoured.data(),
                      static_cast<unsigned>(armoured.size()), true);
    // The sum is written as a signed decimal number, so one with its top bit set appears as
    // negative.
    std::string legacy = std::string("<>\n<data1 data=\"") + armoured.data() + "\"/>\n<data2 data=\"" +
                         std::to_string(static_cast<int32_t>(sum)) + "\"/>\n";

    Install("");  // take the install key from the file
    WriteFile(legacy);
    {
        // Saving has to be allowed here, because the file is converted as it is loaded.
        TPrefs p(true);
        EXPECT_EQ(p.GetNumUsers(), 1u);
        // The first element of an installation holds the shared values, and the next one is player
        // 0.
        EXPECT_EQ(Std(p.GetStr("music", "", -1)), "1");
        EXPECT_EQ(Std(p.GetStr("name", "", 0)), "Ann");
        EXPECT_EQ(p.GetInt("level", 0, 0), 3);
    }
    // Rewritten at once in the chunk form.
    std::string firstKey;
    std::vector<TRecord> records = ReadPrefsFile(File(), &firstKey);
    EXPECT_EQ(firstKey, "old");
    // One shared value, two of the player's and one of the other installation's: the conversion
    // carries over every record, not just the adopted one.
    EXPECT_EQ(records.size(), 4u);

    // A checksum that does not match loads nothing.
    WriteFile(std::string("<>\n<data1 data=\"") + armoured.data() + "\"/>\n<data2 data=\"1\"/>\n");
    kxtest::DbgCapture log;
    TPrefs p(false);
    EXPECT_EQ(p.GetNumUsers(), 0u);
    EXPECT_TRUE(log.Contains("checksum"));
}
