// The shipped content, read through the engine's own readers: the game flow and every data file
// it leads to, and every picture and sound those files and the program name. Data faults fail;
// when the generated pictures and sounds are absent (they are made by
// tools/content/make-content.sh and not committed), the tests of the binaries are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/stringtable.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"
#include "core/platform/kxfile.h"
#include "core/render/imageloader.h"
#include "core/sound/oggdecoder.h"
#include "core/sound/sounddata.h"
#include "content_support.h"
#include "support/test_support.h"

namespace {
using namespace kxcontent;
using kxtest::Std;

// Names the program asks for by itself, whatever the data say (pictures without extension
// are found as .png or .jpg).
const char* const kPictures[] = {
    "HiddenObject/UI/Cursor/cursor", "HiddenObject/UI/Cursor/thumb.png", "HiddenObject/Image/fader",
    "HiddenObject/UI/Background/MainFrame.png", "HiddenObject/Image/strikeoffimage.png",
    "HiddenObject/UI/Button/hintnormal", "HiddenObject/UI/Button/hintmouseover", "HiddenObject/UI/Button/hintmousedown",
    "HiddenObject/UI/Background/pausescreen", "HiddenObject/UI/background/pausedialog",
    "HiddenObject/UI/Background/dialog", "HiddenObject/UI/Background/smalldialog",
    "HiddenObject/UI/HelpWindow/background", "HiddenObject/UI/Background/introscreen",
    "HiddenObject/UI/Background/marrowicklogo", "HiddenObject/UI/LoadScreen/loadscreen",
    "HiddenObject/UI/LoadScreen/backbar", "HiddenObject/UI/LoadScreen/progress",
    "HiddenObject/UI/LoadScreen/progressglow", "HiddenObject/UI/LoadScreen/loadbutton",
    "HiddenObject/UI/LoadScreen/loadbuttonglow", "GameStatistics/gamestatistics",
    "GameStatistics/concentrationstatistics", "GameStatistics/mastermindstatistics", "Simon/UI/simonstastics",
    "Simon/UI/dialog", "Simon/UI/frame", "Simon/Image/hand", "Mastermind/Image/retryscreen",
    "Mastermind/Image/arrow", "Mastermind/Image/keybroken.png", "Mastermind/Image/goglow",
    "Mastermind/Image/pegblock", "Mastermind/Image/hint1", "Mastermind/Image/hint2", "Mastermind/Image/hint3",
    "Mastermind/Image/color01", "Mastermind/Image/color05", "Mastermind/Image/glowcolor1",
    "Mastermind/Image/glowcolor5", "Mastermind/Image/glow1", "Mastermind/Image/glow5",
    "Concentration/Image/match.png", "Concentration/Image/nomatch.png",
    "Splash/qztsplash", "Splash/devlogo", "Splash/gamelogo",
};
// EverySoundDecodes starts its set from this list and adds the sounds the data files name, so a
// sound listed here and in the data is decoded once.
const char* const kSounds[] = {
    "HiddenObject/Audio/Music/mainmenumusic.ogg", "HiddenObject/Audio/Music/mainmenumusic1.ogg",
    "HiddenObject/Audio/Music/level1.ogg", "HiddenObject/Audio/Sfx/levelend.ogg",
    "HiddenObject/Audio/Sfx/screenpopup.ogg", "HiddenObject/Audio/Sfx/buttonclick.ogg",
    "HiddenObject/Audio/Sfx/buttonrollover.ogg", "HiddenObject/Audio/sfx/sfx_typing_01.ogg",
    "HiddenObject/Audio/sfx/sfx_typing_04.ogg", "Concentration/Audio/music/concentationbg.ogg",
    "Mastermind/Sound/win.ogg", "Simon/Sound/SequenceComplete.ogg", "Simon/Sound/GameOver.ogg",
    "Splash/mrw.ogg", "Splash/qv.ogg",
};
// String-table labels the program looks up itself.
const char* const kLabels[] = {"windowtitle", "enternameprompt", "hint", "nowloading", "loadingsavedgame",
                               "clickanywhere", "levelcomplete", "goaltime", "timetaken", "timebonus",
                               "penalty", "levelscore", "quickbonus", "totalscore", "hintsused", "hintsleft",
                               "leftHighScoreHeading1", "leftHighScoreHeading2", "rightHighScoreHeading",
                               "rightHighScoreBody1", "rightHighScoreBody2", "rightHighScoreBody3",
                               "leftHighScoreEmpty", "letterrefused", "namefull", "MATCH", "NOMATCH"};

// The pictures and sounds the data files name, gathered while the data are checked.
struct Named {
    // The names are kept exactly as the data spell them, with or without extension. Every parallax
    // name is in pictures too, and the width check looks it up there by the same spelling.
    std::set<std::string> pictures, sounds, parallax;
};

// Two tests call this, and it adds to whatever named already holds. A fatal assertion here ends
// only this function, since gtest returns from the function it stands in. The calling test then
// goes on with what was gathered so far.
void CheckLevel(const std::string& file, Named* named) {
    SCOPED_TRACE(file);
    TXmlNode doc;
    doc.ParseFile(file.c_str());
    TXmlNode* level = doc.GetChild("Level");
    ASSERT_NE(level, nullptr);
    // atoi gives 0 for missing or non-numeric text, so this one comparison catches an absent
    // LevelTime as well as a short one. A value of exactly 60000 fails.
    EXPECT_GT(atoi(Text(level, "LevelTime").c_str()), 60000);
    std::string music = Text(level, "Music");
    EXPECT_FALSE(music.empty());
    named->sounds.insert(music);
    int layers = 0;
    for (auto& [name, image] : Children(level->GetChild("Backgroundlayer"))) {
        std::string texture = Text(image, "Texture");
        EXPECT_FALSE(texture.empty());
        named->pictures.insert(texture);
        // A layer without a ParallaxSpeed reads as 0 and counts as still. Any other speed,
        // negative ones included, puts the texture under the power-of-two width rule of the
        // picture test.
        if (atof(Text(image, "ParallaxSpeed").c_str()) != 0) named->parallax.insert(texture);
        ++layers;
    }
    // Children gives an empty list for a null node, so a level without a Backgroundlayer ends up
    // here with 0 layers and fails.
    EXPECT_GE(layers, 1);

    // The object names are labels of the level's own name list.
    std::string names = file.substr(0, file.rfind('/') + 1) + "objectNameList.xml";
    // The list is looked for beside the level file: "a/b/Level.xml" gives
    // "a/b/objectNameList.xml". A name without a slash also works, because npos + 1 wraps to 0 and
    // leaves an empty folder part.
    ASSERT_TRUE(TFile::Exists(names.c_str())) << names;
    TStringTable table;
    ASSERT_TRUE(table.MergeStringTable(names.c_str()));
    int candidates = 0, scenery = 0;
    // Labels need to be unique within one level only. The set starts empty on each call, so
    // another room or visit may use the same label.
    std::set<std::string> labels;
    for (auto& [name, object] : Children(level->GetChild("HiddenObjectList"))) {
        std::string picture = Text(object, "file");
        EXPECT_FALSE(picture.empty());
        named->pictures.insert(picture);
        double x = atof(Text(object, "x").c_str()), y = atof(Text(object, "y").c_str());
        // The position is the centre of the picture, as the click test below also takes it. Only
        // that point must lie on the 800 by 600 screen, edges included, so a picture may hang over
        // the border.
        EXPECT_TRUE(x >= 0 && x <= 800 && y >= 0 && y <= 600) << picture << " at " << x << ", " << y;
        if (Text(object, "IsHiddenObject") == "True") {
            ++candidates;
            std::string label = Text(object, "Object");
            EXPECT_NE(Std(table.GetString(label.c_str())), "#####") << "no name for " << label;
            // insert reports false in second when the label is already there, so the second
            // candidate with the same label is the one that fails.
            EXPECT_TRUE(labels.insert(label).second) << "two candidates share " << label;
            EXPECT_GT(atoi(Text(object, "PointScore").c_str()), 0) << label;
        } else {
            // Anything other than the exact text "True" lands here, including a missing
            // IsHiddenObject or a lower-case "true".
            ++scenery;
        }
    }
    // A room's candidates are shared between its two visits, so each visit has its half:
    // more than the ten the scene lists, so the list still varies from game to game.
    EXPECT_GE(candidates, 11);
    EXPECT_GE(scenery, 30);
}

// Each screen is sorted by its Information or Script text and the first matching branch wins:
// level file, story, Concentration, Mastermind. A screen that matches none of them only needs a
// script name. The counts at the end catch a kind of screen that has dropped out of the flow.
TEST_F(ContentTest, GameFlowLeadsToScreensWhoseDataAreWhole) {
    std::vector<FlowScreen> flow = ReadFlow();
    // ReadFlow reports no error of its own: without a GameFlow element it returns an empty list.
    // Stopping here keeps the loop from passing over nothing.
    ASSERT_GE(flow.size(), 10u);
    Named named;
    int scenes = 0, stories = 0;
    std::set<std::string> colours;
    for (const FlowScreen& screen : flow) {
        SCOPED_TRACE(screen.script + " " + screen.info);
        ASSERT_FALSE(screen.script.empty());
        // "Level.xml" has nine characters. The size check comes first so that size() - 9 cannot
        // wrap below zero; for the eleven characters of "a/Level.xml" the comparison starts at
        // position 2.
        if (screen.info.size() > 9 && screen.info.compare(screen.info.size() - 9, 9, "Level.xml") == 0) {
            CheckLevel(screen.info, &named);
            ++scenes;
        } else if (screen.script.find("story") != std::string::npos) {
            TXmlNode doc;
            // The Information text is a path prefix here, to which "story.xml" is joined directly,
            // so it has to bring its own trailing slash. Top only records a failure and may return
            // null; Text then yields an empty string and the count becomes 0, which fails the
            // range check.
            TXmlNode* story = Top(doc, (screen.info + "story.xml").c_str(), "Story");
            int count = atoi(Text(story, "Count").c_str());
            EXPECT_TRUE(count >= 3 && count <= 5) << count;
            // The pictures are the prefix followed by 1 up to count, with no extension.
            // DecodePicture is what later tries .png and .jpg on such names.
            for (int i = 1; i <= count; ++i) named.pictures.insert(screen.info + std::to_string(i));
            named.sounds.insert(Text(story, "Music"));
            ++stories;
        } else if (screen.script.find("Concentration") != std::string::npos) {
            TXmlNode doc;
            TXmlNode* images = Top(doc, screen.info.c_str(), "images");
            // Thirteen faces are needed, file00 to file12. The number is padded to two digits, so
            // 7 asks for "file07", and six characters with the terminator fit the eight-byte key.
            for (int i = 0; i <= 12; ++i) {
                char key[8];
                snprintf(key, sizeof key, "file%02d", i);
                std::string face = Text(images, key);
                EXPECT_FALSE(face.empty()) << key;
                named.pictures.insert(face);
            }
            named.pictures.insert(Text(images, "rebusImage"));
            EXPECT_FALSE(Text(images, "rebusText").empty());
            for (int i = 1; i <= 25; ++i) named.pictures.insert("Concentration/Image/cells/cell" + std::to_string(i) + ".png");
        } else if (screen.script.find("Mastermind") != std::string::npos) {
            // For this game the Information text is the bare number and not a path. The set takes
            // repeats, so a number may come up several times in the flow, but the size check after
            // the loop wants three different ones.
            EXPECT_TRUE(screen.info == "3" || screen.info == "4" || screen.info == "5") << screen.info;
            colours.insert(screen.info);
        }
    }
    EXPECT_EQ(scenes, 12);
    EXPECT_EQ(stories, 4);
    EXPECT_EQ(colours.size(), 3u);
}

TEST_F(ContentTest, SettingsSoundRolesAndMessagesHoldEveryKeyTheScreensRead) {
    // The nodes read below belong to these documents, so each document has a variable of its own
    // that lasts to the end of the test.
    TXmlNode settingsDoc, commonDoc, messagesDoc, hintsDoc, xsellDoc;
    TXmlNode* settings = Top(settingsDoc, "settings.xml", "settings");
    // A missing key reads as 0 through Text and atoi, so asking for more than 0 covers both an
    // absent and a zero setting.
    for (const char* key : {"HintCount", "PenaltyScore", "PenaltyTime", "BonusScore", "BonusTimeLimitPercentage",
                            "TimeSaveBonusScore"})
        EXPECT_GT(atoi(Text(settings, key).c_str()), 0) << key;
    EXPECT_EQ(Text(settings, "TextEffects"), "STRIKE_TEXT_EFFECT");
    for (const char* n : {"colors3", "colors4", "colors5"})
        EXPECT_GT(atoi(Text(settings->GetChild("Mastermind")->GetChild(n), "noOfAttempts1").c_str()), 0) << n;
    // Memory Cards states its first slot as the goal time: the slots rise, and a finish
    // within the goal earns the most hints.
    TXmlNode* cards = settings->GetChild("Concentration");
    ASSERT_NE(cards, nullptr);
    int slot[3], hints[3];
    for (int i = 0; i < 3; ++i) {
        slot[i] = atoi(Text(cards, ("TimeSlot" + std::to_string(i + 1)).c_str()).c_str());
        hints[i] = atoi(Text(cards, ("HintsAwardedSlot" + std::to_string(i + 1)).c_str()).c_str());
    }
    // Both comparisons are strict: slots of 60, 60, 90 would fail because the first two are equal.
    // For the hints below, 3, 2, 0 passes, since only the last slot may award nothing.
    EXPECT_TRUE(0 < slot[0] && slot[0] < slot[1] && slot[1] < slot[2]);
    EXPECT_TRUE(hints[0] > hints[1] && hints[1] > hints[2] && hints[2] >= 0);
    auto buttons = Children(settings->GetChild("Simon"));
    // Every child of Simon is taken as a button, here and in the picture and sound tests. Another
    // kind of element under Simon would break this count and be asked for button keys.
    EXPECT_EQ(buttons.size(), 4u);
    for (auto& [name, button] : buttons)
        for (const char* key : {"Normal", "Active", "RotationClockWise", "RotationAntiClockWise", "Sound", "x", "y"})
            EXPECT_FALSE(Text(button, key).empty()) << name << " " << key;

    TXmlNode* common = Top(commonDoc, "common.xml", "common");
    // Each entry pairs a group with the keys it must hold. Text accepts a null node, so when a
    // group is absent each of its keys is reported by name.
    for (auto [group, keys] : std::vector<std::pair<const char*, std::vector<const char*>>>{
             {"HiddenObject", {"HintSfx", "ObjectFoundSfx", "MisClickSfx", "QuickFoundSfx", "HintPfx"}},
             {"Concentration", {"MouseDownSfx", "CardsMatchedSfx", "CardsMisMatchSfx", "WildCardSfx"}},
             {"Mastermind", {"PegPlacedSfx", "RevealSfx", "WinSfx", "HintsSfx", "bgSfx", "levelEndPfx"}},
             {"Simon", {"HintMilestone", "HintMilestoneOffset"}}})
        for (const char* key : keys) EXPECT_FALSE(Text(common->GetChild(group), key).empty()) << group << " " << key;

    TXmlNode* messages = Top(messagesDoc, "messagestrings.xml", "statistics");
    for (auto [group, keys] : std::vector<std::pair<const char*, std::vector<const char*>>>{
             {"messages", {"underminuteLeft", "hurryup", "retrysuccesstext", "retrysuccessheader", "retryheader", "retryfailuretext"}},
             {"concentration", {"goaltime", "timetaken", "hintsearned", "totalhints", "congrats"}},
             {"mastermind", {"rightcolorrightpos", "rightcolorwrongpos", "win", "loss", "attempts", "hintbonus",
                             "hintleft", "all", "congrats"}},
             {"simon", {"hintsearned", "roundscompleted", "totalhints", "congratulations"}}})
        for (const char* key : keys) EXPECT_FALSE(Text(messages->GetChild(group), key).empty()) << group << " " << key;

    TStringTable strings;
    ASSERT_TRUE(strings.MergeStringTable("strings.xml"));
    // The text "#####" is taken as the table's mark for a label it does not know, the same test
    // CheckLevel applies to object names.
    for (const char* label : kLabels) EXPECT_NE(Std(strings.GetString(label)), "#####") << label;

    // Mastermind's grid: ten rows of five marks.
    TXmlNode* results = Top(hintsDoc, "Mastermind/MastermindHintPositions/mastermindHintPosition.xml",
                            "HintPositions")->GetChild("Results");
    auto rows = Children(results);
    // This is fatal while the check of each row is not: with the wrong number of rows the marks
    // are not looked at, but with ten rows every faulty one is reported.
    ASSERT_EQ(rows.size(), 10u);
    for (auto& [name, row] : rows) EXPECT_EQ(Children(row).size(), 5u);

    TXmlNode* xsell = Top(xsellDoc, "xsell/xsell.xml", "xsell");
    int games = 0;
    for (auto& [name, child] : Children(xsell))
        if (name == "gameinfo") {
            // Only gameinfo children are counted and need a link. Other elements, such as the
            // sitelink read below, may stand beside them.
            ++games;
            EXPECT_FALSE(Std(child->GetAttribute("link")).empty());
        }
    EXPECT_TRUE(games >= 1 && games <= 7);
    EXPECT_FALSE(Std(xsell->GetChild("sitelink")->GetAttribute("link")).empty());

    // The credits file ends every line, the last one too, and names every source used: the
    // content tools' material, the fonts the game and its movies draw with, the libraries
    // the program and its movie window link; none that the game does not use.
    std::string credits = kxtest::ReadVirtual("HiddenObject/Data/credits.txt");
    // ReadVirtual's result is compared with "<missing>" before anything is searched, so an absent
    // file gives one clear failure and not one for each source name.
    ASSERT_NE(credits, "<missing>");
    EXPECT_EQ(credits.back(), '\n');
    for (const char* source : {"Open Clip Art Library", "Linux Libertine", "DejaVu Sans", "Fluid R3", "FluidSynth",
                               "SoX", "SDL 2", "Lua", "libvorbis", "WebKitGTK", "Ruffle"})
        EXPECT_NE(credits.find(source), std::string::npos) << source;
    EXPECT_EQ(credits.find("FreeType"), std::string::npos);
}

TEST_F(ContentTest, EveryScreenScriptOfTheFlowExists) {
    std::set<std::string> scripts;
    for (const FlowScreen& screen : ReadFlow()) scripts.insert(screen.script);
    int present = 0;
    for (const std::string& s : scripts) present += TFile::Exists(s.c_str()) ? 1 : 0;
    // The scripts are treated as all or none. If not one exists the test is skipped, but as soon
    // as one is there every other script the flow names must be there too.
    if (present == 0) GTEST_SKIP() << "no screen script of the game flow is written yet";
    for (const std::string& s : scripts) EXPECT_TRUE(TFile::Exists(s.c_str())) << s;
}

// Tries the name as given, then with .png, then with .jpg, and lets the first file that exists
// decide; if that one does not decode, the later endings are not tried. "hint1" has no picture
// extension and is passed over as it stands, so "hint1.png" comes first. When nothing is found
// width and height keep the caller's values.
bool DecodePicture(const std::string& name, unsigned* width, unsigned* height) {
    for (const char* ext : {"", ".png", ".jpg"}) {
        std::string file = name + ext;
        bool isPng = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
        bool isJpg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
        if ((!isPng && !isJpg) || !TFile::Exists(file.c_str())) continue;
        uint8_t* pixels = nullptr;
        unsigned side = 0;
        bool ok = isPng ? EzPngLoadImage(file.c_str(), &pixels, width, height, &side, nullptr)
                        : EzJpegLoadImage(file.c_str(), &pixels, width, height, &side);
        // Only the size and the result leave this function, so the pixels are given back at once,
        // each kind to the free function that belongs to its loader.
        if (isPng)
            EzPngFreeImage(pixels);
        else
            EzJpegFreeImage(pixels);
        return ok;
    }
    return false;
}

TEST_F(ContentTest, EveryPictureDecodesWithinTheTextureLimit) {
    // One picture, MainFrame.png, speaks for the whole generated set. If it is there and others
    // are not, the test runs and fails on the missing ones.
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    // Every test has its own fixture and gathers its names afresh. CheckLevel therefore repeats
    // its checks here, and a fault in a level's data fails this test as well.
    Named named;
    for (const FlowScreen& screen : ReadFlow()) {
        if (screen.info.size() > 9 && screen.info.compare(screen.info.size() - 9, 9, "Level.xml") == 0)
            CheckLevel(screen.info, &named);
        if (screen.script.find("story") != std::string::npos) {
            TXmlNode doc;
            doc.ParseFile((screen.info + "story.xml").c_str());
            // Without a Story element the count is 0 and no pictures are added. The game flow test
            // is the one that reports such a file.
            int count = atoi(Text(doc.GetChild("Story"), "Count").c_str());
            for (int i = 1; i <= count; ++i) named.pictures.insert(screen.info + std::to_string(i));
        }
    }
    TXmlNode settings;
    settings.ParseFile("settings.xml");
    for (auto& [name, button] : Children(settings.GetChild("settings")->GetChild("Simon")))
        for (const char* key : {"Normal", "Active", "RotationClockWise", "RotationAntiClockWise"})
            named.pictures.insert(Text(button, key));
    for (const char* p : kPictures) named.pictures.insert(p);
    for (int i = 1; i <= 25; ++i) named.pictures.insert("Concentration/Image/cells/cell" + std::to_string(i) + ".png");

    // A floor on the number of names, so that the loop below cannot pass merely because the data
    // yielded few or none.
    ASSERT_GT(named.pictures.size(), 300u);
    for (const std::string& name : named.pictures) {
        // Starting from 0 matters: for a picture that is not found the sizes stay 0, the limit
        // check passes, and the name is reported only once.
        unsigned width = 0, height = 0;
        EXPECT_TRUE(DecodePicture(name, &width, &height)) << name;
        EXPECT_TRUE(width <= 1024 && height <= 1024) << name << " is " << width << " x " << height;
        // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 800 & 799
        // is 768. Only the width is held to this, and only for layers with a parallax speed.
        if (named.parallax.count(name)) { EXPECT_EQ(width & (width - 1), 0u) << name << " scrolls but is " << width << " wide"; }
    }
    // Without at least one moving layer the width rule above would never have been put to the
    // test.
    EXPECT_FALSE(named.parallax.empty());
}

TEST_F(ContentTest, EverySoundDecodes) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    std::set<std::string> sounds(std::begin(kSounds), std::end(kSounds));
    TXmlNode common, settings;
    common.ParseFile("common.xml");
    // These groups also hold values that are not sounds, so only contents with ".ogg" in them are
    // taken. Simon's sounds come from settings.xml further down.
    for (const char* group : {"HiddenObject", "Concentration", "Mastermind"})
        for (auto& [key, node] : Children(common.GetChild("common")->GetChild(group)))
            if (Std(node->GetContent()).find(".ogg") != std::string::npos) sounds.insert(Std(node->GetContent()));
    settings.ParseFile("settings.xml");
    for (auto& [name, button] : Children(settings.GetChild("settings")->GetChild("Simon")))
        sounds.insert(Text(button, "Sound"));
    for (const FlowScreen& screen : ReadFlow())
        if (screen.info.size() > 9 && screen.info.compare(screen.info.size() - 9, 9, "Level.xml") == 0) {
            TXmlNode doc;
            doc.ParseFile(screen.info.c_str());
            sounds.insert(Text(doc.GetChild("Level"), "Music"));
        } else if (screen.script.find("story") != std::string::npos) {
            TXmlNode doc;
            doc.ParseFile((screen.info + "story.xml").c_str());
            sounds.insert(Text(doc.GetChild("Story"), "Music"));
        }
    ASSERT_GT(sounds.size(), 30u);
    for (const std::string& name : sounds) {
        TFile* file = kx_open(name.c_str(), kFileRead);
        // A file that cannot be opened ends the test, as does one that cannot be decoded, so
        // sounds later in the set's alphabetical order are not reached until it is put right.
        ASSERT_NE(file, nullptr) << name;
        TSoundData data;
        ASSERT_TRUE(TOggDecoder::Decode(file, data, name.c_str())) << name;
        // Decoding can succeed and still yield next to nothing, so the length is checked as well.
        EXPECT_GT(data.mDuration, 0.01) << name;
    }
}
}  // namespace

// A candidate the player cannot click is a room that can never be finished: the pictures drawn
// after it (decoys in front, the foreground props) take the clicks where they are opaque
// enough, so each candidate must keep a fair clickable part of itself above the HUD.
TEST_F(ContentTest, EveryCandidateShowsEnoughOfItselfToBeClicked) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    // An alpha of 150 or more out of 255 counts as taking the click. The field stops at 500 of the
    // screen's 600 rows, so whatever part of an object lies lower counts for nothing.
    constexpr unsigned kClickAlpha = 150, kFieldW = 800, kFieldH = 500;
    std::set<std::string> levels;  // a room the flow comes back to is checked once
    for (const FlowScreen& screen : ReadFlow()) {
        // The name is inserted only after it has matched, so the set holds level files alone and
        // its size can be checked at the end.
        if (screen.info.find("Level.xml") == std::string::npos || !levels.insert(screen.info).second) continue;
        SCOPED_TRACE(screen.info);
        TXmlNode doc;
        doc.ParseFile(screen.info.c_str());
        // For each playfield pixel, the object on top that takes a click there (-1: none).
        std::vector<int> top(kFieldW * kFieldH, -1);
        // Scenery gets an entry too, with an empty label. That keeps positions in this list equal
        // to the object numbers written into top.
        std::vector<std::pair<std::string, size_t>> candidates;  // label, opaque pixels
        int index = 0;
        for (auto& [name, object] : Children(doc.GetChild("Level")->GetChild("HiddenObjectList"))) {
            const std::string file = Text(object, "file") + ".png";
            uint8_t* pixels = nullptr;
            unsigned w = 0, h = 0, side = 0;
            ASSERT_TRUE(EzPngLoadImage(file.c_str(), &pixels, &w, &h, &side, nullptr)) << file;
            // Turns the centre into the left edge. Dividing by 2.0 keeps the half of an odd width:
            // x 100 with w 51 gives 74.5, and the cast cuts it to 74.
            const int left = static_cast<int>(atof(Text(object, "x").c_str()) - w / 2.0);
            const int upper = static_cast<int>(atof(Text(object, "y").c_str()) - h / 2.0);
            size_t opaque = 0;
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x) {
                    const int fx = left + static_cast<int>(x), fy = upper + static_cast<int>(y);
                    // This has to come before top is indexed, since an object may hang over an
                    // edge. The coordinates are signed so that a negative one is seen as such and
                    // not as a huge number.
                    if (fx < 0 || fy < 0 || fx >= static_cast<int>(kFieldW) || fy >= static_cast<int>(kFieldH)) continue;
                    // Rows are side pixels apart, which need not equal w, and each pixel has four
                    // bytes with alpha last. With side 64, the pixel at x 2, y 1 has its alpha at
                    // (64 + 2) * 4 + 3 = 267.
                    if (pixels[(static_cast<size_t>(y) * side + x) * 4 + 3] < kClickAlpha) continue;
                    // A later object overwrites an earlier one, so the order of the list stands
                    // for the drawing order and top ends up naming the frontmost object. Clear
                    // pixels were skipped above and leave the object beneath in place.
                    top[static_cast<size_t>(fy) * kFieldW + static_cast<size_t>(fx)] = index;
                    ++opaque;
                }
            EzPngFreeImage(pixels);
            candidates.emplace_back(Text(object, "IsHiddenObject") == "True" ? Text(object, "Object") : std::string(), opaque);
            ++index;
        }
        for (int i = 0; i < index; ++i) {
            const auto& [label, opaque] = candidates[static_cast<size_t>(i)];
            if (label.empty()) continue;
            // This can be counted only once every object has been laid down, as any later one may
            // still cover this candidate.
            const size_t free = static_cast<size_t>(std::count(top.begin(), top.end(), i));
            // Both limits must hold: at least 60 free pixels and at least a quarter of the opaque
            // ones. Of 400 opaque pixels 100 must stay free; of 200 a quarter would be 50, so the
            // 60 decides.
            EXPECT_TRUE(free >= 60 && free * 4 >= opaque)
                << label << ": " << free << " of its " << opaque << " clickable pixels are not covered";
        }
    }
    EXPECT_EQ(levels.size(), 12u);  // six rooms and their revisits
}

// Each room comes back once in the flow, and its second visit lists none of the drawings its
// first visit could list: the same room, a fresh list.
TEST_F(ContentTest, EveryRoomComesBackWithAFreshList) {
    // The lists of a room stand in flow order, so index 0 is the first visit and index 1 the
    // second.
    std::map<std::string, std::vector<std::set<std::string>>> visits;  // room: candidates' drawings
    for (const FlowScreen& screen : ReadFlow()) {
        if (screen.info.find("Level.xml") == std::string::npos) continue;
        TXmlNode doc;
        doc.ParseFile(screen.info.c_str());
        TXmlNode* level = doc.GetChild("Level");
        ASSERT_NE(level, nullptr) << screen.info;
        const std::string folder = screen.info.substr(0, screen.info.rfind('/'));
        std::set<std::string> listed;
        for (auto& [name, object] : Children(level->GetChild("HiddenObjectList")))
            if (Text(object, "IsHiddenObject") == "True") {
                const std::string file = Text(object, "file");  // .../objNN_<drawing>_<variant>
                // The search for the underscore starts at the last slash, so underscores in folder
                // names do no harm. "a_b/obj07_moth_2" becomes "moth_2": the object number goes,
                // because the same drawing may be numbered differently in the two visits, and the
                // variant stays part of what is compared.
                listed.insert(file.substr(file.find('_', file.rfind('/')) + 1));
            }
        // The room is the name of the folder that holds the level file, whatever lies above it:
        // "a/b/attic/Level.xml" counts as "attic". Visits in different places are paired by that
        // name.
        visits[folder.substr(folder.rfind('/') + 1)].push_back(listed);
    }
    EXPECT_EQ(visits.size(), 6u);
    for (const auto& [room, lists] : visits) {
        // Fatal because the loop below reads both lists by index. Looking up the second list in
        // the first is enough, since a shared drawing would show from either side.
        ASSERT_EQ(lists.size(), 2u) << room;
        for (const std::string& picture : lists[1]) EXPECT_EQ(lists[0].count(picture), 0u) << room << ": " << picture;
    }
}

// The card backs are one plain baize: a picture across them (the old moth in blue and
// gold) reads as the picture the cards hide, which must stay hidden until they go.
TEST_F(ContentTest, TheCardBacksCarryNoPicture) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    for (int i = 1; i <= 25; ++i) {
        const std::string file = "Concentration/Image/cells/cell" + std::to_string(i) + ".png";
        uint8_t* pixels = nullptr;
        unsigned w = 0, h = 0, side = 0;
        // Fatal, so the pixel loops never run on a picture that did not load.
        ASSERT_TRUE(EzPngLoadImage(file.c_str(), &pixels, &w, &h, &side, nullptr)) << file;
        constexpr int kBlue = 0;  // the loader's pixels are blue, green, red, alpha
        int blue = 0;             // the baize and its gold lattice have no blue-leaning pixel
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const uint8_t* p = pixels + (static_cast<size_t>(y) * side + x) * 4;
                // Pixels less than half opaque are ignored. Blue is measured against green with a
                // margin of 10, so green 50 lets blue 60 pass and counts 61.
                if (p[3] >= 128 && p[kBlue] > p[1] + 10) ++blue;
            }
        EzPngFreeImage(pixels);
        EXPECT_EQ(blue, 0) << file;
    }
}
