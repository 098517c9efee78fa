#pragma once
// Builds ".mvec" font images and glyph programs for tests and fuzz seeds.

#include <cstdint>
#include <vector>

namespace kxtest {

// A glyph program under construction; coordinates in font units (stored as 1/128).
class GlyphProgram {
public:
    GlyphProgram& Move(float x, float y);
    GlyphProgram& Line(float x, float y);
    GlyphProgram& Curve(float cx, float cy, float x, float y);
    GlyphProgram& Fill(uint8_t slot = 1);  // left fill
    GlyphProgram& NewShape();
    GlyphProgram& Colour(uint8_t r, uint8_t g, uint8_t b);
    GlyphProgram& Byte(uint8_t b);
    // A closed rectangle (one shape's contour), filled with slot 1 when `fill`.
    GlyphProgram& Box(float x0, float y0, float x1, float y1, bool fill = true);
    GlyphProgram& End();
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    GlyphProgram& Point(float x, float y);
    std::vector<uint8_t> mBytes;
};

// Metrics in font units.
struct MvecGlyph {
    uint32_t code;
    float minX, maxX, top, bottom, advance;
    std::vector<uint8_t> program;
};

// The file image: header, records in the order given (sort them by code), programs.
std::vector<uint8_t> BuildMvec(const std::vector<MvecGlyph>& glyphs);

// A small font for layout tests: every printable ASCII glyph (and U+00E9) is a box
// advancing 50 units, ascent 100 ('W' top -100) and descent 28 ('g' bottom 28), so at a
// line size of 16 pixels one unit is 0.4 quarter pixels and one glyph advances 5 pixels.
// Codes listed in `without` are left out.
std::vector<uint8_t> BoxFont(const std::vector<uint32_t>& without = {});

}  // namespace kxtest
