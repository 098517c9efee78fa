// The painted rooms read with depth: a room whose paint is mostly pale (washed out, milky) or
// mostly dark (murky) hides its objects in haze or in shadow. Each room's painted background
// is measured over the playfield, where it is opaque (a window's sky is a layer of its own).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content_support.h"
#include "core/render/imageloader.h"

namespace {
using namespace kxcontent;

constexpr unsigned kFieldH = 500;               // the playfield above the head-up display
constexpr int kPalest = 110, kDarkest = 40;     // the band a room's middle tone keeps to

// What is wrong with a room's tones (luma of its opaque playfield pixels), as messages.
std::vector<std::string> ToneFaults(std::vector<uint8_t> luma) {
    if (luma.empty()) return {"no opaque paint"};
    auto middle = luma.begin() + static_cast<std::ptrdiff_t>(luma.size() / 2);
    std::nth_element(luma.begin(), middle, luma.end());
    const int median = *middle;
    if (median > kPalest) return {"washed out: its middle tone is " + std::to_string(median)};
    if (median < kDarkest) return {"murky: its middle tone is " + std::to_string(median)};
    return {};
}

// A room's tones from its picture (the loader's pixels are blue, green, red, alpha).
bool RoomLuma(const std::string& texture, std::vector<uint8_t>* luma) {
    uint8_t* pixels = nullptr;
    unsigned w = 0, h = 0, side = 0;
    const std::string png = texture + ".png", jpg = texture + ".jpg";
    const bool isPng = TFile::Exists(png.c_str());
    if (isPng ? !EzPngLoadImage(png.c_str(), &pixels, &w, &h, &side, nullptr)
              : !EzJpegLoadImage(jpg.c_str(), &pixels, &w, &h, &side))
        return false;
    for (unsigned y = 0; y < std::min(h, kFieldH); ++y)
        for (unsigned x = 0; x < w; ++x) {
            const uint8_t* p = pixels + (static_cast<size_t>(y) * side + x) * 4;
            if (p[3] >= 250) luma->push_back(static_cast<uint8_t>((11 * p[0] + 59 * p[1] + 30 * p[2]) / 100));
        }
    isPng ? EzPngFreeImage(pixels) : EzJpegFreeImage(pixels);
    return true;
}

std::vector<uint8_t> Ramp(int from, int to) {
    std::vector<uint8_t> out;
    for (int v = from; v <= to; ++v) out.insert(out.end(), 10, static_cast<uint8_t>(v));
    return out;
}

TEST(RoomTone, AFairRoomPassesAndPaleOrDarkRoomsAreFound) {
    EXPECT_EQ(ToneFaults(Ramp(20, 160)), std::vector<std::string>());
    struct Case {
        std::vector<uint8_t> luma;
        const char* fault;
    };
    const Case cases[] = {
        {Ramp(70, 250), "washed out: its middle tone is 160"},  // pale tiles under a milky light
        {Ramp(5, 70), "murky: its middle tone is 38"},
        {{}, "no opaque paint"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToneFaults(c.luma), std::vector<std::string>{c.fault});
}

TEST_F(ContentTest, EveryRoomReadsWithDepth) {
    if (!BinariesPresent())
        GTEST_SKIP() << "generated pictures and sounds are absent: run bash tools/content/make-content.sh";
    std::set<std::string> rooms;
    for (const FlowScreen& screen : ReadFlow()) {
        if (screen.info.find("Level.xml") == std::string::npos) continue;
        TXmlNode doc;
        doc.ParseFile(screen.info.c_str());
        std::string room;  // the last layer: the painted room over its sky
        for (auto& [name, image] : Children(doc.GetChild("Level")->GetChild("Backgroundlayer"))) room = Text(image, "Texture");
        rooms.insert(room);
    }
    EXPECT_EQ(rooms.size(), 12u);  // each room painted for its first visit and for its revisit
    for (const std::string& room : rooms) {
        std::vector<uint8_t> luma;
        ASSERT_TRUE(RoomLuma(room, &luma)) << room;
        for (const std::string& fault : ToneFaults(luma)) ADD_FAILURE() << room << ": " << fault;
    }
}
}  // namespace
