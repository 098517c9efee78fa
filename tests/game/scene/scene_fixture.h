#pragma once
// Fixtures of the scene tests: a Level.xml written from a table of objects, string-table
// rows, and resets of the game's singletons between tests.

#include <string>
#include <vector>

#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"

namespace scenetest {

struct FixtureObject {
    std::string name;
    bool listed = true;  // "IsHiddenObject" True
    float x = 0, y = 0;
    std::string file;
    int score = 30;
};

// Ten candidates "obj0".."obj9" (plus `extra` more), each its own picture name
// "pics/obj<i>.png", laid out in a grid.
inline std::vector<FixtureObject> Candidates(int count) {
    std::vector<FixtureObject> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back({"obj" + std::to_string(i), true, 40.0f + 70.0f * float(i % 10), 60.0f + 80.0f * float(i / 10),
                           "pics/obj" + std::to_string(i) + ".png", 10 + i});
    return objects;
}

inline std::string LevelXml(const std::vector<FixtureObject>& objects, int levelTime,
                            const std::string& layers = "") {
    std::string xml = "<Level>\n<Music></Music>\n<Backgroundlayer>" + layers + "</Backgroundlayer>\n<LevelTime>" +
                      std::to_string(levelTime) + "</LevelTime>\n<HiddenObjectList>\n";
    for (const FixtureObject& o : objects)
        xml += "<HiddenObject><Object>" + o.name + "</Object><IsHiddenObject>" + (o.listed ? "True" : "False") +
               "</IsHiddenObject><x>" + std::to_string(o.x) + "</x><y>" + std::to_string(o.y) + "</y><file>" + o.file +
               "</file><PointScore>" + std::to_string(o.score) + "</PointScore></HiddenObject>\n";
    return xml + "</HiddenObjectList>\n</Level>\n";
}

inline std::string StringRow(const std::string& label, const std::string& text) {
    return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>\n";
}

inline std::string StringTable(const std::string& rows) { return "<Workbook><Table>\n" + rows + "</Table></Workbook>\n"; }

// Fresh singletons of the game.
inline void ResetGameSingletons() {
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    LevelSelector::ResetInstance();
    HighScoreManager::ResetInstance();
}

}  // namespace scenetest
