// The rooms as a player meets them: every candidate answers to one name that nothing else in
// its room carries, every candidate is solid where it is drawn (no outline that only takes a
// click on its lines), big enough to make out at the game's size and no more than half hidden
// behind what stands in front of it, the rooms are cluttered enough to hide things in, and no
// drawing is pasted over and over (at most twice in a room, the two copies not alike). Each
// check runs on the shipped rooms and on a small room made here that breaks it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content_support.h"
#include "core/foundation/stringtable.h"
#include "core/render/imageloader.h"

namespace {
using namespace kxcontent;

constexpr unsigned kClickAlpha = 150;          // the scene takes a click at this opacity
constexpr int kFieldW = 800, kFieldH = 500;    // the playfield above the head-up display
constexpr int kTile = 32, kClutterTop = 224;   // the lower rooms' tiles that must hold objects
constexpr size_t kMinSeenPixels = 200;         // a candidate a player can make out at 800 x 600
constexpr int kMinSeenSide = 14;               // shows this many clickable pixels, this far across

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
    uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

struct RoomObject {
    std::string name;  // a candidate's shown name; scenery's own name
    bool candidate = false;
    int left = 0, top = 0;
    Picture picture;
    std::string drawing;  // which drawing the picture shows: its file name less the "objNN_" order
};

bool LoadPicture(const std::string& file, Picture* out) {
    uint8_t* pixels = nullptr;
    unsigned w = 0, h = 0, side = 0;
    if (!EzPngLoadImage(file.c_str(), &pixels, &w, &h, &side, nullptr)) return false;
    out->w = static_cast<int>(w);
    out->h = static_cast<int>(h);
    out->alpha.resize(static_cast<size_t>(w) * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) out->alpha[static_cast<size_t>(y) * w + x] = pixels[(static_cast<size_t>(y) * side + x) * 4 + 3];
    EzPngFreeImage(pixels);
    return true;
}

// The objects of a shipped level in drawing order, with their pictures.
std::vector<RoomObject> LoadRoom(const std::string& level) {
    TXmlNode doc;
    doc.ParseFile(level.c_str());
    TStringTable names;
    EXPECT_TRUE(names.MergeStringTable((level.substr(0, level.rfind('/') + 1) + "objectNameList.xml").c_str()));
    std::vector<RoomObject> room;
    for (auto& [tag, node] : Children(doc.GetChild("Level")->GetChild("HiddenObjectList"))) {
        RoomObject o;
        o.candidate = Text(node, "IsHiddenObject") == "True";
        const std::string label = Text(node, "Object");
        o.name = o.candidate ? kxtest::Std(names.GetString(label.c_str())) : label;
        const std::string file = Text(node, "file") + ".png";
        EXPECT_TRUE(LoadPicture(file, &o.picture)) << file;
        const std::string stem = file.substr(file.rfind('/') + 1);
        o.drawing = stem.compare(0, 3, "obj") == 0 ? stem.substr(stem.find('_') + 1) : stem;
        o.left = static_cast<int>(atof(Text(node, "x").c_str()) - o.picture.w / 2.0);
        o.top = static_cast<int>(atof(Text(node, "y").c_str()) - o.picture.h / 2.0);
        room.push_back(std::move(o));
    }
    return room;
}

// What a player would call a thing, reduced to its last word without a plural ending:
// "Loaf of Bread" and "Bread" are one thing, "Top Hat" and "Felt Hat" are both a hat.
std::string Head(const std::string& name) {
    std::string word = name.substr(name.find_last_of(' ') + 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto ends = [&](const char* tail) {
        const std::string t(tail);
        return word.size() > t.size() + 1 && word.compare(word.size() - t.size(), t.size(), t) == 0;
    };
    if (ends("ses") || ends("ches") || ends("shes") || ends("xes"))
        word.resize(word.size() - 2);
    else if (ends("s") && !ends("ss"))
        word.pop_back();
    return word;
}

// Names in a room a player could take for one another: two candidates that answer to one
// name, or scenery that carries a candidate's name.
std::vector<std::string> NameClashes(const std::vector<RoomObject>& room) {
    std::map<std::string, std::string> candidates;  // head, shown name
    std::vector<std::string> clashes;
    for (const RoomObject& o : room)
        if (o.candidate && !candidates.emplace(Head(o.name), o.name).second)
            clashes.push_back("candidates " + candidates[Head(o.name)] + " and " + o.name);
    for (const RoomObject& o : room) {
        if (o.candidate || o.name == "Foreground") continue;
        auto it = candidates.find(Head(o.name));
        if (it != candidates.end()) clashes.push_back("scenery " + o.name + " and candidate " + it->second);
    }
    return clashes;
}

// The share of a picture's filled outline (its clickable pixels and every region they
// enclose) that takes a click: low for clip art whose inside was left transparent.
double FilledShare(const Picture& p) {
    const int w = p.w + 2, h = p.h + 2;  // a transparent frame around the picture
    std::vector<uint8_t> outside(static_cast<size_t>(w) * h, 0);
    const auto clickable = [&](int x, int y) {
        return x > 0 && y > 0 && x <= p.w && y <= p.h && p.At(x - 1, y - 1) >= kClickAlpha;
    };
    std::vector<std::pair<int, int>> todo{{0, 0}};
    outside[0] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            uint8_t& seen = outside[static_cast<size_t>(n[1]) * w + n[0]];
            if (seen || clickable(n[0], n[1])) continue;
            seen = 1;
            todo.push_back({n[0], n[1]});
        }
    }
    size_t filled = 0, click = 0;
    for (int y = 1; y <= p.h; ++y)
        for (int x = 1; x <= p.w; ++x) {
            filled += !outside[static_cast<size_t>(y) * w + x];
            click += clickable(x, y);
        }
    return filled ? static_cast<double>(click) / static_cast<double>(filled) : 0.0;
}

// How the room's objects cover one another: for each candidate, the share of its clickable
// pixels in the playfield that objects drawn after it cover; and the share of the lower
// playfield's tiles that hold any object pixels.
struct Clutter {
    std::vector<std::pair<std::string, double>> covered;
    int scenery = 0;
    double tiles = 0;
};

Clutter Measure(const std::vector<RoomObject>& room) {
    std::vector<int> top(static_cast<size_t>(kFieldW) * kFieldH, -1);
    std::vector<uint8_t> any(static_cast<size_t>(kFieldW) * kFieldH, 0);
    const auto each = [](const RoomObject& o, unsigned threshold, auto&& f) {
        for (int y = 0; y < o.picture.h; ++y)
            for (int x = 0; x < o.picture.w; ++x) {
                const int fx = o.left + x, fy = o.top + y;
                if (fx >= 0 && fy >= 0 && fx < kFieldW && fy < kFieldH && o.picture.At(x, y) >= threshold)
                    f(static_cast<size_t>(fy) * kFieldW + static_cast<size_t>(fx));
            }
    };
    Clutter c;
    for (size_t i = 0; i < room.size(); ++i) {
        each(room[i], kClickAlpha, [&](size_t at) { top[at] = static_cast<int>(i); });
        if (room[i].name != "Foreground") each(room[i], 128, [&](size_t at) { any[at] = 1; });
        c.scenery += !room[i].candidate && room[i].name != "Foreground";
    }
    for (size_t i = 0; i < room.size(); ++i) {
        if (!room[i].candidate) continue;
        size_t own = 0, free = 0;
        each(room[i], kClickAlpha, [&](size_t at) { ++own, free += top[at] == static_cast<int>(i); });
        c.covered.emplace_back(room[i].name, own ? 1.0 - static_cast<double>(free) / static_cast<double>(own) : 1.0);
    }
    int tiles = 0, held = 0;
    for (int ty = kClutterTop; ty + kTile <= kFieldH; ty += kTile)
        for (int tx = 0; tx + kTile <= kFieldW; tx += kTile, ++tiles) {
            bool hit = false;
            for (int y = ty; y < ty + kTile && !hit; ++y)
                for (int x = tx; x < tx + kTile && !hit; ++x) hit = any[static_cast<size_t>(y) * kFieldW + x];
            held += hit;
        }
    c.tiles = static_cast<double>(held) / tiles;
    return c;
}

// Why a candidate is too small to make out at the game's size (empty: it is not): too few
// clickable pixels, or too thin a sliver of them.
std::string TooSmall(const Picture& p) {
    size_t count = 0;
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) >= kClickAlpha) {
                ++count;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (count < kMinSeenPixels || std::min(x1 - x0, y1 - y0) + 1 < kMinSeenSide)
        return std::to_string(count) + " pixels, " + std::to_string(std::max(0, x1 - x0 + 1)) + " x " +
               std::to_string(std::max(0, y1 - y0 + 1));
    return {};
}

// The faults that make a find unfair, as messages (none: the room is fair).
std::vector<std::string> FairnessFaults(const std::vector<RoomObject>& room) {
    std::vector<std::string> faults = NameClashes(room);
    for (const RoomObject& o : room) {
        if (!o.candidate) continue;
        if (FilledShare(o.picture) < 0.8)
            faults.push_back(o.name + " takes a click on only " + std::to_string(FilledShare(o.picture)) + " of its outline");
        if (const std::string small = TooSmall(o.picture); !small.empty()) faults.push_back(o.name + " is too small to see: " + small);
    }
    for (auto& [name, share] : Measure(room).covered)
        if (share > 0.5) faults.push_back(name + " is more than half hidden: " + std::to_string(share) + " of it is covered");
    return faults;
}

// The faults of a room too bare to hide things in.
std::vector<std::string> ClutterFaults(const std::vector<RoomObject>& room) {
    std::vector<std::string> faults;
    const Clutter c = Measure(room);
    if (c.scenery < 60) faults.push_back("only " + std::to_string(c.scenery) + " scenery objects");
    if (c.tiles < 0.6) faults.push_back("only " + std::to_string(c.tiles) + " of the lower tiles hold objects");
    size_t partly = 0;
    for (auto& [name, share] : c.covered) partly += share >= 0.2 && share <= 0.5;
    if (partly * 3 < c.covered.size())
        faults.push_back(std::to_string(partly) + " of " + std::to_string(c.covered.size()) + " candidates are partly covered");
    return faults;
}

// A room that looks pasted: a drawing more than twice, or two copies of one drawing alike
// (same size and outline: neither turned, scaled nor mirrored).
std::vector<std::string> RepeatFaults(const std::vector<RoomObject>& room) {
    std::map<std::string, std::vector<const RoomObject*>> copies;
    for (const RoomObject& o : room)
        if (o.name != "Foreground") copies[o.drawing].push_back(&o);
    std::vector<std::string> faults;
    for (auto& [drawing, all] : copies) {
        if (all.size() > 2) faults.push_back(drawing + " is drawn " + std::to_string(all.size()) + " times");
        for (size_t i = 1; i < all.size(); ++i) {
            const Picture &a = all[0]->picture, &b = all[i]->picture;
            if (a.w == b.w && a.h == b.h && a.alpha == b.alpha) faults.push_back(drawing + " is pasted twice alike");
        }
    }
    return faults;
}

std::vector<std::string> RoomFaults(const std::vector<RoomObject>& room) {
    std::vector<std::string> faults = FairnessFaults(room), more = ClutterFaults(room), repeats = RepeatFaults(room);
    faults.insert(faults.end(), more.begin(), more.end());
    faults.insert(faults.end(), repeats.begin(), repeats.end());
    return faults;
}

// A picture of w x h: a filled block, or only its outline (`ring` pixels wide).
Picture Block(int w, int h, int ring = 0) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255)};
    if (ring)
        for (int y = ring; y < h - ring; ++y)
            for (int x = ring; x < w - ring; ++x) p.alpha[static_cast<size_t>(y) * w + x] = 0;
    return p;
}

// A fair small room: 60 scenery blocks over the lower playfield, thirty crates drawn twice
// each (the second copy smaller), three candidates, one of them partly behind a block.
std::vector<RoomObject> FairRoom() {
    std::vector<RoomObject> room;
    for (int i = 0; i < 60; ++i)
        room.push_back({"Crate", false, (i % 20) * 40, kClutterTop + (i / 20) * 96, Block(36, 60 - i % 2 * 6),
                        "crate_" + std::to_string(i / 2)});
    room.push_back({"Apple", true, 100, 40, Block(40, 40), "apple_0"});
    room.push_back({"Loaf of Bread", true, 300, 40, Block(40, 40), "bread_0"});
    room.push_back({"Bow Tie", true, 500, 40, Block(40, 40), "tie_0"});
    room.push_back({"Jar", false, 500, 40, Block(12, 40), "jar_0"});  // covers 30 % of the tie
    return room;
}

TEST(RoomFaults, AFairRoomPassesAndEachFaultIsFound) {
    EXPECT_EQ(RoomFaults(FairRoom()), std::vector<std::string>());
    struct Case {
        const char* what;
        void (*spoil)(std::vector<RoomObject>&);
        const char* fault;
    };
    const Case cases[] = {
        {"two candidates answer to one name", [](auto& r) { r[61].name = "Apples"; }, "candidates Apple and Apples"},
        {"scenery carries a candidate's name", [](auto& r) { r[0].name = "Green Apples"; }, "scenery Green Apples and candidate Apple"},
        {"a candidate is only an outline", [](auto& r) { r[60].picture = Block(40, 40, 3); }, "Apple takes a click on only"},
        {"a candidate too small to see", [](auto& r) { r[60].picture = Block(13, 13); }, "Apple is too small to see: 169 pixels, 13 x 13"},
        {"a candidate too thin to see", [](auto& r) { r[61].picture = Block(60, 10); }, "Loaf of Bread is too small to see: 600 pixels, 60 x 10"},
        {"a candidate mostly hidden", [](auto& r) { r.push_back({"Sack", false, 100, 40, Block(24, 40), "sack_0"}); },
         "Apple is more than half hidden: 0.6"},
        {"too little scenery", [](auto& r) { r.erase(r.begin(), r.begin() + 2); }, "only 59 scenery objects"},
        {"an empty floor", [](auto& r) { for (int i = 0; i < 60; ++i) r[i].top = kClutterTop + 64 * (i % 2); }, "of the lower tiles hold objects"},
        {"nothing partly covered", [](auto& r) { r.back().left = 700; }, "0 of 3 candidates are partly covered"},
        {"a drawing three times", [](auto& r) { r[3].drawing = "crate_0"; }, "crate_0 is drawn 3 times"},
        {"two copies alike", [](auto& r) { r[1].picture = r[0].picture; }, "crate_0 is pasted twice alike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto room = FairRoom();
        c.spoil(room);
        const auto faults = RoomFaults(room);
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string() : faults[0]);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

TEST_F(ContentTest, EveryRoomIsFairAndCluttered) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    std::set<std::string> levels;
    for (const FlowScreen& screen : ReadFlow())
        if (screen.info.find("Level.xml") != std::string::npos) levels.insert(screen.info);
    EXPECT_EQ(levels.size(), 12u);  // six rooms and their revisits
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        for (const std::string& fault : RoomFaults(LoadRoom(level))) ADD_FAILURE() << fault;
    }
}
}  // namespace
