// fh_state: prints what a player's run left behind, read through the game's own readers:
// the players of "user:prefs.dat" with their options and saved games, and the rows of
// "common:highscores.txt". The whole-program checks read these lines to judge a run.
//
//   fh_state            (KESTRELIX_USER_DIR and KESTRELIX_COMMON_DIR name the folders)
//
// Output, one fact per line:
//   players N
//   curuser I
//   player I name=NAME fullscreen=F timelessmode=T newUser=U tutorials=H,C,M,S
//   saved I key=KEY level=L score=S hints=H elapsed=MS found=0101010101 objects=I,I,...
//   refused I key=KEY damaged|unfit WHY
//                                   (a stored game the game would not continue: damaged, or
//                                   as saved but not in the game flow; the game's own check)
//   highscore R NAME SCORE          (only rows with a name)
//   highscores unread WHY           (what has the table's name is not read, as the game does
//                                   not read it: a link, a pipe, a folder, a second name)
//   highscores bytes=N refused=R    (the file's size, 0 when it is missing or unread; the rows
//                                   the game would leave out as damaged)
// Nothing is written: the preference store is opened with saving off.
//
//   fh_state --seed NAME SCORE [LEVEL OBJECTS FOUND]
// sets up a returning player for a check instead: the player NAME (current, windowed, or
// full screen when FH_SEED_FULLSCREEN=1) and a row of the high-score table, written by the
// game's own writers; with LEVEL, also a saved game at that screen of the game flow with
// the score SCORE, the ten object indexes OBJECTS ("I,I,...") and their found flags FOUND
// ("1100000000").

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/playlimits.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/mainloop.h"
#include "game/shell/settings.h"

namespace {

void PrintSaved(const TPrefs& prefs, int player, bool timeless, const PlayLimits& limits) {
    str key = SavableGameData::PreferenceName("SavableGameData", timeless);
    SavableGameData::Examination found = SavableGameData::Examine(prefs, player, timeless, limits);
    if (found.kind == SavableGameData::Examination::kNone) return;
    if (found.kind != SavableGameData::Examination::kGood) {
        printf("refused %d key=%s %s %s\n", player, key.c_str(),
               found.kind == SavableGameData::Examination::kUnfit ? "unfit" : "damaged", found.why.c_str());
        return;
    }
    const SavableGameData::Record& record = found.record;
    char flags[SavableGameData::kObjectCount + 1] = {};
    for (int i = 0; i < SavableGameData::kObjectCount; ++i) flags[i] = record.found[i] ? '1' : '0';
    str objects;
    for (int i = 0; i < SavableGameData::kObjectCount; ++i)
        objects += str::getFormatted(i ? ",%d" : "%d", static_cast<int>(record.index[i]));
    printf("saved %d key=%s level=%d score=%d hints=%d elapsed=%d found=%s objects=%s\n", player, key.c_str(),
           record.level, record.score, record.hintCount, record.elapsedTime, flags, objects.c_str());
}

void PrintHighScores() {
    // Read as the game reads it: without waiting on what has the name (a pipe would hold a
    // blocking reader for good) and without following a link; up to a size no table comes near.
    std::string found;
    if (int err = TFile::ReadSharedFile(HighScoreManager::kFileName, &found, 1UL << 24); err && err != ENOENT)
        printf("highscores unread %s\n", strerror(err));
    // Rows the game would leave out (no name text, a score the flow cannot award) are not
    // shown: the limit is the game's own.
    HighScoreManager* table = HighScoreManager::GetInstance();
    const LevelSelector::GameFlow& screens = LevelSelector::GetInstance()->GetGameFlow();
    table->SetScoreLimit(HighScoreManager::ReachableScore(screens.Script, screens.Information));
    int refused = table->Decode(reinterpret_cast<const uint8_t*>(found.data()), found.size());
    printf("highscores bytes=%zu refused=%d\n", found.size(), refused);
    for (int row = 0; row < HighScoreManager::kRows; ++row) {
        str name;
        int score = 0;
        table->GetHighScore(row, name, score);
        if (!name.empty()) printf("highscore %d %s %d\n", row, name.c_str(), score);
    }
}

}  // namespace

int Seed(const char* name, int score) {
    TPrefs prefs(true);
    int player = static_cast<int>(prefs.GetNumUsers());
    prefs.SetStr("name", name, player, true);
    const char* full = getenv("FH_SEED_FULLSCREEN");
    prefs.SetInt("fullscreen", full && strcmp(full, "1") == 0 ? 1 : 0, player, true);
    prefs.SetInt("curuser", player, -1, true);
    HighScoreManager* table = HighScoreManager::GetInstance();
    table->Init();
    table->LogScoreFor(name, score);
    table->Save();
    return 0;
}

// The current player's saved game, stored by the game's own writer.
int SeedGame(int score, int level, const char* objects, const char* found) {
    int index[SavableGameData::kObjectCount] = {};
    bool flags[SavableGameData::kObjectCount] = {};
    const char* p = objects;
    for (int i = 0; i < SavableGameData::kObjectCount; ++i) {
        char* end = nullptr;
        index[i] = static_cast<int>(strtol(p, &end, 10));
        if (end == p || (i + 1 < SavableGameData::kObjectCount && *end != ',')) {
            fprintf(stderr, "fh_state: OBJECTS wants ten indexes, not \"%s\"\n", objects);
            return 2;
        }
        p = end + 1;
        flags[i] = i < static_cast<int>(strlen(found)) && found[i] == '1';
    }
    TSettings* settings = TSettings::CreateSettings();
    SavableGameData* save = SavableGameData::GetInstance();
    save->SetCurrentUserID(static_cast<unsigned>(settings->GetCurrentUser()));
    save->SetHiddenObjects(index, flags);
    save->SetLevel(level);
    ScoreManager::GetScoreMgr()->SetTotalScore(score);
    save->SaveGame();
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    TSettings::DeleteSettings();
    return 0;
}

int main(int argc, char** argv) {
    // No window is needed: only the platform's folders and configuration.
    setenv("KX_ALLOW_OFFSCREEN", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FernhollowInit();
    TPlatform* platform = new TPlatform(new TPlatformData(0, nullptr, false));
    if ((argc == 4 || argc == 7) && str(argv[1]) == "--seed") {
        int status = Seed(argv[2], atoi(argv[3]));
        if (status == 0 && argc == 7) status = SeedGame(atoi(argv[3]), atoi(argv[4]), argv[5], argv[6]);
        HighScoreManager::ResetInstance();
        delete platform;
        return status;
    }
    {
        // Saved games are judged against the game flow, as the game judges them. A flow that
        // cannot be read judges no level: the game then continues no game and keeps them all.
        LevelSelector* flow = LevelSelector::GetInstance();
        flow->LoadGameFlow();
        PlayLimits limits = flow->IsPlayable() ? PlayLimits::FromGameFlow() : PlayLimits(std::numeric_limits<int>::max());
        TPrefs prefs(false);
        int players = static_cast<int>(prefs.GetNumUsers());
        printf("players %d\n", players);
        printf("curuser %d\n", prefs.GetInt("curuser", -1, -1));
        for (int p = 0; p < players; ++p) {
            printf("player %d name=%s fullscreen=%d timelessmode=%d newUser=%d tutorials=%d,%d,%d,%d\n", p,
                   prefs.GetStr("name", "", p).c_str(), prefs.GetInt("fullscreen", 1, p),
                   prefs.GetInt("timelessmode", 0, p), prefs.GetInt("newUser", 1, p),
                   prefs.GetInt("hiddenobjectgame_tutorials", 1, p), prefs.GetInt("concentration_tutorials", 1, p),
                   prefs.GetInt("mastermind_tutorials", 1, p), prefs.GetInt("simon_tutorials", 1, p));
            PrintSaved(prefs, p, false, limits);
            PrintSaved(prefs, p, true, limits);
        }
    }
    PrintHighScores();
    HighScoreManager::ResetInstance();
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    LevelSelector::ResetInstance();
    delete platform;
    return 0;
}
