/*
 * Checks that the PNG and JPEG loaders turn files into a square block of 32-bit pixels whose side
 * is a power of two, with the picture at the top left and zeros around it. Test pictures are
 * encoded in memory, written to a sandbox and loaded back through LoadPng or LoadJpeg. These copy
 * the result into a Decoded and free the loader's block at once, so a failing assertion cannot
 * leak it. The failure tests read the log as well as the return value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/platform/file.h"
#include "core/render/imageloader.h"
#include "support/image_files.h"
#include "support/test_support.h"

namespace {

using kxtest::PngSpec;

// Channels in the order they have in memory. They are ints so that EXPECT_NEAR can subtract them
// and the stream prints numbers instead of characters.
struct Bgra {
    int b, g, r, a;
    bool operator==(const Bgra&) const = default;
};
// Lets GoogleTest show a pixel legibly when a check fails.
std::ostream& operator<<(std::ostream& os, const Bgra& p) {
    return os << "bgra(" << p.b << "," << p.g << "," << p.r << "," << p.a << ")";
}

struct Decoded {
    bool ok = false;
    unsigned w = 0, h = 0, side = 0;
    bool alpha = false;
    std::vector<uint8_t> block;
    // Rows are side pixels apart, not w. In a 300 x 200 picture with side 512, pixel (299, 199)
    // starts at byte (199 * 512 + 299) * 4 = 408748. Coordinates must lie below side.
    Bgra At(unsigned x, unsigned y) const {
        const uint8_t* p = &block[(static_cast<size_t>(y) * side + x) * 4];
        return Bgra{p[0], p[1], p[2], p[3]};
    }
    // Looks at the padding to the right of and below the picture. For a picture that fills its
    // square there is nothing to look at and the result is true.
    bool AllZeroOutside() const {
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x)
                if ((x >= w || y >= h) && At(x, y) != Bgra{0, 0, 0, 0}) return false;
        return true;
    }
};

Decoded LoadPng(const std::string& name) {
    Decoded d;
    uint8_t* pixels = nullptr;
    d.ok = EzPngLoadImage(name.c_str(), &pixels, &d.w, &d.h, &d.side, &d.alpha);
    if (pixels) d.block.assign(pixels, pixels + ImageBlockBytes(d.side));
    // Also reached after a failed load, when pixels may be null.
    EzPngFreeImage(pixels);
    return d;
}

Decoded LoadJpeg(const std::string& name) {
    Decoded d;
    uint8_t* pixels = nullptr;
    // This loader reports no alpha flag, so Decoded::alpha keeps its default of false.
    d.ok = EzJpegLoadImage(name.c_str(), &pixels, &d.w, &d.h, &d.side);
    if (pixels) d.block.assign(pixels, pixels + ImageBlockBytes(d.side));
    EzJpegFreeImage(pixels);
    return d;
}

struct ImageLoaderTest : ::testing::Test {
    kxtest::FileSandbox box;
    kxtest::DbgCapture dbg;
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        box.Write("assets/" + name, bytes);
        // The new file must be scanned in before a loader can find it by its name without
        // "assets/".
        TFile::ScanForResources();
    }
};

// One row of raw samples.
PngSpec Row(int colorType, int depth, unsigned width, std::vector<uint8_t> rows) {
    PngSpec s;
    s.width = width;
    s.height = 1;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.rows = std::move(rows);
    return s;
}

PngSpec Palette(bool withTrns) {
    PngSpec s = Row(3, 8, 2, {0, 1});
    // Two entries of three bytes, red first. Entry 0 is therefore (10, 20, 30), which comes back
    // as 30, 20, 10 in the block.
    s.palette = {10, 20, 30, 200, 100, 50};
    if (withTrns) s.trnsAlpha = {128};  // entry 1 stays opaque
    return s;
}

PngSpec RgbKeyed() {
    // The second pixel equals the key and must become transparent; the first does not and stays
    // opaque.
    PngSpec s = Row(2, 8, 2, {1, 2, 3, 9, 9, 9});
    s.trnsKey = {9, 9, 9};
    return s;
}

PngSpec WithGamma(double gamma) {
    PngSpec s = kxtest::RgbaPng(1, 1, 128, 128, 128, 100);
    s.gamma = gamma;
    return s;
}

// PNG interlacing works in tiles of 8 x 8, so at 9 x 9 the marked pixel (8, 8) lies beyond the
// first tile and shows whether the passes are put together properly.
PngSpec Interlaced() {
    PngSpec s = kxtest::RgbaPng(9, 9, 0, 0, 0, 255);
    kxtest::SetRgba(s, 8, 8, 1, 2, 3, 4);
    s.interlaced = true;
    return s;
}

}  // namespace

TEST_F(ImageLoaderTest, PngFixtures) {
    PngSpec big = kxtest::RgbaPng(300, 200, 40, 50, 60, 70);
    // The last pixel differs from the rest, so a wrong row stride or a lost last row shows up.
    kxtest::SetRgba(big, 299, 199, 1, 2, 3, 4);
    struct Case {
        const char* what;
        PngSpec spec;
        unsigned w, h, side;
        bool alpha;
        std::vector<std::pair<std::pair<unsigned, unsigned>, Bgra>> pixels;
    };
    // In the 2-bit case 0b11010000 holds the samples 3, 1 and 0, which scale to 255, 85 and 0; the
    // last two bits are padding. The 16-bit case keeps the high byte of each sample, so 0x1234
    // becomes 0x12. With a gamma of 1.0, 128 becomes 255 * (128 / 255)^(1 / 2.2), about 186, while
    // alpha stays at 100.
    const Case cases[] = {
        {"300x200 in a zeroed 512 square", big, 300, 200, 512, true,
         {{{0, 0}, {60, 50, 40, 70}}, {{299, 199}, {3, 2, 1, 4}}}},
        {"1x1", kxtest::RgbaPng(1, 1, 1, 2, 3, 4), 1, 1, 1, true, {{{0, 0}, {3, 2, 1, 4}}}},
        {"256 square", kxtest::RgbaPng(256, 256, 0, 0, 0, 0), 256, 256, 256, true, {}},
        {"257x10", kxtest::RgbaPng(257, 10, 9, 9, 9, 9), 257, 10, 512, true, {{{256, 9}, {9, 9, 9, 9}}}},
        {"palette without tRNS", Palette(false), 2, 1, 2, false, {{{0, 0}, {30, 20, 10, 255}}, {{1, 0}, {50, 100, 200, 255}}}},
        {"palette with tRNS", Palette(true), 2, 1, 2, true, {{{0, 0}, {30, 20, 10, 128}}, {{1, 0}, {50, 100, 200, 255}}}},
        {"grey 8-bit", Row(0, 8, 2, {77, 200}), 2, 1, 2, false, {{{0, 0}, {77, 77, 77, 255}}, {{1, 0}, {200, 200, 200, 255}}}},
        {"grey 2-bit", Row(0, 2, 3, {0b11010000}), 3, 1, 4, false,
         {{{0, 0}, {255, 255, 255, 255}}, {{1, 0}, {85, 85, 85, 255}}, {{2, 0}, {0, 0, 0, 255}}}},
        {"16-bit RGBA", Row(6, 16, 1, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x80, 0x01}), 1, 1, 1, true, {{{0, 0}, {0xFF, 0xAB, 0x12, 0x80}}}},
        {"RGB with a colour key", RgbKeyed(), 2, 1, 2, true, {{{0, 0}, {3, 2, 1, 255}}, {{1, 0}, {9, 9, 9, 0}}}},
        {"gAMA of 1/2.2: unchanged", WithGamma(1 / 2.2), 1, 1, 1, true, {{{0, 0}, {128, 128, 128, 100}}}},
        {"gAMA of 1.0: brightened for a 2.2 display", WithGamma(1.0), 1, 1, 1, true, {{{0, 0}, {186, 186, 186, 100}}}},
        {"interlaced", Interlaced(), 9, 9, 16, true, {{{8, 8}, {3, 2, 1, 4}}, {{0, 0}, {0, 0, 0, 255}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "pic" + std::to_string(n++) + ".png";
        Put(name, kxtest::EncodePng(c.spec));
        Decoded d = LoadPng(name);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, c.w);
        EXPECT_EQ(d.h, c.h);
        EXPECT_EQ(d.side, c.side);
        EXPECT_EQ(d.block.size(), size_t(c.side) * c.side * 4);
        EXPECT_EQ(d.alpha, c.alpha);
        EXPECT_TRUE(d.AllZeroOutside());
        for (const auto& [xy, want] : c.pixels) {
            Bgra got = d.At(xy.first, xy.second);
            // Colours may be off by one from rounding in the gamma and depth conversions; alpha
            // must match exactly.
            EXPECT_NEAR(got.b, want.b, 1) << xy.first << "," << xy.second << " " << got;
            EXPECT_NEAR(got.g, want.g, 1) << got;
            EXPECT_NEAR(got.r, want.r, 1) << got;
            EXPECT_EQ(got.a, want.a) << got;
        }
    }
}

TEST_F(ImageLoaderTest, PngFailuresAreLoggedAndFreeEverything) {
    std::vector<uint8_t> good = kxtest::EncodePng(kxtest::RgbaPng(40, 40, 1, 2, 3, 4));
    // JPEG data under a ".png" name: the content decides, not the extension.
    Put("jpeg.png", kxtest::SolidJpeg(8, 8, 1, 2, 3));
    Put("cut.png", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    PngSpec wide = kxtest::RgbaPng(kMaxImageSide + 1, 1, 0, 0, 0, 0);
    Put("wide.png", kxtest::EncodePng(wide));
    std::vector<uint8_t> corrupt = good;
    // The closing IEND chunk takes 12 bytes and the checksum before it 4, so 20 from the end falls
    // within the data that the checksum covers.
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data: a CRC error
    Put("corrupt.png", corrupt);

    EXPECT_FALSE(LoadPng("jpeg.png").ok);
    EXPECT_TRUE(dbg.Contains("jpeg.png is not a PNG file"));
    EXPECT_FALSE(LoadPng("cut.png").ok);
    EXPECT_TRUE(dbg.Contains("cut.png: Read Error"));
    EXPECT_FALSE(LoadPng("wide.png").ok);
    EXPECT_TRUE(dbg.Contains("larger than 4096 pixels a side"));
    EXPECT_FALSE(LoadPng("corrupt.png").ok);
    EXPECT_FALSE(LoadPng("missing.png").ok);
    // Starts as a non-null junk value, to prove that the loader sets the pointer to null even when
    // it fails on a null name.
    uint8_t* pixels = reinterpret_cast<uint8_t*>(1);
    unsigned w, h, side;
    EXPECT_FALSE(EzPngLoadImage(nullptr, &pixels, &w, &h, &side, nullptr));
    EXPECT_EQ(pixels, nullptr);
}

TEST_F(ImageLoaderTest, JpegDecodesIntoAZeroedSquare) {
    Put("photo.jpg", kxtest::SolidJpeg(300, 200, 200, 100, 50));
    Decoded d = LoadJpeg("photo.jpg");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.w, 300u);
    EXPECT_EQ(d.h, 200u);
    EXPECT_EQ(d.side, 512u);
    EXPECT_TRUE(d.AllZeroOutside());  // the padding is zeroed like the PNG's
    // The first, a middle and the last pixel. JPEG is lossy, so even a solid colour may come back
    // a few steps off.
    for (auto [x, y] : {std::pair{0u, 0u}, {150u, 100u}, {299u, 199u}}) {
        Bgra p = d.At(x, y);
        EXPECT_NEAR(p.r, 200, 3);
        EXPECT_NEAR(p.g, 100, 3);
        EXPECT_NEAR(p.b, 50, 3);
        EXPECT_EQ(p.a, 255);
    }

    // A file with one component must be spread over blue, green and red equally and be given full
    // alpha.
    Put("grey.jpg", kxtest::EncodeJpeg(2, 1, 1, {30, 220}));
    Decoded g = LoadJpeg("grey.jpg");
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.side, 2u);
    Bgra p = g.At(1, 0);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_NEAR(p.r, 220, 3);
    EXPECT_EQ(p.a, 255);
}

// libjpeg's standard error handler exits the program, so merely getting past these calls is part
// of the test.
TEST_F(ImageLoaderTest, JpegDamageFailsWithALogLineInsteadOfEndingTheProcess) {
    // Busy content, so that most of the file is image data after the headers.
    std::vector<uint8_t> samples(64 * 64 * 3);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37 % 251);
    std::vector<uint8_t> photo = kxtest::EncodeJpeg(64, 64, 3, samples);
    Put("cut.jpg", std::vector<uint8_t>(photo.begin(), photo.begin() + static_cast<long>(photo.size() * 2 / 3)));
    Put("empty.jpg", {});
    Put("noise.jpg", std::vector<uint8_t>(300, 0x5A));
    std::vector<uint8_t> wide = kxtest::EncodeJpeg(kMaxImageSide + 8, 1, 1, std::vector<uint8_t>(kMaxImageSide + 8, 7));
    Put("wide.jpg", wide);

    // Missing data at the end is a warning and not an error: the load succeeds at full size, and
    // the log tells of the damage.
    Decoded cut = LoadJpeg("cut.jpg");  // completed from what is there
    EXPECT_TRUE(cut.ok) << dbg.Joined();
    EXPECT_EQ(cut.w, 64u);
    EXPECT_EQ(cut.side, 64u);
    EXPECT_TRUE(dbg.Contains("cut.jpg: Premature end of JPEG file"));

    EXPECT_FALSE(LoadJpeg("empty.jpg").ok);
    // Either wording is accepted, as the text comes from the JPEG library in use.
    EXPECT_TRUE(dbg.Contains("empty.jpg: Input file is empty") || dbg.Contains("empty.jpg: Empty input file"))
        << dbg.Joined();
    EXPECT_FALSE(LoadJpeg("noise.jpg").ok);
    EXPECT_TRUE(dbg.Contains("noise.jpg: Not a JPEG file"));
    EXPECT_FALSE(LoadJpeg("wide.jpg").ok);
    EXPECT_TRUE(dbg.Contains("wide.jpg is 4104x1, larger than 4096 pixels a side"));
    EXPECT_FALSE(LoadJpeg("missing.jpg").ok);
}

// Zero gives 1 and a power of two gives itself. 4097 shows that the function does not stop at the
// loaders' limit of 4096.
TEST(ImageLoader, NextPowerOfTwo) {
    const unsigned cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {256, 256}, {257, 512}, {4097, 8192}};
    for (auto [n, p] : cases) EXPECT_EQ(KxNextPowerOfTwo(n), p) << n;
}
