#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/file.h"
#include "core/platform/flatfile.h"
#include "pack_fixture.h"
#include "support/test_support.h"

using kxtest::ByteBuilder;
using kxtest::ReadVirtual;

namespace {
struct PackTest : ::testing::Test {
    kxtest::FileSandbox box;

    void ReadPack(const std::string& bytes) {
        box.Write("assets/t.kxp", bytes);
        TFlatFile::ReadFlatFile(TFile::mResourceMap, "::assets/t.kxp");
    }
};
}  // namespace

TEST_F(PackTest, CountsOfZeroOrLessAddNoNames) {
    for (int32_t count : {0, -1, INT32_MIN}) {
        TFile::ShutDownFileSystem();
        ReadPack(ByteBuilder().Text("KXPK").I32(count).U8(1).Text("a").I32(0).I32(1).String());
        EXPECT_EQ(TFlatFile::mFlatFiles.size(), 1u) << count;
        EXPECT_TRUE(TFile::mResourceMap.empty()) << count;
    }
    TFile::ShutDownFileSystem();
    ReadPack("KXP");
    ReadPack("PKXK1234");
    EXPECT_TRUE(TFlatFile::mFlatFiles.empty());
}

TEST_F(PackTest, DamagedTablesKeepTheGoodEntries) {
    kxtest::DbgCapture log;
    // A huge count over a table that ends after two entries: both are mapped, then the
    // reading stops with a debug line.
    ByteBuilder b;
    b.Text("KXPK").I32(0x7FFFFFFF);
    b.U8(2).Text("ok").I32(0).I32(4);
    b.U8(3).Text("neg").I32(-1).I32(2);      // offset before the start
    b.U8(4).Text("long").I32(2).I32(-3);     // negative length
    b.U8(4).Text("past").I32(4).I32(1000);   // beyond the pack's end
    b.U8(4).Text("edge").I32(0).I32(0);      // empty member: fine
    b.U8(0).I32(0).I32(1);                   // no name: nothing to map
    b.U8(9).Text("trunc");                   // cut short
    ReadPack(b.String());
    EXPECT_EQ(ReadVirtual("ok"), "KXPK");
    EXPECT_EQ(ReadVirtual("edge"), "");
    for (const char* name : {"neg", "long", "past", "trunc"}) EXPECT_FALSE(TFile::Exists(name)) << name;
    EXPECT_EQ(TFile::mResourceMap.size(), 2u);
    EXPECT_TRUE(log.Contains("table ends after 6 of 2147483647 entries"));
    EXPECT_TRUE(log.Contains("entry past lies outside the pack"));
}

// The folders are scanned more than once at start-up: a damaged pack is told once, a line
// per damage, with what would change how the line reads in the names it holds (control and
// format characters, bytes of no character) shown as \xNN.
TEST_F(PackTest, DamageIsToldOnceALineEach) {
    kxtest::DbgCapture log;
    ByteBuilder b;
    b.Text("KXPK").I32(3);
    // U+0085, U+202E, two bytes of no character, a line feed and a C0 control.
    b.U8(14).Text("bad\xc2\x85\xe2\x80\xae" "na\xff\xfe\n\x01").I32(0).I32(1000);  // beyond the pack's end
    b.U8(2).Text("ok").I32(0).I32(4);
    b.U8(9).Text("cut");
    box.Write("assets/t\x1b.kxp", b.String());
    TFile::ScanForResources();
    TFile::ScanForResources();
    EXPECT_EQ(ReadVirtual("ok"), "KXPK");
    EXPECT_EQ(TFlatFile::mFlatFiles.size(), 1u);
    std::vector<std::string> told;
    for (const std::string& line : log.Lines())
        if (line.find("TFlatFile:") != std::string::npos) told.push_back(line);
    ASSERT_EQ(told.size(), 2u) << log.Joined();
    EXPECT_NE(told[0].find("assets/t\\x1b.kxp: entry bad\\xc2\\x85\\xe2\\x80\\xaena\\xff\\xfe\\x0a\\x01 lies "
                           "outside the pack"),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[1].find("assets/t\\x1b.kxp: table ends after 2 of 3 entries"), std::string::npos) << told[1];
    for (const std::string& line : told)
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
}

TEST_F(PackTest, MemberReadsAndEndOfFile) {
    ReadPack(kxtest::MakePack({{"four", "abcd"}, {"text", "a\r\nb\r"}, {"next", "XYZ"}}));
    TFile f;
    char buffer[16] = {};
    ASSERT_TRUE(f.Open("four", kFileRead));
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(f.Read(buffer, 10), 4u);  // cut to the member, and the end is reached
    EXPECT_TRUE(f.AtEOF());
    EXPECT_EQ(std::string(buffer, 4), "abcd");

    ASSERT_TRUE(f.Open("four", kFileRead));
    EXPECT_EQ(f.Read(buffer, 4), 4u);  // exactly what remains: not yet the end
    EXPECT_FALSE(f.AtEOF());
    EXPECT_EQ(f.Read(buffer, 1), 0u);
    EXPECT_TRUE(f.AtEOF());

    f.Seek(-1, kSeekStart);  // before the start counts as past the end
    EXPECT_EQ(f.Tell(), 4);
    f.Seek(-2, kSeekEnd);
    EXPECT_EQ(f.Tell(), 2);
    EXPECT_FALSE(f.AtEOF());
    EXPECT_EQ(f.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    f.Seek(-1, kSeekCurrent);
    EXPECT_EQ(f.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'd');
    EXPECT_EQ(f.Write("x", 1), 0u);

    ASSERT_TRUE(f.Open("text", kFileReadText));
    EXPECT_EQ(f.Read(buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "a\nb");
    ASSERT_TRUE(f.Open("text", kFileReadText));
    EXPECT_EQ(f.Read(buffer, 2), 2u);  // a CR does not count towards the bytes asked for
    EXPECT_EQ(std::string(buffer, 2), "a\n");
    EXPECT_EQ(f.Tell(), 3);

    f.Close();
    EXPECT_TRUE(f.AtEOF());
    EXPECT_FALSE(f.Open("@7:0,1", kFileRead));  // not a name, and no such pack
}

TEST_F(PackTest, ShortInnerReadReturnsWhatWasRead) {
    std::string pack = kxtest::MakePack({{"m", "0123456789"}});
    ReadPack(pack);
    // The pack shrinks after its table was read.
    std::filesystem::resize_file(box.Path("assets/t.kxp"), pack.size() - 4);
    TFile f;
    ASSERT_TRUE(f.Open("m", kFileRead));
    char buffer[10];
    EXPECT_EQ(f.Read(buffer, 10), 6u);
    EXPECT_EQ(f.Tell(), 6);
    EXPECT_EQ(std::string(buffer, 6), "012345");
}

TEST_F(PackTest, MemoryFiles) {
    static const char block[] = "x\r\ny";
    TFile::AddMemoryFile("Sys/Cursor.PNG", block, 4);
    EXPECT_EQ(ReadVirtual("sys/cursor.png"), std::string("x\r\ny"));
    EXPECT_EQ(ReadVirtual("sys/cursor.png", kFileReadText), "x\ny");

    TFile f;
    EXPECT_FALSE(f.Open("sys/cursor.png", kFileWrite));
    ASSERT_TRUE(f.Open("sys/cursor.png", kFileRead));
    f.Unget();  // nothing before the start
    EXPECT_EQ(f.Tell(), 0);
    f.Seek(10, kSeekStart);
    EXPECT_EQ(f.Tell(), 4);
    EXPECT_TRUE(f.AtEOF());
    f.Seek(-4, kSeekCurrent);
    EXPECT_EQ(f.Tell(), 0);

    TFile::AddMemoryFile("SYS/cursor.png", nullptr, 0);  // removed in any letter case
    EXPECT_FALSE(TFile::Exists("sys/cursor.png"));

    // Locations that do not come from a registration are refused.
    for (const char* location : {"&0,4", "&12", "&,4", "&x,4"}) {
        TFile::mResourceMap["bad"] = location;
        EXPECT_FALSE(f.Open("bad", kFileRead)) << location;
    }
}

TEST_F(PackTest, AMemberNamedLikeItsPackDoesNotReplaceIt) {
    // The member's name is the memory file's name, so the map entry for the pack now
    // points into the pack; reading the member must still reach the pack's own bytes.
    std::string pack = kxtest::MakePack({{"self.kxp", "inner"}, {"b", "bee"}});
    TFile::AddMemoryFile("self.kxp", reinterpret_cast<const uint8_t*>(pack.data()), pack.size());
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "self.kxp");
    EXPECT_EQ(ReadVirtual("self.kxp"), "inner");
    EXPECT_EQ(ReadVirtual("b"), "bee");
}
