/*
 * Recognises and unpacks compressed text blocks: ZxmlInflate bounds both header lengths before it
 * allocates, inflates into a buffer of that size and hands the buffer over in the caller's
 * TZxmlText.
 */
#include "core/foundation/zxml.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"

namespace {
const size_t kHeaderSize = 12;
// zlib never expands more than about 1032 to 1: a longer text in a header is a lie.
const uint64_t kMaxExpansion = 1040;

}  // namespace

bool IsZxml(const char* block, size_t size) { return size >= 4 && memcmp(block, "ZXML", 4) == 0; }

bool ZxmlInflate(const char* block, size_t size, TZxmlText* text) {
    text->bytes.reset();
    text->length = 0;
    if (!IsZxml(block, size)) return false;
    if (size < kHeaderSize) {
        WriteDbg("ZXML block of %zu bytes has no complete header", size);
        return false;
    }
    uint64_t packed = LoadLE32(block + 4);
    uint64_t plain = LoadLE32(block + 8);
    if (packed > size - kHeaderSize) packed = size - kHeaderSize;
    // Keeps a false length from asking for a huge buffer: a 100-byte stream may claim at most
    // 104064 bytes. The product cannot overflow 64 bits, as packed comes from a 32-bit field.
    if (plain > packed * kMaxExpansion + 64) plain = packed * kMaxExpansion + 64;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[plain ? plain : 1]);
    if (!buffer) {
        WriteDbg("ZXML block: cannot hold %llu bytes of text", static_cast<unsigned long long>(plain));
        return false;
    }
    // Goes in as the buffer's capacity and comes back as the bytes written. No terminator is
    // added, so length alone marks the text's end.
    uLongf produced = static_cast<uLongf>(plain);
    uncompress(reinterpret_cast<Bytef*>(buffer.get()), &produced, reinterpret_cast<const Bytef*>(block + kHeaderSize),
               static_cast<uLong>(packed));
    if (produced > plain) produced = static_cast<uLongf>(plain);
    text->bytes = std::move(buffer);
    text->length = produced;
    return true;
}
