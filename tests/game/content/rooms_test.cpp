// The rooms as a player meets them: every candidate answers to one name that nothing else in
// its room carries, every candidate is solid where it is drawn (no outline that only takes a
// click on its lines), big enough to make out at the game's size, shows at least 60 % of
// itself and 200 clickable pixels past what is drawn after it (the foreground too), and has nothing lying
// under it that would read as part of it; the rooms are cluttered enough to hide things in,
// and no drawing is pasted over and over (at most twice in a room, the two copies not alike).
// Across the twelve visits: each offers at least 20 candidates, a drawing is listed in one
// room only, and nothing listed on a first visit stands in its revisit. Each check runs on
// the shipped rooms and on small rooms made here that break it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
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
constexpr int kMinSeenSide = 14;               // a candidate a player can make out is this far across
constexpr size_t kMinFreePixels = 200;         // and shows this many clickable pixels nothing drawn after it covers,
constexpr double kMaxHidden = 0.4;             // with at most this share of them covered (more hides what tells it)
constexpr size_t kCoverable = 300;             // a candidate this big can have a fifth of it hidden and still show
                                               // 200 pixels; smaller ones (drawn at the smallest size a player can
                                               // click) are hard enough to spot uncovered
constexpr double kMaxUnder = 0.3;              // share of a thing a candidate may lie over
constexpr size_t kMinCandidates = 20;          // a visit's candidates, for its ten names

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
struct Seen {
    std::string name;
    double covered = 0;  // share of its clickable pixels that later objects cover
    size_t free = 0;     // its clickable pixels that nothing covers
    size_t own = 0;      // its clickable pixels in the playfield
};

struct Clutter {
    std::vector<Seen> covered;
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
        c.covered.push_back({room[i].name, own ? 1.0 - static_cast<double>(free) / static_cast<double>(own) : 1.0, free, own});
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

// Why a candidate is too small to make out at the game's size (empty: it is not): too thin a
// sliver of clickable pixels (too few of them is a fault of what it shows uncovered).
std::string TooSmall(const Picture& p) {
    size_t count = 0;
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) >= kClickAlpha) {
                ++count;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (std::min(x1 - x0, y1 - y0) + 1 < kMinSeenSide)
        return std::to_string(count) + " pixels, " + std::to_string(std::max(0, x1 - x0 + 1)) + " x " +
               std::to_string(std::max(0, y1 - y0 + 1));
    return {};
}

// Scenery that a candidate drawn after it lies over for much of it (a record under a hat reads
// as the hat's brim, and stays on the floor once the hat is found).
std::vector<std::string> UnderFaults(const std::vector<RoomObject>& room) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < room.size(); ++i) {
        const RoomObject& s = room[i];
        if (s.candidate || s.name == "Foreground") continue;
        for (size_t j = i + 1; j < room.size(); ++j) {
            const RoomObject& c = room[j];
            if (!c.candidate) continue;
            size_t own = 0, under = 0;
            for (int y = 0; y < s.picture.h; ++y)
                for (int x = 0; x < s.picture.w; ++x) {
                    if (s.picture.At(x, y) < kClickAlpha) continue;
                    ++own;
                    const int cx = s.left + x - c.left, cy = s.top + y - c.top;
                    under += cx >= 0 && cy >= 0 && cx < c.picture.w && cy < c.picture.h && c.picture.At(cx, cy) >= kClickAlpha;
                }
            if (own && static_cast<double>(under) > kMaxUnder * static_cast<double>(own))
                faults.push_back(s.name + " lies under " + c.name + ": " + std::to_string(under) + " of its " + std::to_string(own) + " pixels");
        }
    }
    return faults;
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
    for (const Seen& seen : Measure(room).covered) {
        if (seen.covered > kMaxHidden)
            faults.push_back(seen.name + " shows under 60 % of itself: " + std::to_string(seen.covered) + " of it is covered");
        if (seen.free < kMinFreePixels)
            faults.push_back(seen.name + " shows only " + std::to_string(seen.free) + " uncovered clickable pixels");
    }
    const std::vector<std::string> under = UnderFaults(room);
    faults.insert(faults.end(), under.begin(), under.end());
    return faults;
}

// The faults of a room too bare to hide things in.
std::vector<std::string> ClutterFaults(const std::vector<RoomObject>& room) {
    std::vector<std::string> faults;
    const Clutter c = Measure(room);
    if (c.scenery < 60) faults.push_back("only " + std::to_string(c.scenery) + " scenery objects");
    if (c.tiles < 0.6) faults.push_back("only " + std::to_string(c.tiles) + " of the lower tiles hold objects");
    size_t partly = 0, coverable = 0;
    for (const Seen& seen : c.covered) {
        if (seen.own < kCoverable) continue;
        ++coverable;
        partly += seen.covered >= 0.2 && seen.covered <= kMaxHidden;
    }
    if (partly * 3 < coverable)
        faults.push_back(std::to_string(partly) + " of " + std::to_string(coverable) + " candidates are partly covered");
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

// A way to spoil a fair fixture, and the one fault it must bring.
template <typename Fixture>
struct Spoiled {
    const char* what;
    void (*spoil)(Fixture&);
    const char* fault;
};

// Each case spoils a fresh fair fixture and finds exactly its own fault.
template <typename Fixture, typename Faults>
void ExpectEachFault(Fixture (*fair)(), Faults faultsOf, std::initializer_list<Spoiled<Fixture>> cases) {
    EXPECT_EQ(faultsOf(fair()), std::vector<std::string>());
    for (const Spoiled<Fixture>& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture = fair();
        c.spoil(fixture);
        const std::vector<std::string> faults = faultsOf(fixture);
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string() : faults[0]);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

TEST(RoomFaults, AFairRoomPassesAndEachFaultIsFound) {
    ExpectEachFault(FairRoom, RoomFaults, {
        {"two candidates answer to one name", [](auto& r) { r[61].name = "Apples"; }, "candidates Apple and Apples"},
        {"scenery carries a candidate's name", [](auto& r) { r[0].name = "Green Apples"; }, "scenery Green Apples and candidate Apple"},
        {"a candidate is only an outline", [](auto& r) { r[60].picture = Block(40, 40, 3); }, "Apple takes a click on only"},
        {"a candidate too small to see", [](auto& r) { r[60].picture = Block(14, 14); }, "Apple shows only 196 uncovered clickable pixels"},
        {"a candidate too thin to see", [](auto& r) { r[61].picture = Block(60, 10); }, "Loaf of Bread is too small to see: 600 pixels, 60 x 10"},
        {"a candidate mostly hidden", [](auto& r) { r.push_back({"Sack", false, 100, 40, Block(24, 40), "sack_0"}); },
         "Apple shows under 60 % of itself: 0.6"},
        {"a candidate showing just over half", [](auto& r) { r.push_back({"Sack", false, 100, 40, Block(18, 40), "sack_0"}); },
         "Apple shows under 60 % of itself: 0.45"},
        {"too little scenery", [](auto& r) { r.erase(r.begin(), r.begin() + 2); }, "only 59 scenery objects"},
        {"an empty floor", [](auto& r) { for (int i = 0; i < 60; ++i) r[i].top = kClutterTop + 64 * (i % 2); }, "of the lower tiles hold objects"},
        {"nothing partly covered", [](auto& r) { r.back().left = 700; }, "0 of 3 candidates are partly covered"},
        {"a drawing three times", [](auto& r) { r[3].drawing = "crate_0"; }, "crate_0 is drawn 3 times"},
        {"two copies alike", [](auto& r) { r[1].picture = r[0].picture; }, "crate_0 is pasted twice alike"},
        {"a candidate shows a sliver", [](auto& r) {
             r[60].picture = Block(20, 14);
             r.push_back({"Jar", false, 100, 40, Block(7, 14), "jar_0"});
         }, "Apple shows only 182 uncovered clickable pixels"},
        {"scenery lies under a candidate", [](auto& r) { r.insert(r.begin() + 60, {"Record", false, 95, 35, Block(50, 50), "record_0"}); },
         "Record lies under Apple: 1600 of its 2500 pixels"},
    });
}

// One visit of a room: its folder's name, whether the game comes back to it, its objects.
struct Visit {
    std::string room;
    bool revisit = false;
    std::vector<RoomObject> objects;
};

// The drawing an object shows, less the variant its file name ends in ("apple" of "apple_0.png").
std::string DrawingOf(const RoomObject& o) { return o.drawing.substr(0, o.drawing.rfind('_')); }

// The faults of the visits taken together: a visit with too few candidates for its ten names
// to differ from game to game, a drawing listed in two rooms, and a thing listed on a first
// visit that stands anywhere in its revisit (the player took it away).
std::vector<std::string> VisitFaults(const std::vector<Visit>& visits) {
    std::vector<std::string> faults;
    std::map<std::string, std::set<std::string>> listing;  // drawing: the rooms that list it
    std::map<std::string, std::set<std::string>> first;    // room: what its first visit lists
    for (const Visit& v : visits) {
        size_t n = 0;
        for (const RoomObject& o : v.objects) {
            if (!o.candidate) continue;
            ++n;
            listing[DrawingOf(o)].insert(v.room);
            if (!v.revisit) first[v.room].insert(DrawingOf(o));
        }
        if (n < kMinCandidates) faults.push_back(v.room + (v.revisit ? " revisited" : "") + " offers only " + std::to_string(n) + " candidates");
    }
    for (auto& [drawing, rooms] : listing)
        if (rooms.size() > 1) faults.push_back(drawing + " is listed in " + *rooms.begin() + " and " + *rooms.rbegin());
    for (const Visit& v : visits) {
        if (!v.revisit) continue;
        std::set<std::string> told;
        for (const RoomObject& o : v.objects)
            if (o.name != "Foreground" && first[v.room].count(DrawingOf(o)) && told.insert(DrawingOf(o)).second)
                faults.push_back("the revisit of " + v.room + " shows " + o.name + ", listed on its first visit");
    }
    return faults;
}

// Two rooms, each visited twice, each visit with 20 candidates of its own.
std::vector<Visit> FairVisits() {
    std::vector<Visit> visits;
    for (const char* room : {"Study", "Attic"})
        for (bool revisit : {false, true}) {
            Visit v{room, revisit, {}};
            for (int i = 0; i < 20; ++i) {
                const std::string drawing = std::string(room) + (revisit ? "B" : "A") + std::to_string(i);
                v.objects.push_back({drawing, true, 0, 0, Block(1, 1), drawing + "_0.png"});
            }
            v.objects.push_back({"Crate", false, 0, 0, Block(1, 1), "crate_0.png"});
            visits.push_back(std::move(v));
        }
    return visits;
}

TEST(VisitFaults, FairVisitsPassAndEachFaultIsFound) {
    ExpectEachFault(FairVisits, VisitFaults, {
        {"a visit with too few candidates", [](auto& v) { v[1].objects.erase(v[1].objects.begin()); }, "Study revisited offers only 19 candidates"},
        {"a drawing listed in two rooms", [](auto& v) { v[3].objects[0].drawing = "StudyA3_0.png"; }, "StudyA3 is listed in Attic and Study"},
        {"a first visit's find stands in its revisit",
         [](auto& v) { v[1].objects.push_back({"Globe", false, 0, 0, Block(1, 1), "StudyA5_1.png"}); },
         "the revisit of Study shows Globe, listed on its first visit"},
        {"a first visit's find listed again", [](auto& v) { v[1].objects[2].drawing = "StudyA5_0.png"; },
         "the revisit of Study shows StudyB2, listed on its first visit"},
    });
}

TEST_F(ContentTest, EveryRoomIsFairAndCluttered) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    std::set<std::string> levels;
    for (const FlowScreen& screen : ReadFlow())
        if (screen.info.find("Level.xml") != std::string::npos) levels.insert(screen.info);
    EXPECT_EQ(levels.size(), 12u);  // six rooms and their revisits
    std::vector<Visit> visits;
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        const std::string folder = level.substr(0, level.rfind('/'));
        visits.push_back({folder.substr(folder.rfind('/') + 1), level.find("/Revisits/") != std::string::npos, LoadRoom(level)});
        for (const std::string& fault : RoomFaults(visits.back().objects)) ADD_FAILURE() << fault;
    }
    for (const std::string& fault : VisitFaults(visits)) ADD_FAILURE() << fault;
}
}  // namespace
