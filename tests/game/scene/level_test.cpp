// The level as data: reading Level.xml, the choice of ten, refusing levels that cannot be
// played, checking a saved choice, names, clicks (through an injected hit test) and the
// level's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/foundation/stringtable.h"
#include "core/platform/file.h"
#include "core/render/renderer.h"
#include "game/hiddenobject/backgroundlayer.h"
#include "game/hiddenobject/backgroundparallax.h"
#include "game/hiddenobject/level.h"
#include "scene_fixture.h"
#include "support/test_support.h"

namespace {

using scenetest::Candidates;
using scenetest::FixtureObject;
using scenetest::LevelXml;

TEST(GenerateRandomSequence, DrawsDistinctNumbersInRangeFromAnySource) {
    // Sources at the edges of their range, and a fair one.
    const TRandomPick sources[] = {[](int) { return 0; }, [](int bound) { return bound - 1; },
                                   [](int bound) { return bound * 7; } /* out of range: clamped */,
                                   TimeSeededPick()};
    for (const TRandomPick& pick : sources) {
        for (int n : {10, 11, 40}) {
            int out[10];
            ASSERT_TRUE(GenerateRandomSequence(out, 10, n, pick));
            std::set<int> seen(out, out + 10);
            EXPECT_EQ(seen.size(), 10u);
            EXPECT_GE(*seen.begin(), 0);
            EXPECT_LT(*seen.rbegin(), n);
        }
    }
    int out[10] = {-7};
    EXPECT_FALSE(GenerateRandomSequence(out, 10, 9, TRandomPick()));  // fewer than ten: no division by zero
    EXPECT_EQ(out[0], -7);
    EXPECT_TRUE(GenerateRandomSequence(out, 0, 0, TRandomPick()));
}

struct LevelTest : ::testing::Test {
    kxtest::FileSandbox box;
    kxtest::DbgCapture log;

    void SetUp() override {
        scenetest::ResetGameSingletons();
        TStringTable::DestroyInstance();
    }
    void TearDown() override {
        scenetest::ResetGameSingletons();
        TStringTable::DestroyInstance();
        // The effects made a renderer without a display; the next platform makes its own.
        TRenderer::ShutDown();
    }
    void WriteLevel(const std::string& xml) {
        box.Write("assets/levels/l/Level.xml", xml);
        TFile::ScanForResources();
    }
    std::unique_ptr<Level> Load(const std::string& xml, TRandomPick pick = TRandomPick()) {
        WriteLevel(xml);
        auto level = std::make_unique<Level>();
        level->SetLevelFile("levels/l/Level.xml");
        if (pick) level->SetRandomSource(pick);
        level->LoadNewLevel();
        level->CreateHiddenObjectList();
        return level;
    }
};

TEST_F(LevelTest, ReadsLayersTimeAndObjects) {
    std::vector<FixtureObject> objects = Candidates(12);
    objects.push_back({"bench", false, 5, 6, "pics/bench.png", 0});
    const std::string layers =
        "<BackgroundImage><Texture>bg/sky</Texture><ParallaxSpeed>-0.5</ParallaxSpeed></BackgroundImage>"
        "<BackgroundImage><Texture>bg/hall</Texture><ParallaxSpeed>0.0</ParallaxSpeed></BackgroundImage>"
        "<BackgroundImage><Texture>bg/front</Texture></BackgroundImage>";
    auto level = Load(LevelXml(objects, 90000, layers));
    EXPECT_EQ(level->GetTimeLimit(), 90000);
    ASSERT_EQ(level->GetLayers().size(), 3u);
    auto* parallax = dynamic_cast<BackGroundParallax*>(level->GetLayers()[0].get());
    ASSERT_NE(parallax, nullptr);
    EXPECT_FLOAT_EQ(parallax->GetParallaxSpeed(), -0.5f);
    EXPECT_EQ(dynamic_cast<BackGroundParallax*>(level->GetLayers()[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<BackGroundParallax*>(level->GetLayers()[2].get()), nullptr);

    ASSERT_EQ(level->GetObjects().size(), 13u);
    EXPECT_EQ(level->GetCandidates().size(), 12u);
    const MarrowickImage& bench = level->GetObjects()[12];
    EXPECT_EQ(kxtest::Std(bench.GetName()), "bench");  // scenery is never translated
    EXPECT_EQ(kxtest::Std(bench.GetImagePath()), "pics/bench.png");
    EXPECT_EQ(bench.GetScore(), 0);
    EXPECT_FALSE(bench.IsListed());
    EXPECT_FLOAT_EQ(bench.GetLocation().mMatrix.m[2][0], 5.0f);
}

TEST_F(LevelTest, TheTenAreDistinctCandidatesWhateverTheSource) {
    std::vector<FixtureObject> objects = Candidates(14);
    objects.insert(objects.begin() + 3, {"bench", false, 5, 6, "pics/bench.png", 0});
    for (TRandomPick pick : {TRandomPick([](int) { return 0; }), TRandomPick([](int b) { return b - 1; }),
                             TimeSeededPick()}) {
        auto level = Load(LevelXml(objects, 60000), pick);
        const int* index = level->GetListedIndexes();
        std::set<int> chosen(index, index + 10);
        EXPECT_EQ(chosen.size(), 10u);
        EXPECT_EQ(chosen.count(3), 0u);  // scenery is never listed
        int listed = 0;
        for (const MarrowickImage& image : level->GetObjects()) listed += image.IsListed() ? 1 : 0;
        EXPECT_EQ(listed, 10);
        EXPECT_EQ(level->GetNameCount(), 10u);
        for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(level->GetFoundObjectFlagArray()[slot]);
    }
}

TEST_F(LevelTest, LevelsThatCannotBePlayedAreRefusedWithAReason) {
    std::vector<FixtureObject> namesakes = Candidates(12);
    namesakes[7].name = "obj2";  // two objects to find that read the same
    // A damaged file that still holds more than ten objects to find: cut short, or one
    // byte's top bit flipped (no longer UTF-8 text). Its objects may be garbled or missing.
    const std::string whole = LevelXml(Candidates(14), 60000);
    std::string flipped = whole;
    flipped[flipped.find("obj13")] ^= static_cast<char>(0x80);
    const struct {
        std::string what, xml, reason;
    } cases[] = {
        {"nine candidates", LevelXml(Candidates(9), 60000), "fewer than 10"},
        {"no candidates", LevelXml({}, 60000), "fewer than 10"},
        {"a shared name", LevelXml(namesakes, 60000), "two objects to find named \"obj2\""},
        {"no Level element", "<Other/>", "no Level element"},
        {"cut short", whole.substr(0, whole.size() - 20), "is damaged: it ends inside an element"},
        {"a flipped byte", flipped, "is damaged: it is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        log.Clear();
        auto level = Load(c.xml);
        EXPECT_TRUE(level->IsRefused()) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what << ": " << log.Joined();
        EXPECT_EQ(level->GetNameCount(), 0u) << c.what;
        int points = 0;
        level->SetHitTest([](const MarrowickImage&, const TPoint&) { return true; });
        EXPECT_FALSE(level->OnMouseDown(TPoint(1, 1), &points)) << c.what;
        level->GenerateHintObject();  // nothing to hint at: no crash
        EXPECT_FALSE(level->OnTaskAnimate(5000)) << c.what;
        EXPECT_FALSE(level->IsLevelComplete()) << c.what;
    }
    // Scenery may share names freely.
    std::vector<FixtureObject> scenery = Candidates(10);
    scenery.push_back({"rock", false, 0, 0, "", 0});
    scenery.push_back({"rock", false, 0, 0, "", 0});
    EXPECT_FALSE(Load(LevelXml(scenery, 60000))->IsRefused());
}

TEST_F(LevelTest, NamesComeFromTheStringTableOrShowTheirLabel) {
    box.Write("assets/strings.xml", scenetest::StringTable(scenetest::StringRow("obj0", "Golden Key")));
    TFile::ScanForResources();
    TStringTable::GetInstance()->LoadStringTable("strings.xml");
    auto level = Load(LevelXml(Candidates(10), 60000));
    ASSERT_FALSE(level->IsRefused());  // nine missing labels do not all read "#####"
    std::list<str> names = level->GetHiddenObjectNameList();
    EXPECT_NE(std::find(names.begin(), names.end(), str("Golden Key")), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), str("obj9")), names.end());
    EXPECT_TRUE(log.Contains("no text for the label \"obj9\""));
}

// Finds through an injected hit test: an object is hit exactly at its position.
struct ColumnLevel : LevelTest {
    std::unique_ptr<Level> level;
    void SetUp() override {
        LevelTest::SetUp();
        std::vector<FixtureObject> objects = Candidates(12);
        objects.push_back({"cover", false, 40, 60, "", 0});  // over obj0, later in the file
        level = Load(LevelXml(objects, 60000), [](int) { return 0; });
        level->SetHitTest([](const MarrowickImage& image, const TPoint& p) {
            const TDrawSpec at = image.GetLocation();
            return static_cast<int>(at.mMatrix.m[2][0]) == p.x && static_cast<int>(at.mMatrix.m[2][1]) == p.y;
        });
    }
    TPoint At(int slot) {
        const TDrawSpec at = level->GetObjects()[level->GetListedIndexes()[slot]].GetLocation();
        return TPoint(static_cast<int>(at.mMatrix.m[2][0]), static_cast<int>(at.mMatrix.m[2][1]));
    }
};

TEST_F(ColumnLevel, FindsMarkTheirSlotAndLeaveTheList) {
    int points = -1;
    // The scenery lying over obj0 takes its clicks.
    EXPECT_FALSE(level->OnMouseDown(TPoint(40, 60), &points));
    // An unlisted candidate is no find either.
    std::set<int> listed(level->GetListedIndexes(), level->GetListedIndexes() + 10);
    for (int i = 0; i < 12; ++i)
        if (!listed.count(i)) {
            EXPECT_FALSE(level->OnMouseDown(TPoint(40 + 70 * (i % 10), 60 + 80 * (i / 10)), &points));
            break;
        }
    const int slot = level->GetListedIndexes()[0] == 0 ? 1 : 0;
    const int index = level->GetListedIndexes()[slot];
    ASSERT_TRUE(level->OnMouseDown(At(slot), &points));
    EXPECT_EQ(points, 10 + index);
    EXPECT_TRUE(level->GetFoundObjectFlagArray()[slot]);
    EXPECT_EQ(level->GetNameCount(), 9u);
    EXPECT_EQ(kxtest::Std(level->GetStrikedName()), "obj" + std::to_string(index));
    EXPECT_TRUE(level->GetObjects()[index].IsTransient());
    EXPECT_FALSE(level->OnMouseDown(At(slot), &points));  // never found twice

    // The hint goes to an object still to find.
    for (int i = 0; i < 20; ++i) {
        level->SetRandomSource([i](int bound) { return i % bound; });
        level->GenerateHintObject();
        const TVec3 at = level->GetHintLocation();
        EXPECT_FALSE(static_cast<int>(at.x) == At(slot).x && static_cast<int>(at.y) == At(slot).y);
        EXPECT_EQ(at.z, 1.0f);
    }
}

TEST_F(ColumnLevel, TheLevelEndsWhenAllTenFlagsAreSet) {
    int points = 0;
    level->GenerateGroupedObjectsOnly(2);  // candidates 2..11: none lies under the scenery
    EXPECT_EQ(level->GetNameCount(), 10u);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_FALSE(level->OnTaskAnimate(10));
        EXPECT_FALSE(level->IsLevelComplete());
        ASSERT_TRUE(level->OnMouseDown(At(slot), &points)) << slot;
    }
    int wins = 0, frames = 0;
    while (!wins && frames < 100) {
        wins += level->OnTaskAnimate(100) ? 1 : 0;
        ++frames;
    }
    EXPECT_TRUE(level->IsLevelComplete());
    EXPECT_EQ(frames, 21);  // more than 2000 ms after the tenth find
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(level->OnTaskAnimate(100));  // once only
}

TEST_F(ColumnLevel, GroupedChoiceStaysInsideTheCandidates) {
    for (int first : {0, 10, 20, 30, -5}) {
        level->GenerateGroupedObjectsOnly(first);
        const int* index = level->GetListedIndexes();
        std::set<int> chosen(index, index + 10);
        EXPECT_EQ(chosen.size(), 10u) << first;
        EXPECT_LE(*chosen.rbegin(), 11) << first;  // twelve candidates: the last ten at most
        EXPECT_EQ(level->GetNameCount(), 10u);
    }
}

}  // namespace
