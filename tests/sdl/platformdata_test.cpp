/*
 * Exercises the platform layer from construction to shutdown: configuration keys, folders, event
 * delivery, idle sleeping, the computer id and the browser launcher. The fixture builds a
 * TPlatform around a TPlatformData, then replaces the wait for system events with a script and
 * sleeping with a list; tests that need SDL's real queue pass a null event source. Much of the
 * state belongs to the process and not to an object, such as the configuration, the environment
 * and SDL's queue. So ResetProcessState runs before a platform is built, and replaced sources,
 * programs and variables are put back afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <SDL.h>

#include "core/foundation/stringtable.h"
#include "core/platform/file.h"
#include "core/platform/kestrelixexec.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/sound/soundmanager.h"
#include "core/platform/platformdata.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "support/test_support.h"

namespace {

// The count is kept outside the task because the test hands the task over to AdoptTask and reads
// the result from its own variable.
class CountingTask : public TTask {
public:
    explicit CountingTask(int* runs) : mRuns(runs) {}
    bool DoTask() override {
        ++*mRuns;
        return true;
    }

private:
    int* mRuns;
};

// A platform over temporary folders, with a scripted system event source and a recorded
// sleep.
struct PlatformTest : ::testing::Test {
    kxtest::TempDir dir;
    kxtest::DbgCapture dbg;
    std::vector<std::vector<TEvent>> script;  // what each wait delivers; empty: time-out
    // Milliseconds asked for, in order. Nothing really sleeps, so a hundred background passes cost
    // no time.
    std::vector<unsigned> sleeps;
    TPlatform* platform = nullptr;
    // Borrowed from platform and unusable once that is deleted.
    TPlatformData* data = nullptr;

    // The folders, the process state and the fingerprint come before the constructor, which
    // already creates folders and sets the computer id. The event source and the sleep are set on
    // the data object, so they can only follow it.
    void SetUp() override {
        kxtest::UseTempFolders(dir);
        TPlatformData::ResetProcessState();
        SetHardwareFingerprintSource([](long long& out) {
            const unsigned char mac[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
            memcpy(&out, mac, 8);
            return true;
        });
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        data = platform->GetData();
        data->SetEventSource([this](std::vector<TEvent>& out) {
            // A script that has run out reports time-outs from then on, so a test may ask for more
            // events than it scripted. An empty batch inside the script is different: it gives
            // kOther, a wait that ended with neither an event nor a time-out.
            if (script.empty()) return TPlatformData::EWait::kTimeout;
            out = script.front();
            script.erase(script.begin());
            return out.empty() ? TPlatformData::EWait::kOther : TPlatformData::EWait::kEvent;
        });
        data->SetSleep([this](unsigned ms) { sleeps.push_back(ms); });
    }
    // The null source removes the fixed fingerprint, so that later tests do not inherit it.
    void TearDown() override {
        delete platform;
        SetHardwareFingerprintSource(nullptr);
        TPlatformData::ResetProcessState();
    }
    // One GetEvent pass. On a time-out this also does the idle work, so a call can run tasks and
    // record a sleep.
    TEvent Next() {
        TEvent e;
        platform->GetEvent(&e);
        return e;
    }
};

}  // namespace

TEST_F(PlatformTest, ConstructionSetsTheEngineKeys) {
    EXPECT_EQ(TPlatform::GetInstance(), platform);
    EXPECT_EQ(TPlatform::GetConfig("memorymax", ""), str("100000000"));
    EXPECT_EQ(TPlatform::GetConfig("texturememorymax", ""), str("100000000"));
    // Follows from the fixture's fixed fingerprint; the ComputerId test expects the same text for
    // the same address.
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kComputerId, ""), str("QBSDQDWHQFFJWKDK"));
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kGameName, ""), str("kestrelix"));
    EXPECT_TRUE(dbg.Contains("kestrelix, version "));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "user"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "common"));
    EXPECT_EQ(data->GetDesktopDir(), str((dir / "desktop").c_str()));
    EXPECT_EQ(platform->GetSoundManager(), nullptr);
    ASSERT_NE(platform->GetWindowManager(), nullptr);
    EXPECT_NE(platform->GetWindowManager()->GetScript(), nullptr);
}

TEST_F(PlatformTest, SoundStartsOnceAndMuteKeepsTheMasterVolume) {
    ASSERT_TRUE(platform->InitSound());  // SDL's dummy driver in tests
    TSoundManager* sound = platform->GetSoundManager();
    ASSERT_NE(sound, nullptr);
    // A second start succeeds but must keep the manager already made, since callers may hold its
    // pointer.
    EXPECT_TRUE(platform->InitSound());
    EXPECT_EQ(platform->GetSoundManager(), sound);
    sound->SetVolume(0.5f);
    // Mute is a game state, not a volume call: the master volume, index -1, reads 0 while it is
    // set, and the 0.5 comes back when it is cleared.
    TGameState::CreateInstance()->SetState(TGameState::kMute, 1);
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);
    TGameState::CreateInstance()->SetState(TGameState::kMute, 0);
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.5f);
}

TEST_F(PlatformTest, QuitThenCloseThenQueueThenWait) {
    data->QueueEvents({TEvent(11, 'A'), TEvent(13, 'a')});
    script.push_back({TEvent(5, 0, 3, 4), TEvent(8, 0, 3, 4)});
    // Called after the queue and the script are filled, so the order expected below shows priority
    // and not age.
    platform->Exit(0);
    data->RequestClose();
    EXPECT_EQ(Next().type, TEvent::kQuit);
    EXPECT_EQ(Next().type, TEvent::kClose);
    EXPECT_EQ(Next(), TEvent(11, 'A'));  // the queue is taken from its end
    EXPECT_EQ(Next(), TEvent(13, 'a'));
    // One wait delivered both remaining events; the second has to be kept for the next call.
    EXPECT_EQ(Next(), TEvent(5, 0, 3, 4));
    EXPECT_EQ(Next(), TEvent(8, 0, 3, 4));
    EXPECT_EQ(Next().type, TEvent::kIdle);
    // The quit event comes once per process.
    platform->Exit(0);
    EXPECT_EQ(Next().type, TEvent::kIdle);
}

TEST_F(PlatformTest, AWaitEndingOtherwiseGivesIdleNotTheOldEvent) {
    script.push_back({});  // neither an event nor a time-out
    int runs = 0;
    platform->AdoptTask(new CountingTask(&runs));
    // Starts as a mouse press, so a GetEvent that left its argument untouched would be noticed.
    TEvent e(TEvent::kMouseDown, 0, 5, 5);
    platform->GetEvent(&e);
    EXPECT_EQ(e, TEvent(TEvent::kIdle));
    EXPECT_EQ(runs, 0);  // not an idle pass
    platform->GetEvent(&e);
    EXPECT_EQ(runs, 1);  // the time-out runs the platform tasks once
}

TEST_F(PlatformTest, BackgroundIdlePassesSleepLongerUpToOneSecond) {
    data->SetForeground(false);
    // The script is empty, so each call is a time-out and records one sleep. Pass n sleeps 10 * n
    // milliseconds: 990 at pass 99, 1000 at pass 100 and 1000 from there on.
    for (int i = 0; i < 102; ++i) Next();
    ASSERT_EQ(sleeps.size(), 102u);
    EXPECT_EQ(sleeps[0], 10u);
    EXPECT_EQ(sleeps[1], 20u);
    EXPECT_EQ(sleeps[2], 30u);
    EXPECT_EQ(sleeps[98], 990u);
    EXPECT_EQ(sleeps[99], 1000u);
    EXPECT_EQ(sleeps[101], 1000u);
    // An event does not reset the sleep; a foreground pass does, without sleeping.
    script.push_back({TEvent(8)});
    Next();
    Next();
    EXPECT_EQ(sleeps.back(), 1000u);
    data->SetForeground(true);
    Next();
    // 102 sleeps from the loop and one from the idle pass after the event; the other two passes
    // add none.
    EXPECT_EQ(sleeps.size(), 103u);
    data->SetForeground(false);
    Next();
    EXPECT_EQ(sleeps.back(), 10u);
}

TEST(CommandLine, JoinsArgumentsAndTakesTheLastCheatCode) {
    TPlatform::ClearConfig();
    const char* args[] = {"prog", "--cheat=abc", "x", "--cheat:def"};
    // The program name is left out and each argument is followed by a space, hence the one at the
    // end. The cheat options stay in the line as well as being stored.
    str line = KestrelixCommandLine(4, const_cast<char**>(args));
    EXPECT_EQ(line, str("--cheat=abc x --cheat:def "));
    EXPECT_EQ(TPlatform::GetConfig(kCheatCode, ""), str("def"));
    // The option is also found inside an argument. With nothing after it, an empty code replaces
    // "def"; the key then exists, so the default "absent" is not returned.
    const char* ending[] = {"prog", "-x--cheat"};
    KestrelixCommandLine(2, const_cast<char**>(ending));
    EXPECT_EQ(TPlatform::GetConfig(kCheatCode, "absent"), str(""));
    EXPECT_EQ(KestrelixCommandLine(1, const_cast<char**>(args)), str(""));
    TPlatform::ClearConfig();
}

TEST(ComputerId, FormedFromTheFingerprint) {
    struct Case {
        std::vector<unsigned char> mac;  // empty: no interface
        const char* id;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, "@B@C@D@E@F@G@H@I"},
        {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, "QBSDQDWHQFFJWKDK"},
        {{}, "@B@C@D@E@F@G@H@I"},
    };
    for (const Case& c : cases) {
        SetHardwareFingerprintSource([&c](long long& out) {
            if (c.mac.empty()) return false;
            // Only six bytes are copied; the two left over must be zero, or the id would depend on
            // stray memory.
            unsigned char bytes[8] = {};
            memcpy(bytes, c.mac.data(), 6);
            memcpy(&out, bytes, 8);
            return true;
        });
        EXPECT_EQ(kxGetComputerId(), str(c.id));
    }
    // The loop's last source reported no interface, so a known address is needed again for the
    // GUID.
    SetHardwareFingerprintSource([](long long& out) {
        const unsigned char mac[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
        memcpy(&out, mac, 8);
        return true;
    });
    long guid[4];
    kxGenerateGUID(guid);
    // The bytes 00 11 22 33 read as a little-endian number give 0x33221100, and 44 55 give 0x5544.
    EXPECT_EQ(guid[0], 0x33221100L);
    EXPECT_EQ(guid[1], 0x5544L);
    SetHardwareFingerprintSource(nullptr);
    EXPECT_EQ(kxGetComputerId().length(), 16u);  // whatever this machine has
}

TEST_F(PlatformTest, OpenBrowserPassesTheAddressAsOneArgument) {
    std::string out = dir / "args.txt";
    // The script records its argument count and first argument. It writes to a temporary name and
    // renames it, so the polling loop below cannot find a half-written file.
    std::string tool = dir.Write("browser.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out + ".tmp\"\nmv \"" +
                                                   out + ".tmp\" \"" + out + "\"\n");
    chmod(tool.c_str(), 0755);
    TPlatformData::SetBrowserProgram(tool.c_str());
    std::string pwned = dir / "pwned";
    // If a shell parsed this address, the quote would end the argument and the touch commands
    // would create the marker file.
    std::string url = "http://example.invalid/?q=\"; touch " + pwned + "; echo \"$(touch " + pwned + ")";
    platform->OpenBrowser(url.c_str());
    // The program runs on its own, so its output is awaited for up to 200 * 10 ms, about two
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    TPlatformData::SetBrowserProgram(nullptr);
    EXPECT_EQ(kxtest::ReadFile(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(pwned));

    TPlatformData::SetBrowserProgram((dir / "missing-program").c_str());
    platform->OpenBrowser("http://example.invalid/");
    TPlatformData::SetBrowserProgram(nullptr);
    EXPECT_TRUE(dbg.Contains("OpenBrowser: cannot start"));
}

TEST_F(PlatformTest, SystemEventsAreTranslatedOnceWithTheirText) {
    data->SetEventSource(nullptr);  // SDL's own queue
    SDL_PumpEvents();                // without what windows of earlier tests left there
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    strcpy(text.text.text, "a");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The text follows its key, and the pair must give one key-down and one character. A character
    // delivered twice would fail in the loop below, which accepts only idle events before the
    // close.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    TEvent e = Next();
    EXPECT_EQ(e.type, TEvent::kKeyDown);
    EXPECT_EQ(e.data, 'A');
    e = Next();
    EXPECT_EQ(e.type, TEvent::kChar);
    EXPECT_EQ(e.data, 'a');
    // SIGTERM / quit: the close flag is set (an idle pass that is due may come first).
    for (int i = 0; i < 3 && e.type != TEvent::kClose; ++i) {
        e = Next();
        if (e.type != TEvent::kClose) { EXPECT_EQ(e.type, TEvent::kIdle); }
    }
    EXPECT_EQ(e.type, TEvent::kClose);
}

// A close request behind a backlog of input is served at once, after the event in hand,
// not after every queued event (with a frame drawn between events, a backlog made the
// program miss the time it had to leave). SIGTERM is the hard case: SDL makes its quit
// event only when it reads the system's events, and while a batch it read is still queued
// it reads nothing more.
TEST_F(PlatformTest, ACloseRequestGoesAheadOfQueuedInput) {
    struct sigaction term {};
    // A null new action only reads the handler. Under the default action raise(SIGTERM) would end
    // the test process, and an ignored signal would never turn into a close request.
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &term), 0);
    ASSERT_TRUE(term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN) << "SIGTERM is not caught";
    const struct {
        const char* name;
        void (*request)();
    } kCases[] = {
        {"quit event",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             ASSERT_EQ(SDL_PushEvent(&quit), 1);
         }},
        {"SIGTERM", [] { ASSERT_EQ(raise(SIGTERM), 0); }},
    };
    data->SetEventSource(nullptr);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < 200; ++i) {
            SDL_Event key{};
            key.type = i % 2 ? SDL_KEYUP : SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_F5;
            ASSERT_EQ(SDL_PushEvent(&key), 1);
        }
        // Taking the first key, SDL reads the system's events and marks the end of its batch.
        TEvent e = Next();
        for (int i = 0; i < 5 && e.type != TEvent::kKeyDown; ++i) e = Next();
        ASSERT_EQ(e.type, TEvent::kKeyDown);
        c.request();
        int before = 0;
        e = Next();
        // The limit lies above the 199 keys still queued, so a close served after all of them is
        // reported with its count, while one that never comes cannot hang the test.
        while (e.type != TEvent::kClose && before < 500) {
            ++before;
            e = Next();
        }
        EXPECT_EQ(e.type, TEvent::kClose);
        EXPECT_LE(before, 3) << "events served before the close request";
    }
    // The close overtook most of the keys, which would otherwise reach later tests.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The game names its folders through "gamename", set before the engine starts: lower-cased,
// "user:" under the data folder and "common:" beside it, never inside.
TEST(PlatformStart, FoldersAreNamedAfterTheGame) {
    kxtest::TempDir dir;
    kxtest::DbgCapture dbg;
    kxtest::UseTempFolders(dir);
    unsetenv("KESTRELIX_USER_DIR");
    unsetenv("KESTRELIX_COMMON_DIR");
    const char* oldData = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards oldData only tells
    // whether the variable existed, so that an unset one is unset again and not left empty.
    std::string savedData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    TPlatform::SetConfig(TPlatform::kGameName, "Fernhollow");
    TPlatformData::ResetProcessState();
    TPlatform* platform = new TPlatform(new TPlatformData(0, nullptr, false));
    TPlatformData* data = platform->GetData();
    EXPECT_EQ(data->GetUserDir(), str((dir / "data/fernhollow").c_str()));
    EXPECT_EQ(data->GetCommonDir(), str((dir / "data/fernhollow-common").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/fernhollow-common"));
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kGameName, ""), str("fernhollow"));
    // The title keeps the capital that the configuration key and the folders lose.
    EXPECT_EQ(data->GetWindowTitle(), str("Fernhollow"));
    EXPECT_TRUE(dbg.Contains("fernhollow, version "));
    delete platform;
    if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    kxtest::UseTempFolders(dir);
}

TEST(PlatformStart, AppliesTheSettingsFileAndMergesStringFiles) {
    kxtest::TempDir dir;
    kxtest::DbgCapture dbg;
    kxtest::UseTempFolders(dir);
    dir.Write("res/assets/settings.xml",
              "<?xml version=\"1.0\"?>\n<settings><a>1</a><b>x</b><gamename>other</gamename></settings>\n");
    // In a row the first cell is the key and the second its text.
    dir.Write("user/strings_extra.xml", "<Workbook><Row><Cell><Data>k</Data></Cell><Cell><Data>v</Data></Cell></Row></Workbook>");
    setenv("KESTRELIX_RESOURCE_DIR", (dir / "res").c_str(), 1);
    TPlatformData::ResetProcessState();
    TPlatform* platform = new TPlatform(new TPlatformData(0, nullptr, false));
    // The folder is needed only during construction, so the variable is removed before a failing
    // assertion could leave it set.
    unsetenv("KESTRELIX_RESOURCE_DIR");
    EXPECT_EQ(TPlatform::GetConfig("a", ""), str("1"));
    EXPECT_EQ(TPlatform::GetConfig("b", ""), str("x"));
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kGameName, ""), str("kestrelix"));  // the product name wins
    EXPECT_TRUE(TFile::Exists("user:strings_extra.xml"));
    ASSERT_NE(platform->GetStringTable(), nullptr);
    EXPECT_EQ(platform->GetStringTable()->GetString("k"), str("v"));  // the user folder's file merged
    EXPECT_NE(platform->GetAssetManager(), nullptr);

    EXPECT_FALSE(TFile::Exists("__systemcursor__.png"));
    platform->SetDisplay(80, 60, false);
    EXPECT_TRUE(TFile::Exists("__systemcursor__.png"));
    TFile f;
    ASSERT_TRUE(f.Open("__systemcursor__.png", kFileRead));
    char magic[4] = {};
    f.Read(magic, 4);
    // A PNG file starts with the byte 0x89 and then these three letters, so the comparison skips
    // one byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    f.Close();
    delete platform;
    // Deleting the platform clears the configuration and withdraws the cursor picture, so the
    // default is returned.
    EXPECT_EQ(TPlatform::GetConfig("a", "gone"), str("gone"));
    EXPECT_FALSE(TFile::Exists("__systemcursor__.png"));
}
