#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data_fixture.h"
#include "game/shell/playernotice.h"

using kxtest::Std;

namespace {

using datatest::DiskTable;
using datatest::Rows;
using datatest::Table;

HighScoreManager& Fresh() {
    HighScoreManager::ResetInstance();
    return *HighScoreManager::GetInstance();
}

struct HighScoreTest : ::testing::Test {
    void TearDown() override { HighScoreManager::ResetInstance(); }
};

TEST_F(HighScoreTest, LogScoreKeepsOneRowPerPlayerInOrder) {
    struct Case {
        const char* what;
        Rows logs;
        Rows expected;
    };
    const Case cases[] = {
        {"a score of 0 never enters", {{"ann", 0}}, {}},
        {"descending order", {{"ann", 10}, {"bob", 30}, {"cy", 20}}, {{"bob", 30}, {"cy", 20}, {"ann", 10}}},
        {"a tie ranks below the existing row", {{"ann", 10}, {"bob", 10}}, {{"ann", 10}, {"bob", 10}}},
        {"a lower score changes nothing", {{"ann", 50}, {"bob", 40}, {"ann", 20}}, {{"ann", 50}, {"bob", 40}}},
        {"an equal score changes nothing", {{"ann", 50}, {"ann", 50}}, {{"ann", 50}}},
        {"a higher score raises the row in place", {{"ann", 50}, {"bob", 40}, {"bob", 45}}, {{"ann", 50}, {"bob", 45}}},
        {"a higher score moves the row up, rows between move down",
         {{"ann", 50}, {"bob", 40}, {"cy", 30}, {"cy", 60}},
         {{"cy", 60}, {"ann", 50}, {"bob", 40}}},
        {"names differing in case are different players", {{"Ann", 5}, {"ann", 6}}, {{"ann", 6}, {"Ann", 5}}},
    };
    for (const auto& c : cases) {
        HighScoreManager& h = Fresh();
        for (const auto& [name, score] : c.logs) h.LogScoreFor(name.c_str(), score);
        EXPECT_EQ(Table(h), c.expected) << c.what;
    }
}

TEST_F(HighScoreTest, AFullTablePushesTheLastRowOut) {
    HighScoreManager& h = Fresh();
    for (int i = 0; i < 10; ++i) h.LogScoreFor(str::getFormatted("p%d", i), 100 - 10 * i);  // 100 .. 10
    h.LogScoreFor("new", 55);
    Rows rows = Table(h);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[5], std::make_pair(std::string("new"), 55));
    EXPECT_EQ(rows[9], std::make_pair(std::string("p8"), 20));  // p9 (10) dropped out
    h.LogScoreFor("low", 20);  // ties the last row: does not enter
    EXPECT_EQ(Table(h), rows);
}

TEST_F(HighScoreTest, LongNamesAreStoredCutAndStillMatchTheirRow) {
    HighScoreManager& h = Fresh();
    const char* longName = "abcdefghijklmnopqrst";  // 20 bytes
    // Every find logs the running score: the player's one row follows it.
    for (int score = 100; score <= 500; score += 100) h.LogScoreFor(longName, score);
    EXPECT_EQ(Table(h), (Rows{{"abcdefghijklmn", 500}}));
    EXPECT_TRUE(h.IsNameInUse(longName));
    EXPECT_TRUE(h.IsNameInUse("ABCDEFGHIJKLMNxyz"));
    EXPECT_FALSE(h.IsNameInUse("abcdefghijklm"));
}

TEST_F(HighScoreTest, NamesAreCutOnCharacterBoundaries) {
    const std::pair<const char*, const char*> cases[] = {
        {"short", "short"},
        {"exactly14bytes", "exactly14bytes"},
        {"abcdefghijklm\xC3\xA9z", "abcdefghijklm"},              // é would straddle byte 14
        {"abcdefghijkl\xC3\xA9z", "abcdefghijkl\xC3\xA9"},        // é ends at byte 14
        {"abcdefghijk\xE2\x82\xAC\xE2\x82\xAC", "abcdefghijk\xE2\x82\xAC"},  // € fits, next does not
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Std(HighScoreManager::CutName(in)), out) << in;
}

TEST_F(HighScoreTest, FileLayoutRoundTrip) {
    HighScoreManager& h = Fresh();
    h.LogScoreFor("Ann", 300);
    h.LogScoreFor("abcdefghijklmnopqrst", 200);
    h.LogScoreFor("Cy", 100);
    uint8_t bytes[HighScoreManager::kFileSize];
    h.Encode(bytes);
    kxtest::ByteBuilder expected;
    const char* names[] = {"Ann", "abcdefghijklmn", "Cy"};
    for (int r = 0; r < 10; ++r) {
        std::string field = r < 3 ? names[r] : "";
        field.resize(15, '\0');
        expected.Text(field);
    }
    expected.U16(0).I32(300).I32(200).I32(100);
    for (int r = 3; r < 10; ++r) expected.I32(0);
    ASSERT_EQ(expected.Size(), 192u);
    EXPECT_EQ(std::string(bytes, bytes + 192), expected.String());

    HighScoreManager& back = Fresh();
    back.Decode(bytes, sizeof bytes);
    EXPECT_EQ(Table(back), (Rows{{"Ann", 300}, {"abcdefghijklmn", 200}, {"Cy", 100}}));
}

TEST_F(HighScoreTest, DamagedFieldsAreReadWithinTheirBounds) {
    kxtest::ByteBuilder b;
    b.Text("ABCDEFGHIJKLMNO");  // 15 bytes, no zero: must not run into the next field
    b.Text(std::string("Bob\0junk\0\0\0\0\0\0\0", 15));
    for (int r = 2; r < 10; ++r) b.Text(std::string(15, '\0'));
    b.U8(0xAB).U8(0xCD).I32(90).I32(7);
    for (int r = 2; r < 10; ++r) b.I32(0);
    HighScoreManager& h = Fresh();
    EXPECT_EQ(h.Decode(b.Data().data(), b.Size()), 0);
    EXPECT_EQ(Table(h), (Rows{{"ABCDEFGHIJKLMN", 90}, {"Bob", 7}}));
    // The padding survives a rewrite.
    uint8_t out[192];
    h.Encode(out);
    EXPECT_EQ(out[150], 0xAB);
    EXPECT_EQ(out[151], 0xCD);
}

using HighScoreFileTest = datatest::DataFixture;

TEST_F(HighScoreFileTest, InitCreatesTheFileAndSaveRewritesIt) {
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->Init();
    EXPECT_EQ(kxtest::ReadFile(CommonFile("highscores.txt")), std::string(192, '\0'));

    h->LogScoreFor("Ann", 42);
    h->Save();
    HighScoreManager::ResetInstance();
    TFile::ScanForResources();
    HighScoreManager::GetInstance()->Init();
    EXPECT_EQ(Table(*HighScoreManager::GetInstance()), (Rows{{"Ann", 42}}));
    // No temporary file is left beside it: only the lock file that the writes share.
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "common"))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"highscores.txt", "highscores.txt.lock"}));
}

// Rows whose bytes are not what the table writes are damage: they stay empty, and no
// garbage ever reaches the table as a name.
TEST_F(HighScoreTest, DamagedRowsAreLeftOut) {
    struct Case {
        const char* what;
        std::string name;
        int32_t score;
    };
    const Case cases[] = {
        {"a lone continuation byte", "Ca\x80t", 10},
        {"a cut-off character", "Cat\xC3", 10},
        {"an over-long form", "C\xC0\xAF", 10},
        {"a surrogate", "C\xED\xA0\x80", 10},
        {"a name with a score of 0", "Cat", 0},
        {"a name with a negative score", "Cat", -5},
        {"an empty name with a score", "", 10},
    };
    for (const auto& c : cases) {
        kxtest::ByteBuilder b;
        b.Text(std::string("Ann\0", 4) + std::string(11, '\0'));
        std::string field = c.name;
        field.resize(15, '\0');
        b.Text(field);
        b.Text(std::string("Di\xC3\xA9", 4) + std::string(11, '\0'));  // a clean non-ASCII name
        for (int r = 3; r < 10; ++r) b.Text(std::string(15, '\0'));
        b.U16(0).I32(30).I32(c.score).I32(10);
        for (int r = 3; r < 10; ++r) b.I32(0);
        ASSERT_EQ(b.Size(), 192u);
        HighScoreManager& h = Fresh();
        EXPECT_EQ(h.Decode(b.Data().data(), b.Size()), 1) << c.what;
        str name = "x";
        int score = -1;
        h.GetHighScore(1, name, score);
        EXPECT_TRUE(name.empty() && score == 0) << c.what;
        h.GetHighScore(2, name, score);
        EXPECT_EQ(Std(name), "Di\xC3\xA9") << c.what;
    }
}

// A full name field that ends inside a character (an older table cut names at byte 14
// regardless) keeps its row: the name is read as its whole characters and still matches
// the player's own name cut today. A broken character in a shorter name stays damage.
TEST_F(HighScoreTest, NamesCutInsideACharacterAtTheFieldsEndStillLoad) {
    auto oneRow = [](const std::string& field, int32_t score) {
        kxtest::ByteBuilder b;
        b.Text(field + std::string(15 - field.size(), '\0'));
        for (int r = 1; r < 10; ++r) b.Text(std::string(15, '\0'));
        b.U16(0).I32(score);
        for (int r = 1; r < 10; ++r) b.I32(0);
        return b;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\x89lodie M\xC3\xBCll\xC3", "\xC3\x89lodie M\xC3\xBCll"},  // the lead byte of a two-byte letter
        {"abcdefghijkl\xE2\x82", "abcdefghijkl"},                       // two bytes of a three-byte letter
        {"abcdefghijk\xF0\x9F\x98", "abcdefghijk"},                       // three bytes of a four-byte one
        {"abcdefghijkl\xC3\xA9", "abcdefghijkl\xC3\xA9"},                 // whole: unchanged
    };
    for (const auto& [field, shown] : cases) {
        ASSERT_EQ(field.size(), HighScoreManager::kMaxNameBytes);
        kxtest::ByteBuilder b = oneRow(field, 700);
        HighScoreManager& h = Fresh();
        EXPECT_EQ(h.Decode(b.Data().data(), b.Size()), 0) << shown;
        EXPECT_EQ(Table(h), (Rows{{shown, 700}}));
    }
    // The player whose name was cut finds the row again.
    kxtest::ByteBuilder b = oneRow(cases[0].first, 700);
    HighScoreManager& h = Fresh();
    h.Decode(b.Data().data(), b.Size());
    h.LogScoreFor("\xC3\x89lodie M\xC3\xBCll\xC3\xA7\xC3\xA0", 900);
    EXPECT_EQ(Table(h), (Rows{{cases[0].second, 900}}));
}

// A file of the wrong size (an empty one too): only the rows whose name and score are both
// in it are read, with a debug line, the file as found is kept aside whole, and the next
// save writes the whole table.
TEST_F(HighScoreFileTest, AFileOfTheWrongSizeKeepsOnlyItsWholeRows) {
    HighScoreManager* h = HighScoreManager::GetInstance();
    for (int i = 0; i < 10; ++i) h->LogScoreFor(str::getFormatted("p%d", i), 100 - i);
    uint8_t good[HighScoreManager::kFileSize];
    h->Encode(good);
    const std::string whole(reinterpret_cast<const char*>(good), sizeof good);
    struct Case {
        const char* what;
        std::string bytes;
        size_t rows;
        const char* line;
    };
    // A row whose field holds bytes after the name's zero byte: no writer of the table lays
    // out a row so, and in a file that is not a whole table it is not taken.
    std::string junk = whole;
    junk[10] = 'J';
    const Case cases[] = {
        {"short text", std::string("Zed\0", 4), 0, "holds 4 bytes, not 192"},
        {"a cut file whose first row holds bytes after its name", junk.substr(0, 172), 0, "has 1 damaged rows"},
        {"garbage", std::string("\x01\x02garbage\xff\xfe names ") + std::string(32, 'x'), 0, "holds 50 bytes"},
        {"an empty file", "", 0, "holds 0 bytes"},
        {"names but no scores", whole.substr(0, 151), 0, "holds 151 bytes"},
        {"a good file cut after the fifth score", whole.substr(0, 172), 5, "holds 172 bytes"},
        {"a good file with bytes after it", whole + "tail", 10, "holds more than 192 bytes"},
        {"a good file with more than a megabyte after it", whole + std::string((1 << 20) + 5, 'x'), 10,
         "holds more than 192 bytes"},
    };
    for (const auto& c : cases) {
        HighScoreManager::ResetInstance();
        dir.Write("common/highscores.txt", c.bytes);
        TFile::ScanForResources();
        log.Clear();
        h = HighScoreManager::GetInstance();
        h->Init();
        EXPECT_EQ(Table(*h).size(), c.rows) << c.what;
        if (c.rows > 0) { EXPECT_EQ(Table(*h)[c.rows - 1], std::make_pair(Std(str::getFormatted("p%d", int(c.rows) - 1)), 101 - int(c.rows))) << c.what; }
        EXPECT_TRUE(log.Contains(c.line)) << c.what << ": " << log.Joined();
        // All of it, as it was found.
        const std::string kept = kxtest::ReadFile(CommonFile("highscores.txt.damaged"));
        EXPECT_TRUE(kept == c.bytes) << c.what << ": " << kept.size() << " bytes kept of " << c.bytes.size();
        EXPECT_TRUE(log.Contains("kept as common:highscores.txt.damaged")) << c.what;
        h->Save();
        std::string saved = kxtest::ReadFile(CommonFile("highscores.txt"));
        ASSERT_EQ(saved.size(), 192u) << c.what;
        EXPECT_EQ(saved.substr(0, 15 * c.rows), whole.substr(0, 15 * c.rows)) << c.what;
    }
}

// A table that was never read from the file (the game left before it started) never
// writes over a file that is there.
TEST_F(HighScoreFileTest, AnUnreadTableNeverWritesOverTheFile) {
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->LogScoreFor("Ann", 42);
    uint8_t good[HighScoreManager::kFileSize];
    h->Encode(good);
    const std::string whole(reinterpret_cast<const char*>(good), sizeof good);
    dir.Write("common/highscores.txt", whole);
    TFile::ScanForResources();
    HighScoreManager::ResetInstance();
    HighScoreManager::GetInstance()->Save();
    EXPECT_EQ(kxtest::ReadFile(CommonFile("highscores.txt")), whole);
    EXPECT_TRUE(log.Contains("was not read, so it is not written over"));
}

// Names with control or format characters, written by an older copy of the game or by
// another account on purpose (a right-to-left override turns the window's line round): the
// characters are dropped, with a debug line, the score stays, and the table is written back
// without them. A name with nothing printable left is shown as a stand-in.
TEST_F(HighScoreFileTest, ControlAndFormatCharactersAreDroppedFromNamesNotTheirScores) {
    struct Row {
        std::string field;
        int32_t score;
        std::string shown;
    };
    const Row rows[] = {
        {"\xE2\x80\xAEnnA", 900, "nnA"},                      // U+202E RIGHT-TO-LEFT OVERRIDE
        {"Bo\x01" "b", 800, "Bob"},                             // a C0 control
        {"Cy\xC2\x85", 700, "Cy"},                              // U+0085 NEXT LINE
        {"D\xE2\x80\x8B" "ee", 600, "Dee"},                     // U+200B ZERO WIDTH SPACE
        {"Ed\xE2\x80\xA8" "na", 500, "Edna"},                   // U+2028 LINE SEPARATOR
        {"\xE2\x80\x8F\xE2\x80\x8F \xEF\xBB\xBF", 400, "?"},  // nothing printable left
        {"Fay", 300, "Fay"},
    };
    kxtest::ByteBuilder b;
    for (const Row& row : rows) b.Text(row.field + std::string(15 - row.field.size(), '\0'));
    for (size_t r = std::size(rows); r < 10; ++r) b.Text(std::string(15, '\0'));
    b.U16(0);
    for (const Row& row : rows) b.I32(row.score);
    for (size_t r = std::size(rows); r < 10; ++r) b.I32(0);
    ASSERT_EQ(b.Size(), 192u);
    dir.Write("common/highscores.txt", b.String());
    TFile::ScanForResources();

    Rows shown;
    for (const Row& row : rows) shown.emplace_back(row.shown, row.score);
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->Init();
    EXPECT_EQ(Table(*h), shown);
    EXPECT_TRUE(log.Contains("(\"\\xe2\\x80\\xaennA\"); it is shown as \"nnA\"")) << log.Joined();
    EXPECT_FALSE(std::filesystem::exists(CommonFile("highscores.txt.damaged")));
    const std::string written = kxtest::ReadFile(CommonFile("highscores.txt"));
    EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), shown);
    for (const Row& row : rows) {
        if (row.field != row.shown) {
            EXPECT_EQ(written.find(row.field), std::string::npos) << row.shown;
        }
    }

    // Read again, the table holds nothing to drop.
    log.Clear();
    h->LogScoreFor("Gus", 100);
    h->Save();
    shown.emplace_back("Gus", 100);
    EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), shown);
    EXPECT_FALSE(log.Contains("control or format")) << log.Joined();
}

// Copies of the game sharing the file, which holds the rows of an earlier run.
struct SharedTableTest : datatest::SharedTableFixture {};

// Two copies of the game on one common folder (two accounts, each with its own player
// folder), started one after the other: each write enters that copy's own new scores into
// the table as the disk holds it then, so neither undoes the other's.
TEST_F(SharedTableTest, TwoCopiesKeepEachOthersScores) {
    Seed({{"Ann", 200}, {"Bob", 200}});
    HighScoreManager a, b;
    a.Init();
    b.Init();
    b.LogScoreFor("Bob", 230);
    b.Save();
    a.Save();  // A quits with the table it read before Bob's 230
    EXPECT_EQ(DiskTable(File()), (Rows{{"Bob", 230}, {"Ann", 200}}));
    EXPECT_EQ(Table(a), DiskTable(File())) << "the table shows what it wrote";

    // New scores in both, each saved more than once: every player once, at the best score.
    a.LogScoreFor("Ann", 250);
    b.LogScoreFor("Cy", 100);
    b.LogScoreFor("Bob", 240);
    a.Save();
    b.Save();
    a.LogScoreFor("Ann", 260);
    a.Save();
    b.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Ann", 260}, {"Bob", 240}, {"Cy", 100}}));
}

// The table a copy shows is the file as it is now, with that copy's scores not yet written
// entered into it; they are still written at its next save, once.
TEST_F(SharedTableTest, ARefreshedTableShowsTheOtherCopysScoresAndKeepsItsOwn) {
    Seed({{"Ann", 200}});
    HighScoreManager a, b;
    a.Init();
    b.Init();
    b.LogScoreFor("Bob", 230);
    b.Save();
    a.LogScoreFor("Cy", 100);
    a.Refresh();
    EXPECT_EQ(Table(a), (Rows{{"Bob", 230}, {"Ann", 200}, {"Cy", 100}}));
    EXPECT_EQ(DiskTable(File()), (Rows{{"Bob", 230}, {"Ann", 200}})) << "a refresh writes nothing";
    a.SaveIfChanged();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Bob", 230}, {"Ann", 200}, {"Cy", 100}}));

    // The file gone: the table stays as it was.
    ASSERT_EQ(unlink(File().c_str()), 0);
    a.Refresh();
    EXPECT_EQ(Table(a), (Rows{{"Bob", 230}, {"Ann", 200}, {"Cy", 100}}));
}

// The merged table is the ten best rows of both, in the order the game keeps them.
TEST_F(SharedTableTest, MergedTablesKeepTheTenBestRows) {
    Rows ten;
    for (int i = 0; i < 10; ++i) ten.emplace_back(std::string("p").append(std::to_string(i)), 100 - 2 * i);  // 100 .. 82
    Seed(ten);
    HighScoreManager a, b;
    a.Init();
    b.Init();
    b.LogScoreFor("bob", 96);  // ties p2: ranks below it
    b.Save();
    a.LogScoreFor("ann", 93);
    a.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"p0", 100}, {"p1", 98}, {"p2", 96}, {"bob", 96}, {"p3", 94}, {"ann", 93},
                                     {"p4", 92}, {"p5", 90}, {"p6", 88}, {"p7", 86}}));
}

// A player renamed in one copy keeps one row, whatever the other copy still holds.
TEST_F(SharedTableTest, ARenameInOneCopyIsNotUndoneByTheOther) {
    MakeSettings({"Bob"});
    Seed({{"Ann", 200}, {"Bob", 230}});
    HighScoreManager a, b;
    a.Init();
    b.Init();
    b.ChangeUserName("Robert");
    b.Save();
    a.LogScoreFor("Ann", 210);  // A still holds Bob's row under the old name
    a.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Robert", 230}, {"Ann", 210}}));

    // Renamed (Bob, the current player, to Dee) while the other copy entered a player of
    // that name: one row for the name, the better one.
    HighScoreManager c, d;
    c.Init();
    d.Init();
    c.LogScoreFor("Bob", 240);
    c.Save();
    d.LogScoreFor("Dee", 100);
    d.Save();
    c.ChangeUserName("Dee");
    c.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Dee", 240}, {"Robert", 230}, {"Ann", 210}}));
}

// While a table is written, from the read of the file to the rename of the new one, the
// lock is held: another copy waits for it before it reads the file.
int gLockProbe = -1;
void ProbeLock(const char* step) {
    if (strcmp(step, "written") != 0) return;
    int fd = open(TFile::TranslateResource("common:highscores.txt.lock", false).c_str(), O_RDONLY | O_CLOEXEC);
    gLockProbe = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) close(fd);
}

TEST_F(HighScoreFileTest, TheLockIsHeldWhileTheTableIsWritten) {
    HighScoreManager table;
    table.Init();
    table.LogScoreFor("Ann", 42);
    TFile::sReplaceStepHook = ProbeLock;
    table.Save();
    TFile::sReplaceStepHook = nullptr;
    EXPECT_EQ(gLockProbe, 1);
    EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), (Rows{{"Ann", 42}}));
}

TEST_F(HighScoreFileTest, CurrentPlayerOperationsUseTheStoredName) {
    TSettings* settings = MakeSettings({"abcdefghijklmnopqrst"});
    HighScoreManager* h = HighScoreManager::GetInstance();
    // The old fault: the full name never matched its cut row, so each find added a copy.
    for (int score = 10; score <= 50; score += 10) h->LogScore(score);
    EXPECT_EQ(Table(*h), (Rows{{"abcdefghijklmn", 50}}));

    settings->ChangeCurrentUserName("Renamed");
    EXPECT_EQ(Table(*h), (Rows{{"Renamed", 50}}));
    EXPECT_EQ(Std(settings->GetCurrentUserName()), "Renamed");

    // No player: nothing is logged or renamed.
    settings->DeleteUser(0);
    h->LogScore(999);
    settings->ChangeCurrentUserName("Ghost");
    EXPECT_EQ(Table(*h), (Rows{{"Renamed", 50}}));
    EXPECT_EQ(settings->GetNumUsers(), 0);
}

TEST(HighScoreBoundsTest, RowsOutsideTheTableLeaveTheOutParametersAlone) {
    HighScoreManager::ResetInstance();
    str name = "keep";
    int score = 7;
    for (int row : {-1, 10, 1000}) {
        HighScoreManager::GetInstance()->GetHighScore(row, name, score);
        EXPECT_EQ(Std(name), "keep");
        EXPECT_EQ(score, 7);
    }
    HighScoreManager::ResetInstance();
}

}  // namespace

// A score no game can reach (more than the whole flow awards: a flipped bit made 500 into
// 1,049,084) is damage. A file of zeros is not: it is what the game writes for a table
// without scores.
TEST_F(HighScoreFileTest, ScoresBeyondTheFlowAreDamageAndAnEmptyTableIsNot) {
    WriteAsset("settings.xml", "<settings><BonusScore>100</BonusScore><TimeSaveBonusScore>500</TimeSaveBonusScore></settings>");
    WriteAsset("Levels/One.xml",
               "<Level><HiddenObjectList>"
               "<HiddenObject><IsHiddenObject>True</IsHiddenObject><PointScore>30</PointScore></HiddenObject>"
               "<HiddenObject><IsHiddenObject>True</IsHiddenObject><PointScore>20</PointScore></HiddenObject>"
               "<HiddenObject><IsHiddenObject>False</IsHiddenObject><PointScore>900</PointScore></HiddenObject>"
               "</HiddenObjectList></Level>");
    ScoreManager::GetScoreMgr()->ResetToDefault();
    // Two scenes and a story screen: twice (10 x (30 + 100) + 500) per scene.
    int limit = HighScoreManager::ReachableScore({"HiddenObject/Script/hiddenobjectgame.lua", "story.lua",
                                                  "HiddenObject/Script/HiddenObjectGame.lua"},
                                                 {"Levels/One.xml", "Story/", "Levels/One.xml"});
    EXPECT_EQ(limit, 2 * 2 * (10 * 130 + 500));

    HighScoreManager* h = HighScoreManager::GetInstance();
    h->SetScoreLimit(limit);
    h->LogScoreFor("Ann", 500);
    h->LogScoreFor("Bo", 300);
    uint8_t bytes[192];
    h->Encode(bytes);
    bytes[152 + 2] ^= 0x10;  // Ann's 500 becomes 1,049,076
    dir.Write("common/highscores.txt", std::vector<uint8_t>(bytes, bytes + 192));
    HighScoreManager::ResetInstance();
    TFile::ScanForResources();
    h = HighScoreManager::GetInstance();
    h->SetScoreLimit(limit);
    h->Init();
    str name = "x";
    int score = -1;
    h->GetHighScore(0, name, score);
    EXPECT_TRUE(name.empty() && score == 0);
    h->GetHighScore(1, name, score);
    EXPECT_EQ(Std(name), "Bo");
    EXPECT_EQ(score, 300);
    EXPECT_TRUE(log.Contains("highscores.txt has 1 damaged rows")) << log.Joined();
    // The row left out is not lost: the file as found is kept aside.
    EXPECT_EQ(kxtest::ReadFile(CommonFile("highscores.txt.damaged")), std::string(reinterpret_cast<char*>(bytes), 192));

    // A new table, read at the next start.
    std::filesystem::remove(CommonFile("highscores.txt"));
    std::filesystem::remove(CommonFile("highscores.txt.damaged"));
    log.Clear();
    for (int start = 0; start < 2; ++start) {
        HighScoreManager::ResetInstance();
        HighScoreManager::GetInstance()->Init();
    }
    EXPECT_EQ(kxtest::ReadFile(CommonFile("highscores.txt")), std::string(192, '\0'));
    EXPECT_TRUE(log.Contains("highscores.txt holds no scores yet")) << log.Joined();
    EXPECT_FALSE(log.Contains("damaged")) << log.Joined();
    EXPECT_FALSE(std::filesystem::exists(CommonFile("highscores.txt.damaged")));
}

// A save of the table that fails is told to the player once per run as the table's, with the
// system's reason, and its scores are written at the next save that can; the player's own
// progress failing keeps its own notice. The empty table written at the start is no score
// lost: it is only logged.
TEST_F(HighScoreFileTest, AFailedSaveIsToldOnceAsTheTablesOwn) {
    PlayerNotice::Reset();
    HighScoreManager* h = HighScoreManager::GetInstance();
    {
        kxtest::NoFileGrowth full;
        h->Init();
        EXPECT_FALSE(PlayerNotice::Pending()) << "nothing was lost at the start";
        EXPECT_TRUE(log.Contains("highscores.txt could not be written: File too large; no score is lost"))
            << log.Joined();
        h->LogScoreFor("Ann", 42);
        h->Save();
        EXPECT_TRUE(log.Contains("SaveFailure: the shared high-score table could not be saved: File too large"))
            << log.Joined();
        // The preference file cannot be saved either: that is the player's progress.
        MakeSettings()->GetPrefs()->SetInt("curuser", 0, -1, true);
        h->Save();
    }
    str text;
    PlayerNotice::EKind kind;
    std::vector<std::pair<PlayerNotice::EKind, std::string>> told;
    while (PlayerNotice::Take(&kind, &text)) told.emplace_back(kind, Std(text));
    EXPECT_EQ(told, (std::vector<std::pair<PlayerNotice::EKind, std::string>>{
                        {PlayerNotice::kSaveFailed, "Your progress cannot be saved: File too large"},
                        {PlayerNotice::kScoresNotSaved, "The high scores cannot be saved: File too large"}}));
    EXPECT_EQ(Std(PlayerNotice::Name(PlayerNotice::kScoresNotSaved)), "scoresnotsaved");
    // The disk has room again: the score kept is written.
    h->SaveIfChanged();
    EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), (Rows{{"Ann", 42}}));
    PlayerNotice::Reset();
}

// Every account may write in the common folder, so anything may lie under the names the
// game writes there: a link to a file of the player's (planted so that the game would write
// the player's file), a link to nowhere (so that it would make a file there), another name of
// a file of the player's (a hard link). The game writes none of them, makes nothing outside
// its folders, and goes on: the table is saved.
TEST_F(HighScoreFileTest, NothingPlantedInTheCommonFolderIsWrittenThrough) {
    const std::string profile = dir.Write("home/.profile", "export PATH\n");
    const std::string nowhere = dir / "home/made-by-the-game";
    enum Plant { kLinkToPlayersFile, kLinkToNowhere, kHardLink };
    const char* const kPlantNames[] = {"a link to the player's file", "a link to nowhere", "a hard link"};
    const char* const names[] = {"common/highscores.txt.tmp", "common/highscores.txt.damaged.tmp",
                                 "common/highscores.txt.lock", "common/highscores.txt.damaged",
                                 "user/prefs.dat.tmp"};
    for (const char* name : names) {
        for (Plant plant : {kLinkToPlayersFile, kLinkToNowhere, kHardLink}) {
            SCOPED_TRACE(std::string(name) + ": " + kPlantNames[plant]);
            datatest::ResetGameSingletons();
            std::filesystem::remove_all(dir / "common");
            std::filesystem::remove_all(dir / "user");
            std::filesystem::create_directories(dir / "common");
            std::filesystem::create_directories(dir / "user");
            dir.Write("home/.profile", "export PATH\n");
            std::filesystem::remove(nowhere);
            // A damaged table: the game keeps it aside (highscores.txt.damaged) and writes it.
            dir.Write("common/highscores.txt", std::string(10, 'x'));
            const std::string at = dir / name;
            int made = plant == kHardLink ? link(profile.c_str(), at.c_str())
                                          : symlink(plant == kLinkToNowhere ? nowhere.c_str() : profile.c_str(), at.c_str());
            ASSERT_EQ(made, 0) << strerror(errno);
            TFile::ScanForResources();

            HighScoreManager* h = HighScoreManager::GetInstance();
            h->Init();
            h->LogScoreFor("Ann", 42);
            h->Save();
            MakeSettings({"Ann"})->GetPrefs()->SetInt("curuser", 0, -1, true);
            TSettings::DeleteSettings();

            EXPECT_EQ(kxtest::ReadFile(profile), "export PATH\n");
            EXPECT_FALSE(std::filesystem::exists(nowhere));
            EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), (Rows{{"Ann", 42}})) << log.Joined();
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / "user/prefs.dat"));
        }
    }
    // The table's own name: a link or a second name is neither read (it would show the
    // player's file to the folder, kept aside as damaged) nor written through; the table
    // takes its place.
    for (Plant plant : {kLinkToPlayersFile, kLinkToNowhere, kHardLink}) {
        SCOPED_TRACE(kPlantNames[plant]);
        datatest::ResetGameSingletons();
        std::filesystem::remove_all(dir / "common");
        std::filesystem::create_directories(dir / "common");
        dir.Write("home/.profile", "export PATH\n");
        std::filesystem::remove(nowhere);
        const std::string table = CommonFile("highscores.txt");
        ASSERT_EQ(plant == kHardLink ? link(profile.c_str(), table.c_str())
                                     : symlink(plant == kLinkToNowhere ? nowhere.c_str() : profile.c_str(), table.c_str()),
                  0);
        TFile::ScanForResources();
        HighScoreManager* h = HighScoreManager::GetInstance();
        h->Init();
        h->LogScoreFor("Ann", 42);
        h->Save();
        EXPECT_EQ(kxtest::ReadFile(profile), "export PATH\n");
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        EXPECT_FALSE(std::filesystem::exists(CommonFile("highscores.txt.damaged")));
        EXPECT_FALSE(std::filesystem::is_symlink(table));
        EXPECT_EQ(std::filesystem::hard_link_count(table), 1u);
        EXPECT_EQ(DiskTable(CommonFile("highscores.txt")), (Rows{{"Ann", 42}}));
    }
}

// While another program holds the lock, only the first try waits the whole time: until the
// lock is had again, the saves and reads during play try it once without waiting, so that
// a room's end never freezes for it. The save at quit waits the whole time.
std::vector<int> gTableLockWaits;
void RecordTableLockWait(const char* name, int waitMs) {
    if (strcmp(name, "common:highscores.txt.lock") == 0) gTableLockWaits.push_back(waitMs);
}

TEST_F(SharedTableTest, ABusyLockIsTriedWithoutWaitingUntilItIsHad) {
    Seed({{"Bob", 230}});
    const std::string seeded = kxtest::ReadFile(File());
    int other = open(CommonFile("highscores.txt.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);

    HighScoreManager table;
    table.SetLockWait(20);
    gTableLockWaits.clear();
    TFileLock::sWaitHook = RecordTableLockWait;
    table.Init();
    table.LogScoreFor("Ann", 200);
    table.SaveIfChanged();  // a room's end
    table.Refresh();        // the high-score window
    table.SaveIfChanged();
    table.Save();           // quit
    const std::vector<int> whileHeld = gTableLockWaits;
    const std::string fileWhileHeld = kxtest::ReadFile(File());

    close(other);
    gTableLockWaits.clear();
    table.SaveIfChanged();  // one try, and the lock is had
    table.LogScoreFor("Ann", 250);
    table.SaveIfChanged();  // waits as ever
    TFileLock::sWaitHook = nullptr;

    EXPECT_EQ(whileHeld, (std::vector<int>{20, 0, 0, 0, 20}));
    EXPECT_EQ(fileWhileHeld, seeded);
    EXPECT_EQ(gTableLockWaits, (std::vector<int>{0, 20}));
    EXPECT_EQ(DiskTable(File()), (Rows{{"Ann", 250}, {"Bob", 230}}));
}

// Another program holding the lock (any account can take it) never holds the game: each
// read or write waits a bounded time and then goes on without the shared table, said once in
// the log. The scores wait, and the next save once the lock is free enters them into the file
// as it is then.
TEST_F(SharedTableTest, ALockHeldElsewhereDelaysTheTableNotTheGame) {
    Seed({{"Bob", 230}});
    int other = open(CommonFile("highscores.txt.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const std::string seeded = kxtest::ReadFile(File());

    HighScoreManager table;
    table.SetLockWait(20);
    table.Init();
    EXPECT_EQ(Table(table), Rows{}) << "not read under another's lock";
    table.LogScoreFor("Ann", 200);
    table.Save();
    table.Refresh();
    table.Save();
    EXPECT_EQ(kxtest::ReadFile(File()), seeded);
    EXPECT_EQ(Table(table), (Rows{{"Ann", 200}}));
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find("held by another program") != std::string::npos;
    EXPECT_EQ(said, 1) << log.Joined();

    close(other);
    table.SaveIfChanged();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Bob", 230}, {"Ann", 200}}));
}



// Every account can read the game's process number, so names of the common folder picked
// from it can be planted ahead: links, pipes, folders and second names of a file at the
// temporary names a writer numbered by its process would take. None of them stops the
// table's write, and none is written through or removed.
TEST_F(HighScoreFileTest, NamesPlantedAheadOfTheWriterDoNotStopTheTablesWrite) {
    PlayerNotice::Reset();
    const std::string profile = dir.Write("home/.profile", "export PATH\n");
    std::filesystem::create_directories(dir / "common");
    const std::string table = CommonFile("highscores.txt");
    int planted = 0;
    for (int n = 1; n <= 4000; ++n) {
        const std::string at = table + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
        int made = 0;
        switch (n % 4) {
            case 0: made = symlink(profile.c_str(), at.c_str()); break;
            case 1: made = mkfifo(at.c_str(), 0666); break;
            case 2: made = mkdir(at.c_str(), 0777); break;
            case 3: made = link(profile.c_str(), at.c_str()); break;
        }
        ASSERT_EQ(made, 0) << at << ": " << strerror(errno);
        ++planted;
    }
    // The writer's own temporary file, seen while it writes: a name nobody could foretell.
    static std::vector<std::string> temporaries;
    temporaries.clear();
    TFile::sReplaceStepHook = [](const char* step) {
        if (strcmp(step, "opened") != 0) return;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(
                 TFile::TranslateResource("common:highscores.txt", false).c_str()).parent_path())) {
            const std::string name = e.path().filename().string();
            if (name.find(std::to_string(getpid()) + "-") == std::string::npos && name.size() > 4 &&
                name.compare(name.size() - 4, 4, ".tmp") == 0)
                temporaries.push_back(name);
        }
    };
    TFile::ScanForResources();
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->Init();
    h->LogScoreFor("Ann", 42);
    h->Save();
    TFile::sReplaceStepHook = nullptr;

    EXPECT_EQ(DiskTable(table), (Rows{{"Ann", 42}})) << log.Joined();
    EXPECT_FALSE(PlayerNotice::Pending());
    EXPECT_FALSE(log.Contains("in the way")) << log.Joined();
    EXPECT_EQ(kxtest::ReadFile(profile), "export PATH\n");
    EXPECT_EQ(std::filesystem::hard_link_count(profile), 1u + planted / 4);
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    for (const std::string& name : temporaries) {
        ASSERT_EQ(name.size(), strlen("highscores.txt.") + 12 + 4) << name;
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 15),
                  name.size() - 4)
            << name;
    }
    PlayerNotice::Reset();
}

// A second name planted at the table for the player's own prefs.dat before the game starts:
// the start renames a new prefs.dat in, and the planted name is then the old file's only one,
// a plain file of one name like the table. Nothing of it reaches a file the game makes in the
// common folder: it is kept aside by a rename (the very file, its permissions as they were),
// and no byte of it is in the table the game writes.
TEST_F(HighScoreFileTest, APlayersFileFoundAtTheTablesNameIsNeverCopiedOut) {
    MakeSettings({"Ann", "Bo"})->GetPrefs()->SetInt("curuser", 1, -1, true);
    TSettings::DeleteSettings();
    const std::string prefs = UserFile("prefs.dat");
    ASSERT_EQ(chmod(prefs.c_str(), 0600), 0);
    const std::string players = kxtest::ReadFile(prefs);
    ASSERT_GT(players.size(), 200u);
    std::filesystem::create_directories(dir / "common");
    const std::string table = CommonFile("highscores.txt");
    ASSERT_EQ(link(prefs.c_str(), table.c_str()), 0) << strerror(errno);
    struct stat planted = {};
    ASSERT_EQ(stat(table.c_str(), &planted), 0);

    // The start: the players are read and the file saved anew, then the table.
    TFile::ScanForResources();
    MakeSettings()->GetPrefs()->SetInt("curuser", 0, -1, true);
    TSettings::DeleteSettings();
    ASSERT_EQ(std::filesystem::hard_link_count(table), 1u) << "the start renamed a new prefs.dat in";
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->Init();
    h->LogScoreFor("Ann", 42);
    h->Refresh();
    h->Save();

    // The table holds the game's own rows and nothing else: byte for byte what a table of
    // that one row writes. The lock file is empty, and no other file is made.
    HighScoreManager own;
    own.LogScoreFor("Ann", 42);
    uint8_t expected[HighScoreManager::kFileSize];
    own.Encode(expected);
    EXPECT_EQ(kxtest::ReadFile(table), std::string(reinterpret_cast<char*>(expected), sizeof expected)) << log.Joined();
    EXPECT_EQ(std::filesystem::file_size(CommonFile("highscores.txt.lock")), 0u);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "common")) names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"highscores.txt", "highscores.txt.damaged", "highscores.txt.lock"}));
    // The player's file itself is moved aside as it was, not copied.
    struct stat kept = {};
    ASSERT_EQ(lstat(CommonFile("highscores.txt.damaged").c_str(), &kept), 0);
    EXPECT_TRUE(kept.st_ino == planted.st_ino && kept.st_dev == planted.st_dev) << "a copy was made";
    EXPECT_EQ(kept.st_mode & 07777, 0600u);
    EXPECT_EQ(kxtest::ReadFile(CommonFile("highscores.txt.damaged")), players);
    EXPECT_TRUE(log.Contains("is kept as common:highscores.txt.damaged")) << log.Joined();
}

// Whatever lies in the way of every read or write is said once in a run, however often the
// table is read and written: a link at the lock's name, a lock whose folder is gone, a folder
// at the table's name, a damaged table that cannot be kept aside.
TEST_F(HighScoreFileTest, WhatIsInTheWayIsSaidOnceARun) {
    struct Case {
        const char* said;
        void (*plant)(const std::string& common);
        bool removeFolder;  // the common folder is removed between the saves
    };
    const Case cases[] = {
        {"highscores.txt.lock is a link the game did not make",
         [](const std::string& common) {
             ASSERT_EQ(symlink("/nowhere", (common + "/highscores.txt.lock").c_str()), 0);
         },
         false},
        {"highscores.txt.lock: No such file or directory", [](const std::string&) {}, true},
        {"highscores.txt is not a plain file of one name",
         [](const std::string& common) { std::filesystem::create_directories(common + "/highscores.txt/in"); }, false},
        {"could not be kept aside",
         [](const std::string& common) {
             std::filesystem::create_directories(common + "/highscores.txt.damaged/in");
             std::ofstream(common + "/highscores.txt") << "ten bytes!";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        datatest::ResetGameSingletons();
        std::filesystem::remove_all(dir / "common");
        std::filesystem::create_directories(dir / "common");
        c.plant(dir / "common");
        TFile::ScanForResources();
        kxtest::DbgCapture heard;
        {
            // A disk with no room: what is in the way stays in the way.
            std::unique_ptr<kxtest::NoFileGrowth> full;
            if (strcmp(c.said, "could not be kept aside") == 0) full = std::make_unique<kxtest::NoFileGrowth>();
            HighScoreManager* h = HighScoreManager::GetInstance();
            h->Init();
            for (int save = 0; save < 3; ++save) {
                if (c.removeFolder) std::filesystem::remove_all(dir / "common");
                h->LogScoreFor("Ann", 42 + save);
                h->Refresh();
                h->Save();
            }
        }
        int said = 0;
        for (const std::string& line : heard.Lines()) said += line.find(c.said) != std::string::npos;
        EXPECT_EQ(said, 1) << heard.Joined();
    }
    PlayerNotice::Reset();
}
