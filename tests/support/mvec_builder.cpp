/*
 * Writes font images byte by byte. Each glyph program is a run of opcodes with operands, appended
 * by chained calls, and BuildMvec lays finished programs behind a header and a table of records
 * that point to them. BoxFont uses both to make a font whose layout is easy to work out by hand.
 */
#include "support/mvec_builder.h"

#include <algorithm>
#include <cmath>

#include "support/test_support.h"

namespace kxtest {

GlyphProgram& GlyphProgram::Point(float x, float y) {
    for (float v : {x, y}) {
        // Fixed point with 7 fraction bits, low byte first: 5 becomes 640, bytes 80 02, and -100
        // becomes -12800, bytes 00 CE. Values must lie from -256 to just under 256 to fit.
        auto raw = static_cast<int16_t>(std::lround(v * 128));
        mBytes.push_back(uint8_t(raw & 0xFF));
        mBytes.push_back(uint8_t((uint16_t(raw) >> 8) & 0xFF));
    }
    return *this;
}
GlyphProgram& GlyphProgram::Move(float x, float y) { mBytes.push_back(0x04); return Point(x, y); }
GlyphProgram& GlyphProgram::Line(float x, float y) { mBytes.push_back(0x05); return Point(x, y); }
GlyphProgram& GlyphProgram::Curve(float cx, float cy, float x, float y) {
    mBytes.push_back(0x06);
    Point(cx, cy);
    return Point(x, y);
}
GlyphProgram& GlyphProgram::Fill(uint8_t slot) {
    mBytes.push_back(0x02);
    mBytes.push_back(slot);
    return *this;
}
GlyphProgram& GlyphProgram::NewShape() { return Byte(0x01); }
GlyphProgram& GlyphProgram::Colour(uint8_t r, uint8_t g, uint8_t b) {
    for (uint8_t v : {uint8_t(0x07), r, g, b}) mBytes.push_back(v);
    return *this;
}
GlyphProgram& GlyphProgram::Byte(uint8_t b) {
    mBytes.push_back(b);
    return *this;
}
GlyphProgram& GlyphProgram::Box(float x0, float y0, float x1, float y1, bool fill) {
    Move(x0, y0);
    if (fill) Fill(1);
    return Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
}
GlyphProgram& GlyphProgram::End() { return Byte(0x08); }

std::vector<uint8_t> BuildMvec(const std::vector<MvecGlyph>& glyphs) {
    ByteBuilder b;
    b.Text("MVC4").U16(uint16_t(glyphs.size()));
    for (int i = 0; i < 6; ++i) b.U8(0);
    // Programs start after a 12-byte header and 18 bytes per record (code 4, five metrics 10,
    // offset 4), so with two glyphs the first is at 48.
    size_t offset = 12 + 18 * glyphs.size();
    auto raw = [](float v) { return int16_t(std::lround(v * 128)); };
    for (const auto& g : glyphs) {
        b.U32(g.code).I16(raw(g.minX)).I16(raw(g.maxX)).I16(raw(g.top)).I16(raw(g.bottom));
        b.I16(raw(g.advance)).U32(uint32_t(offset));
        offset += g.program.size();
    }
    for (const auto& g : glyphs) b.Bytes(g.program.data(), g.program.size());
    return b.Data();
}

std::vector<uint8_t> BoxFont(const std::vector<uint32_t>& without) {
    std::vector<MvecGlyph> glyphs;
    auto add = [&](uint32_t code) {
        if (std::find(without.begin(), without.end(), code) != without.end()) return;
        float bottom = code == 'g' ? 28 : 0;
        if (code == ' ') {
            // A space has no outline, only the end opcode.
            glyphs.push_back({code, 0, 0, 0, 0, 50, GlyphProgram().End().Bytes()});
            return;
        }
        glyphs.push_back({code, 5, 45, -100, bottom, 50,
                          GlyphProgram().Box(5, -100, 45, bottom).End().Bytes()});
    };
    // Ascending codes, with 0xE9 last, keep the records sorted.
    for (uint32_t c = 0x20; c < 0x7F; ++c) add(c);
    add(0xE9);
    return BuildMvec(glyphs);
}

}  // namespace kxtest
