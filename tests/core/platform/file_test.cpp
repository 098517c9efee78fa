#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/platform/file.h"
#include "core/platform/flatfile.h"
#include "core/platform/kxfile.h"
#include "pack_fixture.h"
#include "support/test_support.h"

using kxtest::ReadVirtual;
using kxtest::Std;

namespace {
struct FileTest : ::testing::Test {
    kxtest::FileSandbox box;
};
}  // namespace

TEST_F(FileTest, NameResolution) {
    box.Write("assets/Fonts/Big.MVEC", "mvec");
    box.Write("assets/readme.txt", "loose");
    box.Write("assets/both.txt", "loose both");
    box.Write("assets/a.kxp", kxtest::MakePack({{"Packed.txt", "from pack"}, {"both.txt", "pack both"}, {"dup.txt", "A"}}));
    box.Write("assets/b.kxp", kxtest::MakePack({{"dup.txt", "B"}}));
    box.Write("assets/x.kxp.bak", "not a pack");
    box.Write("user/Saves/Game.dat", "save");
    box.Write("common/HS.txt", "scores");
    box.Write("desktop/Shot.txt", "desk");
    box.Write("raw.txt", "raw");
    box.Write("@0:0,4", "disk");
    TFile::ScanForResources();

    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"fonts/big.mvec", "mvec"},          // the disk keeps its own spelling
        {"FONTS/BIG.MVEC", "mvec"},          // names fold case
        {"assets/fonts/big.mvec", "mvec"},   // the asset folder written out
        {"assets\\Fonts/Big.mvec", "mvec"},  // "\" only right after "assets"
        {"fonts\\big.mvec", "<missing>"},    // elsewhere it is an ordinary character
        {"assetsfonts/big.mvec", "<missing>"},
        {"::raw.txt", "raw"},
        {"::RAW.TXT", "<missing>"},  // a raw path is the disk's name as written
        {"::assets/Fonts/Big.MVEC", "mvec"},
        {"::@0:0,4", "disk"},  // a raw path is always a disk file
        {"user:saves/game.dat", "save"},
        {"USER:Saves/Game.dat", "save"},
        {"common:hs.txt", "scores"},
        {"desktop:Shot.txt", "desk"},  // not scanned: translated on demand
        {"packed.txt", "from pack"},
        {"both.txt", "loose both"},  // a loose file beats a pack member
        {"dup.txt", "B"},            // the later-sorted pack wins
        {"x.kxp.bak", "not a pack"},
        {"missing.txt", "<missing>"},
        {"", "<missing>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadVirtual(c.name), c.expected) << c.name;

    // "x.kxp.bak" was tried as a pack and passed over.
    ASSERT_EQ(TFlatFile::mFlatFiles.size(), 2u);
    EXPECT_EQ(Std(TFlatFile::mFlatFiles[1]), "assets/b.kxp");  // where the pack lies
    EXPECT_TRUE(TFile::Exists("Packed.TXT"));
    EXPECT_FALSE(TFile::Exists("nothing"));
}

TEST_F(FileTest, FoldersNeedTheirPathBeforeUse) {
    TFile::mUserDir = str();
    TFile f;
    EXPECT_FALSE(f.Open("user:prefs.dat", kFileWrite));
    EXPECT_FALSE(std::filesystem::exists("/prefs.dat"));
}

TEST_F(FileTest, IgnoreList) {
    box.Write("final.txt", "Secret.txt  hidden\r\n\tgone.txt");
    box.Write("assets/secret.txt", "s");
    box.Write("assets/hidden/inner.txt", "i");
    box.Write("assets/shown.txt", "v");
    TFile::ScanForResources();
    EXPECT_EQ(ReadVirtual("secret.txt"), "<missing>");
    EXPECT_EQ(ReadVirtual("hidden/inner.txt"), "<missing>");
    EXPECT_EQ(ReadVirtual("shown.txt"), "v");
    EXPECT_EQ(TFile::mIgnoredFiles.size(), 3u);

    // "-*" empties the set and only the names after it remain.
    EXPECT_TRUE(TFile::InternalAddFileMask("-* Shown.txt", true));
    EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"shown.txt"}));
    EXPECT_FALSE(TFile::InternalAddFileMask("shown.txt", false));
    EXPECT_TRUE(TFile::mIgnoredFiles.empty());
    EXPECT_FALSE(TFile::InternalAddFileMask("", true));

    // A name the first scan mapped stays mapped when a later list hides it.
    box.Write("final.txt", "shown.txt");
    TFile::ScanForResources();
    EXPECT_EQ(ReadVirtual("shown.txt"), "v");
}

TEST_F(FileTest, EarlyViewReadsItsOwnList) {
    box.Write("final.txt", "a.txt");
    box.Write("earlyview.txt", "b.txt");
    box.Write("assets/a.txt", "a");
    box.Write("assets/b.txt", "b");
    TFile::mEarlyView = true;
    TFile::ScanForResources();
    EXPECT_EQ(ReadVirtual("a.txt"), "a");
    EXPECT_EQ(ReadVirtual("b.txt"), "<missing>");
}

TEST_F(FileTest, WritingCreatesUserFoldersReadingAddsNothing) {
    size_t before = TFile::mResourceMap.size();
    EXPECT_EQ(kx_open("user:A/B/f.txt", kFileRead), nullptr);
    EXPECT_EQ(TFile::mResourceMap.size(), before);

    TFile f;
    ASSERT_TRUE(f.Open("user:A/B/f.txt", kFileWrite));
    EXPECT_EQ(f.Write("hello", 5), 5u);
    f.Close();
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/A/B/f.txt")), "hello");
    EXPECT_EQ(ReadVirtual("user:a/b/F.TXT"), "hello");

    ASSERT_TRUE(f.Open("user:A/B/f.txt", kFileAppend));
    f.Write("!", 1);
    f.Close();
    EXPECT_EQ(ReadVirtual("user:A/B/f.txt"), "hello!");

    // A raw path translates only when it exists, so it never creates a file.
    EXPECT_FALSE(f.Open("::new.txt", kFileWrite));
    EXPECT_FALSE(f.Open("::assets", kFileRead));  // a folder is no file
}

// Another process saving the same file at the same moment (another account's copy of the
// game on the shared folder) is started from inside a save, between writing the temporary
// file and renaming it over the old one. One dies as soon as it has made its temporary file;
// another saves to its end while this save renames.
namespace {
pid_t gOther = -1;
bool gOtherDies = false;

int WaitForOther() {
    int status = -1;
    while (waitpid(gOther, &status, 0) < 0 && errno == EINTR) {
    }
    gOther = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OtherWriterDiesOnceOpen(const char* step) {
    if (strcmp(step, "opened") == 0) _exit(0);
}

int gOtherStatus = -1;

void StartOtherWriter(const char* step) {
    if (strcmp(step, "written") != 0 || gOther >= 0) return;
    gOther = fork();
    if (gOther == 0) {
        TFile::sReplaceStepHook = gOtherDies ? &OtherWriterDiesOnceOpen : nullptr;
        _exit(TFile::ReplaceContents("user:keep.dat", "other copy", 10) ? 0 : 1);
    }
    if (gOtherDies) gOtherStatus = WaitForOther();
}
}  // namespace

TEST_F(FileTest, AnotherWriterOfTheSameFileNeverEmptiesIt) {
    box.Write("user/keep.dat", "old");
    TFile::sReplaceStepHook = &StartOtherWriter;
    // Killed right after opening the temporary file: the file saved is whole.
    gOtherDies = true;
    EXPECT_TRUE(TFile::ReplaceContents("user:keep.dat", "new bytes", 9));
    EXPECT_EQ(gOtherStatus, 0);
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/keep.dat")), "new bytes");
    // Saving to its end at the same time: each renames a whole file of its own, and the last
    // rename stays.
    gOtherDies = false;
    EXPECT_TRUE(TFile::ReplaceContents("user:keep.dat", "newer", 5));
    EXPECT_EQ(WaitForOther(), 0);
    const std::string saved = kxtest::ReadFile(box.Path("user/keep.dat"));
    EXPECT_TRUE(saved == "newer" || saved == "other copy") << saved;
    TFile::sReplaceStepHook = nullptr;
}

TEST_F(FileTest, ReplaceContentsSwapsTheWholeFile) {
    box.Write("user/keep.dat", "old");
    ASSERT_TRUE(TFile::ReplaceContents("user:sub/keep.dat", "new bytes", 9));
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/sub/keep.dat")), "new bytes");
    ASSERT_TRUE(TFile::ReplaceContents("user:keep.dat", "v2", 2));
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/keep.dat")), "v2");

    // When the new file cannot be written (a full disk) the old one stays as it was, and
    // nothing is left beside it.
    {
        kxtest::NoFileGrowth full;
        kxtest::DbgCapture log;
        str reason;
        EXPECT_FALSE(TFile::ReplaceContents("user:keep.dat", "v3", 2, &reason));
        EXPECT_EQ(kxtest::Std(reason), "File too large");
        EXPECT_TRUE(log.Contains("keep.dat"));
    }
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/keep.dat")), "v2");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(box.Path("user")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.dat", "sub"}));

    // A player folder removed while the game runs is made again by the next save.
    std::filesystem::remove_all(box.Path("user"));
    ASSERT_TRUE(TFile::ReplaceContents("user:keep.dat", "v4", 2));
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/keep.dat")), "v4");
}

// A writer killed between writing its temporary file and renaming it leaves the file. A
// later save of the same name removes such leftovers: this account's own plain files named
// exactly NAME.<12 letters or digits>.tmp, or NAME.<digits>-<digits>.tmp as earlier versions
// named them, that are more than an hour old; never a link (nor what it points to), a fresh
// one (a writer at work), a folder or any other name.
TEST_F(FileTest, ASaveRemovesTheOldTemporaryFilesOfItsName) {
    box.Write("user/keep.dat", "old");
    const auto age = [](const std::string& path, long seconds) {
        const timespec then = {time(nullptr) - seconds, 0};
        const timespec times[2] = {then, then};
        return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    constexpr long kOld = 2 * 3600;
    struct Case {
        const char* name;
        long age;
        bool removed;
    };
    const Case cases[] = {
        {"keep.dat.4242-1.tmp", kOld, true},
        {"keep.dat.1-27.tmp", kOld, true},
        {"keep.dat.4242-2.tmp", 30 * 60, false},  // a writer at work
        {"keep.dat.4242-3.tmp.bak", kOld, false},
        {"keep.dat.4242.tmp", kOld, false},
        {"keep.dat.-3.tmp", kOld, false},
        {"keep.dat.4242-.tmp", kOld, false},
        {"keep.dat.x4242-3.tmp", kOld, false},
        {"keep.dat4242-3.tmp", kOld, false},
        {"Keep.dat.4242-3.tmp", kOld, false},
        {"other.dat.4242-3.tmp", kOld, false},
        {"keep.dat.Qx7bK2mZ9aL0.tmp", kOld, true},
        {"keep.dat.123456789012.tmp", kOld, true},
        {"keep.dat.Qx7bK2mZ9aL1.tmp", 30 * 60, false},  // a writer at work
        {"keep.dat.Qx7bK2mZ9aL.tmp", kOld, false},        // 11 characters
        {"keep.dat.Qx7bK2mZ9aL0x.tmp", kOld, false},      // 13
        {"keep.dat.Qx7bK2-Z9aL0.tmp", kOld, false},
        {"keep.dat.Qx7bK2mZ9aL0.tmp.x", kOld, false},
        {"other.dat.Qx7bK2mZ9aL0.tmp", kOld, false},
    };
    for (const Case& c : cases) ASSERT_EQ(age(box.Write(std::string("user/") + c.name, c.name), c.age), 0) << c.name;
    // A link named like a leftover (to a file of the player's) and a folder so named.
    const std::string target = box.Write("user/target", "a file of the player's");
    const std::string link = box.Path("user/keep.dat.4242-4.tmp");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string folder = box.Path("user/keep.dat.4242-5.tmp");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    for (const std::string& path : {link, target, folder}) ASSERT_EQ(age(path, kOld), 0) << path;
    // Another account's leftover is theirs to mend (only root can make one here).
    std::string others;
    if (geteuid() == 0) {
        others = box.Write("user/keep.dat.4242-6.tmp", "theirs");
        ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0) << strerror(errno);
        ASSERT_EQ(age(others, kOld), 0);
    }

    kxtest::DbgCapture log;
    ASSERT_TRUE(TFile::ReplaceContents("user:keep.dat", "new", 3));
    EXPECT_EQ(kxtest::ReadFile(box.Path("user/keep.dat")), "new");
    for (const Case& c : cases) {
        EXPECT_NE(std::filesystem::exists(box.Path(std::string("user/") + c.name)), c.removed) << c.name;
        EXPECT_EQ(log.Contains(std::string("/user/") + c.name + ", left by a writer"), c.removed) << log.Joined();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(kxtest::ReadFile(target), "a file of the player's");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    if (!others.empty()) {
        EXPECT_EQ(kxtest::ReadFile(others), "theirs");
    }
    EXPECT_EQ(log.Lines().size(), static_cast<size_t>(std::count_if(std::begin(cases), std::end(cases),
                                                                    [](const Case& c) { return c.removed; })))
        << log.Joined();
}

TEST_F(FileTest, ReadWholeGivesEveryBackEndsBytesThatOutliveTheHandle) {
    const std::string big(300000, 'x');
    box.Write("assets/loose.ogg", "head" + big + "tail");
    box.Write("assets/p.kxp", kxtest::MakePack({{"member.ogg", "packed bytes"}}));
    static const char kMemory[] = "memory bytes";
    TFile::AddMemoryFile("mem.ogg", kMemory, sizeof kMemory - 1);
    TFile::ScanForResources();
    const std::pair<const char*, std::string> cases[] = {
        {"loose.ogg", "head" + big + "tail"}, {"member.ogg", "packed bytes"}, {"mem.ogg", "memory bytes"}};
    for (const auto& [name, want] : cases) {
        TFileBytes bytes;
        {
            TFile f;
            ASSERT_TRUE(f.Open(name, kFileRead)) << name;
            f.Seek(3, kSeekStart);
            bytes = f.ReadWhole();
        }
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(*bytes, want) << name;
    }
    TFile unopened;
    EXPECT_FALSE(unopened.ReadWhole());
}

TEST_F(FileTest, GetNextFileWalksOneFolder) {
    box.Write("user/strings_fr.xml", "");
    box.Write("user/prefs.dat", "");
    box.Write("user/deep/strings.xml", "");
    box.Write("assets/zz.txt", "");
    TFile::ScanForResources();
    std::vector<std::string> flat, all;
    str name;
    while (TFile::GetNextFile("USER:", &name, false)) flat.push_back(name.c_str());
    name = str();
    while (TFile::GetNextFile("user:", &name, true)) all.push_back(name.c_str());
    EXPECT_EQ(flat, (std::vector<std::string>{"user:prefs.dat", "user:strings_fr.xml"}));
    EXPECT_EQ(all, (std::vector<std::string>{"user:deep/strings.xml", "user:prefs.dat", "user:strings_fr.xml"}));
}

TEST_F(FileTest, GetsReadsLines) {
    const std::string text = "one\r\ntwo\nlast";
    box.Write("assets/lines.txt", text);
    box.Write("assets/p.kxp", kxtest::MakePack({{"packed.txt", text}}));
    TFile::ScanForResources();

    auto lines = [](const char* name, int mode) {
        std::vector<std::string> out;
        TFile* f = kx_open(name, mode);
        char buffer[64];
        while (char* end = kx_gets(f, buffer, sizeof buffer)) {
            EXPECT_EQ(*end, 0);
            out.emplace_back(buffer);
        }
        kx_close(f);
        return out;
    };
    // A loose file is read unchanged: the CR ends a line, the LF makes one of its own.
    EXPECT_EQ(lines("lines.txt", kFileReadText), (std::vector<std::string>{"one\r", "\n", "two\n", "last"}));
    EXPECT_EQ(lines("packed.txt", kFileRead), (std::vector<std::string>{"one\r", "\n", "two\n", "last"}));
    EXPECT_EQ(lines("packed.txt", kFileReadText), (std::vector<std::string>{"one\n", "two\n", "last"}));

    TFile* f = kx_open("lines.txt", kFileRead);
    char buffer[8] = "xxxxxxx";
    char* end = kx_gets(f, buffer, 1);  // room for the NUL only
    EXPECT_EQ(end, buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(kx_gets(f, buffer, 0), nullptr);
    EXPECT_EQ(kx_gets(f, buffer, -5), nullptr);
    EXPECT_EQ(kx_gets(f, buffer, 3), buffer + 2);  // size - 1 bytes at most
    EXPECT_STREQ(buffer, "on");
    EXPECT_EQ(kx_tell(f), 2);
    kx_close(f);
    EXPECT_EQ(kx_gets(nullptr, buffer, 8), nullptr);
}

TEST_F(FileTest, GetcAtTheEndStays) {
    box.Write("assets/ab.txt", "ab");
    box.Write("assets/p.kxp", kxtest::MakePack({{"pab.txt", "ab"}}));
    TFile::ScanForResources();
    static const char block[] = "ab";
    TFile::AddMemoryFile("mab.txt", block, 2);
    for (const char* name : {"ab.txt", "pab.txt", "mab.txt"}) {
        TFile* f = kx_open(name, kFileRead);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(kx_getc(f), 'a');
        EXPECT_EQ(kx_getc(f), 'b');
        EXPECT_EQ(kx_getc(f), -1) << name;
        EXPECT_EQ(kx_tell(f), 2);
        EXPECT_EQ(kx_getc(f), -1);
        EXPECT_TRUE(kx_eof(f));
        EXPECT_EQ(kx_tell(f), 2);
        kx_close(f);
    }
    EXPECT_EQ(kx_getc(nullptr), -1);
    EXPECT_TRUE(kx_error(nullptr));
    EXPECT_EQ(kx_tell(nullptr), -1);
}

TEST_F(FileTest, UngetStepsBackInTheFile) {
    box.Write("assets/abc.txt", "abcdef");
    box.Write("assets/p.kxp", kxtest::MakePack({{"pabc.txt", "abcdef"}}));
    TFile::ScanForResources();
    for (const char* name : {"abc.txt", "pabc.txt"}) {
        TFile* f = kx_open(name, kFileRead);
        EXPECT_EQ(kx_getc(f), 'a');
        kx_seek(f, 3, kSeekStart);
        kx_ungetc(f);  // steps back over what precedes the new position, not a stale byte
        EXPECT_EQ(kx_getc(f), 'c') << name;
        EXPECT_EQ(kx_getc(f), 'd');
        kx_ungetc(f);
        kx_ungetc(f);
        EXPECT_EQ(kx_getc(f), 'c') << name;
        kx_seek(f, 0, kSeekStart);
        kx_ungetc(f);  // nothing before the start
        EXPECT_EQ(kx_tell(f), 0);
        kx_close(f);
    }
}

TEST_F(FileTest, UnopenedHandle) {
    TFile f;
    char c;
    EXPECT_EQ(f.Size(), 0);
    EXPECT_EQ(f.Tell(), -1);
    EXPECT_EQ(f.Read(&c, 1), 0u);
    EXPECT_EQ(f.Write(&c, 1), 0u);
    EXPECT_TRUE(f.AtEOF());
    f.Seek(3, kSeekStart);
    f.Unget();
    EXPECT_FALSE(f.Open("x", static_cast<eFileMode>(9)));
}

TEST(FileFolders, EnvironmentOverridesAndCreation) {
    kxtest::TempDir dir;
    std::string user = dir / "u/deep", common = dir / "c", desktop = dir / "d";
    setenv("KESTRELIX_USER_DIR", (user + "/").c_str(), 1);
    setenv("KESTRELIX_COMMON_DIR", common.c_str(), 1);
    setenv("KESTRELIX_DESKTOP_DIR", desktop.c_str(), 1);
    setenv("KESTRELIX_RESOURCE_DIR", dir.Path().c_str(), 1);
    TFileFolders folders = TFile::LocateFolders("fernhollow");
    EXPECT_EQ(Std(folders.user), user);
    EXPECT_EQ(Std(folders.common), common);
    EXPECT_EQ(Std(folders.desktop), desktop);
    EXPECT_TRUE(std::filesystem::is_directory(user));
    EXPECT_TRUE(std::filesystem::is_directory(common));
    EXPECT_EQ(Std(TFile::LocateResourceFolder("fernhollow")), dir.Path().string());
    for (const char* v : {"KESTRELIX_USER_DIR", "KESTRELIX_COMMON_DIR", "KESTRELIX_DESKTOP_DIR", "KESTRELIX_RESOURCE_DIR"})
        unsetenv(v);

    const char* oldData = getenv("XDG_DATA_HOME");
    std::string savedData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    folders = TFile::LocateFolders("fernhollow");
    EXPECT_EQ(Std(folders.user), dir / "data/fernhollow");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/fernhollow"));
    EXPECT_EQ(Std(folders.common), dir / "data/fernhollow-common");  // beside "user:", not inside
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/fernhollow-common"));
    if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
