#include "core/text/mvecfont.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/foundation/byteorder.h"
#include "core/text/defaultfont.h"

namespace {

const size_t kHeaderSize = 12;
const size_t kRecordSize = 18;
const unsigned char kEmptyProgram[] = {0x08};

std::atomic<uint64_t> gNextFontId{1};

uint16_t U16(const uint8_t* p) { return LoadLE16(p); }
int16_t I16(const uint8_t* p) { return int16_t(U16(p)); }
uint32_t U32(const uint8_t* p) { return LoadLE32(p); }

}  // namespace

TMvecFont::TMvecFont(std::vector<uint8_t> image) : mImage(std::move(image)), mId(gNextFontId++) {
    Parse();
}

TMvecFont::TMvecFont(const void* image, size_t size)
    : mImage(static_cast<const uint8_t*>(image), static_cast<const uint8_t*>(image) + size),
      mId(gNextFontId++) {
    Parse();
}

TMvecFont* TMvecFont::CreateDefault() { return new TMvecFont(kDefaultFont, kDefaultFontSize); }

void TMvecFont::Parse() {
    if (mImage.size() < kHeaderSize || std::memcmp(mImage.data(), "MVC4", 4) != 0) return;
    size_t n = U16(mImage.data() + 4);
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
    mDescent = 0;
    for (uint32_t c = 0; c < 128; ++c)
        if (c != '_') mDescent = std::max(mDescent, GetGlyphBottom(GetGlyphIndex(c)));

    // Glyphs reaching beyond the line box are squeezed vertically to fit it.
    float up = mAscent + GetLeading(true), down = mDescent + GetLeading(false);
    mFit.assign(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float u = up > 0 ? -GetGlyphTop(int(i)) / up : 0;
        float d = down > 0 ? GetGlyphBottom(int(i)) / down : 0;
        if (u > 1 || d > 1) mFit[i] = 1.0f / std::max(u, d);
    }
}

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
    float lead = (mAscent + mDescent) * (t + b) / (1 - (t + b));
    return (top ? t : b) * lead / (t + b);
}

bool TMvecFont::IsUsable() const { return !mCodes.empty() && mAscent + mDescent > 0; }
