/*
 * Works out upper bounds for score and time from the game flow and its level files. FromFlow
 * parses the level file of each room script once and stores its time limit and best points, along
 * with the largest of both over the flow. The query methods then answer from those stored numbers
 * without reading files again. Until a room has been seen they answer INT_MAX, which bounds
 * nothing.
 */
#include "game/hiddenobject/playlimits.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/foundation/xmlnode.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/scoremanager.h"

namespace {
// A room finds ten of its objects.
constexpr int kFindsPerRoom = 10;

// The match ignores case and accepts the name anywhere in the script's path.
bool IsRoomScript(str script) { return strstr(script.downcase().c_str(), "hiddenobjectgame") != nullptr; }
}  // namespace

PlayLimits::PlayLimits(int screenCount) : mScreenCount(std::max(0, screenCount)) {}

const PlayLimits::Screen& PlayLimits::At(int screen) const {
    static const Screen kNoRoom;
    // An index outside the list, negative ones included, gets the shared empty screen, so callers
    // need no range check of their own.
    return screen >= 0 && static_cast<size_t>(screen) < mScreens.size() ? mScreens[static_cast<size_t>(screen)] : kNoRoom;
}

int PlayLimits::Clamp(long value) { return static_cast<int>(std::min<long>(std::max(0L, value), INT_MAX)); }

PlayLimits PlayLimits::FromFlow(const std::vector<str>& scripts, const std::vector<str>& levels) {
    PlayLimits limits(static_cast<int>(scripts.size()));
    limits.mScreens.resize(scripts.size());
    const ScoreManager* scores = ScoreManager::GetScoreMgr();
    const long bonus = std::max(0, scores->GetBonusScore());
    // Both modes share the limits: the timed one can earn the time-save bonus.
    const long timeSave = std::max(0, scores->GetTimeSaveBonusSetting());
    // Stops at the shorter list; screens without a level entry keep their zero limits.
    for (size_t i = 0; i < scripts.size() && i < levels.size(); ++i) {
        if (!IsRoomScript(scripts[i])) continue;
        Screen& screen = limits.mScreens[i];
        screen.room = true;
        TXmlNode doc;
        doc.ParseFile(levels[i].c_str());
        TXmlNode* root = doc.GetChild("Level");
        TXmlNode* list = root ? root->GetChild("HiddenObjectList") : nullptr;
        long best = 0;
        str name;
        TXmlNode* object = nullptr;
        // Rewinds the child cursor that GetNextChild moves along.
        if (list) list->ResetChildren();
        while (list && list->GetNextChild(&name, &object)) {
            if (name != "HiddenObject") continue;
            if (object->GetChildContent("IsHiddenObject") == "True")
                best = std::max<long>(best, object->GetChildContent("PointScore").to_int());
        }
        // A level file without a Level root counts as untimed.
        screen.timeLimit = root ? std::max(0, root->GetChildContent("LevelTime").to_int()) : 0;
        // With a best object of 30 points, a quick-find bonus of 20 and a time-save bonus of 100,
        // this gives 10 * (30 + 20) + 100 = 600.
        screen.points = Clamp(kFindsPerRoom * (best + bonus) + timeSave);
        limits.mHasRooms = true;
        limits.mLongestTime = std::max(limits.mLongestTime, screen.timeLimit);
        limits.mMostPoints = std::max(limits.mMostPoints, screen.points);
    }
    return limits;
}

PlayLimits PlayLimits::FromGameFlow() {
    const LevelSelector::GameFlow& flow = LevelSelector::GetInstance()->GetGameFlow();
    return FromFlow(flow.Script, flow.Information);
}

int PlayLimits::MostScore() const { return MostScoreThrough(ScreenCount() - 1); }

int PlayLimits::MostScoreThrough(int screen) const {
    if (!mHasRooms) return INT_MAX;
    long total = 0;
    // The sum includes the given screen and stops at the end of the flow; a negative screen gives
    // 0.
    for (int i = 0; i <= screen && i < ScreenCount(); ++i) total += At(i).points;
    return Clamp(total);
}

int PlayLimits::MostLevelPoints(int screen) const {
    if (!mHasRooms) return INT_MAX;
    return At(screen).room ? At(screen).points : mMostPoints;
}

int PlayLimits::LongestTime(int screen) const {
    if (!mHasRooms) return INT_MAX;
    // A room without a limit keeps its clock still; a game saved elsewhere holds the clock of
    // the room before it at most.
    return At(screen).timeLimit > 0 ? At(screen).timeLimit : mLongestTime;
}
