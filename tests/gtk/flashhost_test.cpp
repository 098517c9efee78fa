// The movie host: its page, loader, strings file and temporary files, the inert host, and
// the host's life cycle against a stand-in movie window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/foundation/stringtable.h"
#include "core/platform/flashhost.h"
#include "core/window/window_fixture.h"
#include "support/test_support.h"

namespace {

using kxtest::ReadFile;
using kxtest::TempDir;

// Every byte that is neither unreserved (letters, digits, - _ . ~) nor a slash becomes % and two
// uppercase hex digits. The work is done on bytes, not characters, so the two UTF-8 bytes of an
// accented letter give two escapes, %C3%A9. The third slash after "file:" is the path's own first
// one.
TEST(FlashHostText, FileAddressesEncodeEveryByteButUnreservedOnesAndSlashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/a.swf", "file:///tmp/a.swf"},
        {"/my games/a+b.swf", "file:///my%20games/a%2Bb.swf"},
        {"/x&y#z%\"q'.swf", "file:///x%26y%23z%25%22q%27.swf"},
        {"/A-Z_0.9~", "file:///A-Z_0.9~"},
        {"/caf\xC3\xA9", "file:///caf%C3%A9"},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(AsFileURL(path), url) << path;
}

// The three addresses are joined with & inside flashvars exactly as passed in. That only holds
// together because AsFileURL has already turned an & in a path into %26; a raw one would split the
// value there.
TEST(FlashHostText, PageEmbedsTheLoaderWithItsParameters) {
    std::string page = FlashPageText("file:///t/l.swf", "file:///t/s.txt", "file:///a/m.swf", "file:///t/e.html", 800, 600,
                                     false);
    EXPECT_EQ(page,
              "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" data=\"file:///t/l.swf\" "
              "border=\"0\" width=\"800\" height=\"600\" loop=\"false\" ><PARAM NAME=\"flashvars\" "
              "VALUE=\"strings=file:///t/s.txt&swf=file:///a/m.swf&endurl=file:///t/e.html\"></object></body></html>");
    EXPECT_NE(FlashPageText("l", "s", "m", "e", 1024, 768, true).find("width=\"1024\" height=\"768\" loop=\"true\""),
              std::string::npos);
    EXPECT_EQ(std::string(kFlashEndPage), "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>\n");
    // The count includes the closing newline, so a change to the end page must change this number
    // as well.
    EXPECT_EQ(strlen(kFlashEndPage), 65u);
}

TEST(FlashHostText, LoaderIsAVersion6MovieAt30FramesExceptIntroAndOutro) {
    std::vector<unsigned char> bytes = FlashLoaderBytes("file:///a/Splash/devlogo.swf");
    // The checks below read up to offset 20 (13 header bytes from offset 8), so a shorter result
    // has to end the test here.
    ASSERT_GT(bytes.size(), 21u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("FWS\x06", 4));
    // Bytes 4 to 7 hold the length of the whole file, lowest byte first. The top byte is widened
    // to unsigned before the shift, since shifting an int by 24 could run into its sign bit.
    uint32_t stored = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    EXPECT_EQ(stored, bytes.size());
    // 800 x 600 in 15-bit fields, then the frame rate 30.0 and 3 frames.
    const unsigned char head[] = {0x78, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x17, 0x70, 0x00, 0x00, 30, 3, 0};
    // The first five bits of 0x78 are 15, the width of each field that follows. The fields count
    // twentieths of a pixel: 0, 16000, 0, 12000 for 800 x 600. That makes 5 + 4 * 15 = 65 bits,
    // padded to 9 bytes, so the rate's fraction is at offset 17 and its whole part at 18.
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin() + 8));
    // The slower rate of 12 goes by the file's name, whatever folder it is in.
    EXPECT_EQ(FlashLoaderBytes("file:///a/intro.swf")[18], 12);
    EXPECT_EQ(FlashLoaderBytes("file:///a/x/outro.swf")[18], 12);
    // Two different movies give identical bytes: the loader does not contain the movie's address,
    // which reaches it through flashvars.
    EXPECT_EQ(FlashLoaderBytes("file:///a/Splash/gamelogo.swf"), bytes);
}

TEST(FlashHostText, StringsFileKeysDropTheFlashPrefixAndEveryFieldIsSeparated) {
    TStringTable table;
    const char rows[] =
        "<Row><Cell><Data>FLASH_title</Data></Cell><Cell><Data>Fern hollow</Data></Cell></Row>"
        "<Row><Cell><Data>FLASH_x</Data></Cell><Cell><Data>50%%</Data></Cell></Row>"
        "<Row><Cell><Data>other</Data></Cell><Cell><Data>no</Data></Cell></Row>";
    // The size passed leaves out the literal's terminating zero.
    table.MergeText(rows, sizeof rows - 1);
    // The separator also follows the last field. The row whose key lacks the prefix is left out,
    // and the doubled percent sign comes out as one.
    EXPECT_EQ(FlashStringsText(&table), "title@@~~@@~~Fern hollow@@~~@@~~x@@~~@@~~50%@@~~@@~~");

    TStringTable numbered;
    const char rows2[] = "<Row><Cell><Data>flash01_02</Data></Cell><Cell><Data>Hi</Data></Cell></Row>";
    numbered.MergeText(rows2, sizeof rows2 - 1);
    // This key has no underscore straight after "flash", so it is kept whole instead of losing a
    // prefix.
    EXPECT_EQ(FlashStringsText(&numbered), "flash01_02@@~~@@~~Hi@@~~@@~~");
    EXPECT_EQ(FlashStringsText(nullptr), "");
}

TEST(FlashHostTempFile, PrivateNewFilesWithTheExtension) {
    TempDir dir;
    setenv("TMPDIR", dir.Path().c_str(), 1);
    std::string a, b;
    FILE* fa = GetTempFile(".swf", &a);
    FILE* fb = GetTempFile(".swf", &b);
    ASSERT_TRUE(fa && fb);
    fclose(fa);
    fclose(fb);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(a.size() - 4), ".swf");
    EXPECT_EQ(std::filesystem::path(a).parent_path(), dir.Path());
    struct stat st;
    // lstat does not follow links, so a symbolic link at this name would fail the regular file
    // check.
    ASSERT_EQ(lstat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A folder that cannot hold files: no stream, no name, a line on the error stream.
    setenv("TMPDIR", (dir / "missing").c_str(), 1);
    // The name is filled beforehand to show that a failure clears it and does not merely leave it
    // alone.
    std::string c = "stale";
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetTempFile(".txt", &c), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to open tmp file "), std::string::npos);
    EXPECT_EQ(c, "");
    unsetenv("TMPDIR");
}

// A movie window that records what the host asks of it.
class StandInWindow : public TFlashWindow {
public:
    bool Init() override { return available; }
    void Show() override { ++shown; visible = true; }
    void Hide() override { visible = false; }
    void LoadHTML(const std::string& html) override { page = html; }
    std::string Location() override { return location; }
    bool IsDead() override { return dead; }
    void Serve(const std::string& path) override { served.insert(path); }
    void Unserve(const std::string& path) override { served.erase(path); }

    bool available = true, visible = false, dead = false;
    // Counts calls to Show and is not lowered by Hide, so zero proves the window never appeared,
    // even briefly.
    int shown = 0;
    std::string page, location = "kxmovie://host/page.html";
    // Holds the paths served and not yet withdrawn; an empty set at the end means each Serve had
    // its Unserve.
    std::set<std::string> served;
};

// Temporary files go to a folder of the fixture's own, so TempFiles counts just what the host
// made.
struct FlashHostFixture : kxtest::WindowFixture {
    StandInWindow window;
    TempDir tmp;
    void SetUp() override {
        WindowFixture::SetUp();
        setenv("TMPDIR", tmp.Path().c_str(), 1);
        SetFlashWindow(&window);
        // A window that fails to initialise sets this global, which would otherwise carry over
        // into the next test.
        gbMissingNIB = false;
    }
    void TearDown() override {
        // The window is a member of this fixture, so the global pointer to it must be dropped
        // before the fixture is destroyed.
        SetFlashWindow(nullptr);
        unsetenv("TMPDIR");
        WindowFixture::TearDown();
    }
    size_t TempFiles() const { return std::distance(std::filesystem::directory_iterator(tmp.Path()), {}); }
};

TEST_F(FlashHostFixture, MissingMovieOrWindowLeavesAnInertHost) {
    {
        TFlashHost host("Splash/none.swf");
        EXPECT_FALSE(host.GetData().ready);
        EXPECT_FALSE(host.Start(false, true, false));
        EXPECT_FALSE(host.IsPlaying());
        host.Stop();
        EXPECT_FALSE(gbFlashPlaying);
        EXPECT_EQ(window.shown, 0);
    }
    EXPECT_TRUE(log.Contains("Splash/none.swf"));
    WriteAsset("Splash/a.swf", "FWS");
    window.available = false;
    {
        // The inner scope destroys the host before the temporary files are counted.
        TFlashHost host("Splash/a.swf");
        EXPECT_FALSE(host.Start(false, false, false));
        EXPECT_TRUE(gbMissingNIB);
        EXPECT_FALSE(wm->mDrawSuspended);
    }
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(FlashHostFixture, PlaysUntilThePageReachesTheEndPageThenCleansUp) {
    WriteAsset("Splash/a b.swf", "FWS");
    std::string loader, endPage;
    {
        TFlashHost host("Splash/a b.swf");
        ASSERT_TRUE(host.GetData().ready);
        // Nothing is shown before the movie starts.
        EXPECT_FALSE(gbFlashPlaying);
        EXPECT_EQ(window.shown, 0);
        EXPECT_NE(host.GetData().movieURL.find("/assets/Splash/a%20b.swf"), std::string::npos);
        ASSERT_TRUE(host.Start(false, false, false));
        EXPECT_TRUE(gbFlashPlaying);
        EXPECT_TRUE(window.visible);
        EXPECT_TRUE(wm->mDrawSuspended);
        // This reference points into the host and is good only until the inner scope ends.
        const TFlashHostData& d = host.GetData();
        loader = d.loaderPath;
        endPage = d.endPagePath;
        EXPECT_EQ(TempFiles(), 3u);
        // The set holds the three temporary files alone; the movie's own path is not served
        // through this call.
        EXPECT_EQ(window.served, (std::set<std::string>{d.loaderPath, d.stringsPath, d.endPagePath}));
        EXPECT_EQ(ReadFile(d.stringsPath), "");  // strings off: empty
        EXPECT_EQ(ReadFile(d.endPagePath), kFlashEndPage);
        std::vector<unsigned char> bytes = FlashLoaderBytes(d.movieURL);
        EXPECT_EQ(ReadFile(d.loaderPath), std::string(bytes.begin(), bytes.end()));
        unsigned w = 0, h = 0;
        bool full = false;
        platform->GetDisplay(&w, &h, &full);
        EXPECT_EQ(window.page, FlashPageText(AsFileURL(d.loaderPath), AsFileURL(d.stringsPath), d.movieURL,
                                             AsFileURL(d.endPagePath), w, h, false));

        EXPECT_TRUE(host.IsPlaying());
        // The end is recognised from the window's address, here the host's file prefix followed by
        // the end page's path.
        window.location = "kxmovie://host/file" + d.endPagePath;
        EXPECT_FALSE(host.IsPlaying());
        // The address is put back first, so that the dead window alone accounts for the next
        // result.
        window.location = "kxmovie://host/page.html";
        window.dead = true;  // a page whose process died never ends by itself
        EXPECT_FALSE(host.IsPlaying());

        // Stop only lets the game draw again. Hiding the window, clearing gbFlashPlaying,
        // withdrawing the served paths and deleting the files wait for the host's destructor.
        host.Stop();
        EXPECT_FALSE(wm->mDrawSuspended);
        EXPECT_TRUE(window.visible);  // the window stays until the host goes
        EXPECT_TRUE(gbFlashPlaying);
    }
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_TRUE(window.served.empty());
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(FlashHostFixture, StringsFlagWritesTheFlashLabels) {
    WriteAsset("m.swf", "FWS");
    const char rows[] = "<Row><Cell><Data>FLASH_hello</Data></Cell><Cell><Data>Hallo</Data></Cell></Row>";
    platform->GetStringTable()->MergeText(rows, sizeof rows - 1);
    TFlashHost host("m.swf");
    // The second argument turns the labels on; with it false the strings file is still written,
    // but empty.
    ASSERT_TRUE(host.Start(false, true, false));
    EXPECT_EQ(ReadFile(host.GetData().stringsPath), "hello@@~~@@~~Hallo@@~~@@~~");
}

TEST_F(FlashHostFixture, WindowScriptStartsAndStopsAMovie) {
    WriteAsset("m.swf", "FWS");
    Run("ok = StartMovie('m.swf', false, false)");
    EXPECT_EQ(Global("ok"), "true");
    EXPECT_EQ(Eval("IsMoviePlaying()"), "true");
    Run("StopMovie()");
    EXPECT_EQ(Eval("IsMoviePlaying()"), "false");
    // StopMovie goes further than the host's Stop, which leaves this flag set.
    EXPECT_FALSE(gbFlashPlaying);
    // A movie that is not there gives the script false as an ordinary result.
    Run("ok = StartMovie('missing.swf', false, false)");
    EXPECT_EQ(Global("ok"), "false");
}

}  // namespace
