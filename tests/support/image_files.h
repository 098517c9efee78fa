#pragma once
// Picture fixtures for the tests, written through libpng and libjpeg so that every byte
// (and every chunk) is known.

#include <cstdint>
#include <vector>

namespace kxtest {

struct PngSpec {
    unsigned width = 1, height = 1;
    int colorType = 6;  // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // Rows as libpng takes them: packed samples, big-endian for 16 bits, no filter bytes.
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;     // red, green, blue per entry
    std::vector<uint8_t> trnsAlpha;   // palette transparency
    std::vector<uint16_t> trnsKey;    // grey (one value) or RGB (three) transparent colour
    double gamma = 0;                 // a gAMA chunk when not 0
};

// An 8-bit RGBA picture of one colour (red, green, blue, alpha).
PngSpec RgbaPng(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Sets pixel (x, y) of an 8-bit RGBA spec.
void SetRgba(PngSpec& spec, unsigned x, unsigned y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
std::vector<uint8_t> EncodePng(const PngSpec& spec);

// components 3 (RGB bytes) or 1 (grey bytes), rows top first.
std::vector<uint8_t> EncodeJpeg(unsigned width, unsigned height, int components, const std::vector<uint8_t>& samples,
                                int quality = 95);
// A JPEG of one RGB colour.
std::vector<uint8_t> SolidJpeg(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace kxtest
