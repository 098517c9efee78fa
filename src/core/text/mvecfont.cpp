/*
 * Turns a font file image into two parallel arrays, character codes and glyph records, and answers
 * glyph lookups and measures from them. Both constructors run Parse first and FindDamage second,
 * since the check reads the arrays, ascent and descent that Parse leaves. When the header or the
 * table does not fit, Parse returns early and the arrays stay empty, so lookups give -1 and
 * measures 0. Damage is only recorded as text: a damaged font still serves its glyphs.
 */
#include "core/text/mvecfont.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/foundation/byteorder.h"
#include "core/text/defaultfont.h"

namespace {

const size_t kHeaderSize = 12;
// Packed size in the file: 4 bytes of code, five 16-bit measures and a 4-byte offset make 4 + 10 +
// 4 = 18. It is not sizeof(TRecord).
const size_t kRecordSize = 18;
const unsigned char kEmptyProgram[] = {0x08};

std::atomic<uint64_t> gNextFontId{1};

uint16_t U16(const uint8_t* p) { return LoadLE16(p); }
int16_t I16(const uint8_t* p) { return int16_t(U16(p)); }
uint32_t U32(const uint8_t* p) { return LoadLE32(p); }

}  // namespace

TMvecFont::TMvecFont(std::vector<uint8_t> image) : mImage(std::move(image)), mId(gNextFontId++) {
    Parse();
    mDamage = FindDamage();
}

TMvecFont::TMvecFont(const void* image, size_t size)
    : mImage(static_cast<const uint8_t*>(image), static_cast<const uint8_t*>(image) + size),
      mId(gNextFontId++) {
    Parse();
    mDamage = FindDamage();
}

TMvecFont* TMvecFont::CreateDefault() { return new TMvecFont(kDefaultFont, kDefaultFontSize); }

void TMvecFont::Parse() {
    if (mImage.size() < kHeaderSize || std::memcmp(mImage.data(), "MVC4", 4) != 0) return;
    size_t n = U16(mImage.data() + 4);
    // The count is 16 bits wide, so the product stays below 1.2 million and cannot overflow. Two
    // glyphs need 12 + 36 = 48 bytes.
    if (kHeaderSize + n * kRecordSize > mImage.size()) return;

    mCodes.resize(n);
    mRecords.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* r = mImage.data() + kHeaderSize + i * kRecordSize;
        mCodes[i] = U32(r);
        mRecords[i] = {I16(r + 4), I16(r + 6), I16(r + 8), I16(r + 10), I16(r + 12), U32(r + 14)};
    }

    // Ascent from the top of 'W'; descent from the deepest ASCII glyph except '_'.
    mAscent = -GetGlyphTop(GetGlyphIndex('W'));
    // These lookups need mCodes and mRecords filled above. A missing code gives index -1 and so a
    // bottom of 0, which leaves the descent alone.
    mDescent = 0;
    for (uint32_t c = 0; c < 128; ++c)
        if (c != '_') mDescent = std::max(mDescent, GetGlyphBottom(GetGlyphIndex(c)));

    // Glyphs reaching beyond the line box are squeezed vertically to fit it.
    float up = mAscent + GetLeading(true), down = mDescent + GetLeading(false);
    // One factor serves both directions: with 1.0 available above the baseline, a glyph rising
    // 1.25 gets 1 / 1.25 = 0.8.
    mFit.assign(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float u = up > 0 ? -GetGlyphTop(int(i)) / up : 0;
        float d = down > 0 ? GetGlyphBottom(int(i)) / down : 0;
        if (u > 1 || d > 1) mFit[i] = 1.0f / std::max(u, d);
    }
}

std::string TMvecFont::FindDamage() const {
    if (!IsUsable()) return "no usable glyph table";
    // Equal codes fail too. GetGlyphIndex searches by halving and needs strictly rising codes.
    for (size_t i = 1; i < mCodes.size(); ++i)
        if (mCodes[i] <= mCodes[i - 1]) return "its glyph table is out of order";
    // Programs outside the image first: a file cut short is named as such.
    char glyph[32];
    const size_t table = kHeaderSize + mCodes.size() * kRecordSize;
    for (size_t i = 0; i < mCodes.size(); ++i) {
        if (mRecords[i].offset >= table && mRecords[i].offset < mImage.size()) continue;
        snprintf(glyph, sizeof glyph, "U+%04X", mCodes[i]);
        return std::string("the glyph ") + glyph +
               (mRecords[i].offset < table ? " points into the glyph table" : " lies past the end of the file (cut short?)");
    }
    // Runs only once every offset is known to lie inside the image, which ProgramDamage takes for
    // granted.
    for (size_t i = 0; i < mCodes.size(); ++i) {
        std::string why = ProgramDamage(mRecords[i]);
        if (why.empty()) continue;
        snprintf(glyph, sizeof glyph, "U+%04X", mCodes[i]);
        return std::string("the glyph ") + glyph + " " + why;
    }
    return std::string();
}

std::string TMvecFont::ProgramDamage(const TRecord& box) const {
    const size_t size = mImage.size();
    // Every point within the box grown by its own size (and one font unit) on each side.
    const int32_t span = std::max({box.maxX - box.minX, box.bottom - box.top, 128});
    // The larger side counts for both axes: a box 256 wide and 200 high gives span 256 and margin
    // 384, while a box with both sides below 128 gets margin 256.
    const int32_t margin = span + 128;
    auto outside = [&](int32_t x, int32_t y) {
        return x < box.minX - margin || x > box.maxX + margin || y < box.top - margin || y > box.bottom + margin;
    };
    size_t pos = box.offset;
    while (pos < size) {
        const uint8_t op = mImage[pos++];
        size_t operands = 0, points = 0;
        switch (op) {
        case 0x08: return std::string();
        case 0x01: break;
        case 0x02:
        case 0x03: operands = 1; break;
        case 0x07: operands = 3; break;
        case 0x04:
        case 0x05: points = 1; break;
        case 0x06: points = 2; break;
        default: return "holds a byte that is no instruction";
        }
        if (points) operands = points * 4;
        // Tested before the operands are read. This break leaves the loop, not the switch, and so
        // ends in the message for a cut file.
        if (pos + operands > size) break;
        for (size_t k = 0; k < points; ++k)
            if (outside(I16(mImage.data() + pos + k * 4), I16(mImage.data() + pos + k * 4 + 2)))
                return "draws far outside its box";
        pos += operands;
    }
    return "runs past the end of the file (cut short?)";
}

// The bounds check behind the record getters, so the -1 of a failed lookup can be passed to them
// directly.
const TMvecFont::TRecord* TMvecFont::Record(int index) const {
    if (index < 0 || size_t(index) >= mRecords.size()) return nullptr;
    return &mRecords[size_t(index)];
}

int TMvecFont::GetGlyphIndex(uint32_t code) const {
    int low = 0, high = int(mCodes.size()) - 1;
    while (low <= high) {
        int probe = (low + high) / 2;
        if (mCodes[size_t(probe)] == code) return probe;
        if (mCodes[size_t(probe)] < code)
            low = probe + 1;
        else
            high = probe - 1;
    }
    return -1;
}

// The result points into mImage or to a constant, so it must not be used after the font is gone.
const unsigned char* TMvecFont::GetGlyphData(int index) const {
    const TRecord* r = Record(index);
    if (!r) return nullptr;
    if (r->offset >= mImage.size()) return kEmptyProgram;
    return mImage.data() + r->offset;
}

size_t TMvecFont::GetGlyphDataSize(int index) const {
    const TRecord* r = Record(index);
    if (!r) return 0;
    if (r->offset >= mImage.size()) return sizeof(kEmptyProgram);
    return mImage.size() - r->offset;
}

float TMvecFont::GetGlyphMinX(int index) const {
    const TRecord* r = Record(index);
    return r ? r->minX / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphMaxX(int index) const {
    const TRecord* r = Record(index);
    return r ? r->maxX / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphAdvance(int index) const {
    const TRecord* r = Record(index);
    return r ? r->advance / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphTop(int index) const {
    const TRecord* r = Record(index);
    return r ? r->top / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphBottom(int index) const {
    const TRecord* r = Record(index);
    return r ? r->bottom / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphScaleY(int index) const {
    if (index < 0 || size_t(index) >= mFit.size()) return 1.0f;
    return mFit[size_t(index)];
}

float TMvecFont::GetLeading(bool top) const {
    const float t = kLeadingTop, b = kLeadingBottom;
    // Solves lead = (t + b) * (glyphs + lead), as the shares are of the whole line: ascent plus
    // descent 0.8 gives 0.8 * 0.2 / 0.8 = 0.2, split into 0.15 above and 0.05 below.
    float lead = (mAscent + mDescent) * (t + b) / (1 - (t + b));
    return (top ? t : b) * lead / (t + b);
}

bool TMvecFont::IsUsable() const { return !mCodes.empty() && mAscent + mDescent > 0; }
