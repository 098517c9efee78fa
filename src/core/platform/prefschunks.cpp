#include "core/platform/prefschunks.h"

#include <bit>
#include <cstring>

#include "core/foundation/byteorder.h"

namespace {
const char* const kTags[] = {"IKEY", "USER", "KVPR"};

// The known tag a damaged tag is at most two bits away from, or none.
TPrefsChunks::EKind NearestKind(const char* tag) {
    for (int k = 0; k < 3; ++k) {
        int bits = 0;
        for (int i = 0; i < 4; ++i) bits += std::popcount(static_cast<unsigned>(static_cast<unsigned char>(tag[i] ^ kTags[k][i])));
        if (bits <= 2) return static_cast<TPrefsChunks::EKind>(k);
    }
    return TPrefsChunks::kUnknown;
}
}  // namespace

bool TPrefsChunks::IsPlainText(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] < 0x20 || p[i] > 0x7E) return false;
    return true;
}

TPrefsChunks::EKind TPrefsChunks::KindAt(size_t at) const {
    if (at + 4 > mSize) return kUnknown;
    for (int k = 0; k < 3; ++k)
        if (memcmp(mBytes + at, kTags[k], 4) == 0) return static_cast<EKind>(k);
    return kUnknown;
}

// The length of the chunk at a place, or 0 when it cannot be one (too large, or beyond the
// end of the file).
uint32_t TPrefsChunks::LengthAt(size_t at) const {
    if (at + 8 > mSize) return 0;
    uint32_t length = LoadLE32(mBytes + at + 4);
    if (length == 0 || length > kMaxChunk || length > mSize - at - 8) return 0;
    return length;
}

// A known tag with a length its kind can have: 2 for a slot number, whole cipher blocks
// otherwise.
bool TPrefsChunks::Sound(size_t at, size_t* next) const {
    EKind kind = KindAt(at);
    uint32_t length = LengthAt(at);
    if (kind == kUnknown || length == 0) return false;
    if (kind == kUser ? length != 2 : length % 8 != 0) return false;
    *next = at + 8 + length;
    return true;
}

// Whether a chunk may end here: at the end of the file or before a cut header, before a
// known tag, or before a chunk with a damaged tag whose length leads on to a sound chunk.
bool TPrefsChunks::Follows(size_t at) const {
    if (mSize - at < 8 || KindAt(at) != kUnknown) return true;
    uint32_t length = LengthAt(at);
    size_t next = at + 8 + length, after = 0;
    return length != 0 && (next == mSize || Sound(next, &after));
}

// Whether sound chunks start inside [from, to) and lead exactly to its end: a length that
// grew by damage and now covers the chunks behind it. A length that grew to end in the last
// few bytes of the file (where a cut header may stand) swallowed the chunks that run on to
// the end of the file.
bool TPrefsChunks::Swallows(size_t from, size_t to) const {
    size_t end = to < mSize && mSize - to < 8 ? mSize : to;
    // A place already walked through leads where it led before: each is walked once.
    std::vector<bool> walked(end > from ? end - from : 0);
    for (size_t q = from; q + 8 <= to; ++q) {
        if (walked[q - from] || KindAt(q) == kUnknown) continue;
        size_t at = q, next = 0;
        while (at < end && at != to && !walked[at - from] && Sound(at, &next)) {
            walked[at - from] = true;
            at = next;
        }
        if (at == to || at == end) return true;
    }
    return false;
}

std::vector<TPrefsChunks::TChunk> TPrefsChunks::Scan(const char* bytes, size_t size) {
    TPrefsChunks file(bytes, size);
    std::vector<TChunk> chunks;
    size_t at = 0;
    while (at < size) {
        EKind nearest = at + 4 <= size ? NearestKind(bytes + at) : kUnknown;
        size_t next = 0;
        if (file.Sound(at, &next) && file.Follows(next) && !file.Swallows(at + 8, next)) {
            chunks.push_back({at, next, file.KindAt(at), false});
            at = next;
            continue;
        }
        // A damaged tag before a sound length: skip the chunk by its length.
        uint32_t length = file.LengthAt(at);
        next = at + 8 + length;
        size_t after = 0;
        if (length != 0 && (next == size || file.Sound(next, &after)) && !file.Swallows(at + 8, next)) {
            chunks.push_back({at, next, nearest, true});
            at = next;
            continue;
        }
        // A damaged length: on to the next place where sound chunks start again.
        next = at + 1;
        while (next < size && !(file.Sound(next, &after) && file.Follows(after))) ++next;
        chunks.push_back({at, next, nearest, true});
        at = next;
    }
    return chunks;
}
