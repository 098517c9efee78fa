#pragma once
// TMvecFont: a parsed ".mvec" vector font.
//
// The file: "MVC4", a u16 glyph count n, 6 unused bytes, n records of 18 bytes sorted by
// code {u32 code, i16 minX, maxX, top, bottom, advance, u32 program offset}, then the glyph
// programs (see minivecdraw.h). Measures are in 1/128 font units; y grows downwards. All
// integers are little-endian.
//
// Every access to the image is bounded: a record table that does not fit makes a font with
// no glyphs, and a program offset outside the image gives the empty program.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMvecFont {
public:
    // Share of a text line that is leading above and below the glyphs.
    static constexpr float kLeadingTop = 0.15f;
    static constexpr float kLeadingBottom = 0.05f;

    // Takes the whole file image and parses it. A short image or a wrong magic gives a
    // font with no glyphs, ascent and descent 0.
    explicit TMvecFont(std::vector<uint8_t> image);
    TMvecFont(const void* image, size_t size);
    TMvecFont(const TMvecFont&) = delete;
    TMvecFont& operator=(const TMvecFont&) = delete;

    // A private copy of the built-in font.
    static TMvecFont* CreateDefault();

    int GetGlyphCount() const { return int(mCodes.size()); }
    // Binary search by character code; -1 when the font has no such glyph.
    int GetGlyphIndex(uint32_t code) const;
    // The glyph's outline program, or null for an index outside the table. The program
    // ends at the latest GetGlyphDataSize bytes later (the end of the file image).
    const unsigned char* GetGlyphData(int index) const;
    size_t GetGlyphDataSize(int index) const;

    // Record values in font units; 0 for an index outside the table.
    float GetGlyphMinX(int index) const;
    float GetGlyphMaxX(int index) const;
    float GetGlyphAdvance(int index) const;
    float GetGlyphTop(int index) const;
    float GetGlyphBottom(int index) const;
    // Vertical fit factor that keeps tall or deep glyphs inside the line; 1 outside the table.
    float GetGlyphScaleY(int index) const;

    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mDescent; }
    // Leading above (top) or below the glyphs, font units.
    float GetLeading(bool top) const;
    // Share of a line that the glyphs take.
    float GetLinePercent() const { return 1.0f - kLeadingTop - kLeadingBottom; }
    bool GetForceBold() const { return mForceBold; }
    float GetBoldScale() const { return mBoldScale; }

    // False for a font that cannot lay out text (no glyphs, or ascent + descent not
    // positive): the text layout treats it as missing.
    bool IsUsable() const;
    // Why the file's glyphs cannot be trusted, or empty for a whole font: no usable glyph
    // table, codes out of order, a program outside the image or running past its end (a
    // file cut short), a byte that is no instruction, or a point far outside its glyph's
    // box (a flipped bit in a coordinate). Real fonts keep every point within a hair of the
    // box; the check allows the box's own size again around it.
    const std::string& GetDamage() const { return mDamage; }
    // A number unique to this font object for the life of the process (never reused, unlike
    // its address): the rasteriser's cache keys glyphs by it.
    uint64_t GetId() const { return mId; }

private:
    struct TRecord {
        int16_t minX, maxX, top, bottom, advance;
        uint32_t offset;
    };
    void Parse();
    std::string FindDamage() const;
    // What is wrong with a glyph's program (its offset lies inside the image), or empty.
    std::string ProgramDamage(const TRecord& glyph) const;
    const TRecord* Record(int index) const;

    std::vector<uint8_t> mImage;
    std::vector<uint32_t> mCodes;
    std::vector<TRecord> mRecords;
    std::vector<float> mFit;
    float mAscent = 0, mDescent = 0;
    bool mForceBold = false;
    float mBoldScale = 1.0f;
    uint64_t mId;
    std::string mDamage;
};
