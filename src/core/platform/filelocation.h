#pragma once
// The resource map's locations of pack members ("@index:offset,length") and memory
// blocks ("&address,size"), printed and read at pointer width.

#include <cstdint>

#include "core/foundation/str.h"

str FormatPackLocation(unsigned long index, uintptr_t offset, uintptr_t length);
bool ParsePackLocation(const str& location, unsigned long* index, uintptr_t* offset, uintptr_t* length);
str FormatMemoryLocation(const void* address, uintptr_t size);
// False without the "&", without the ",", or for a null address.
bool ParseMemoryLocation(const str& location, const unsigned char** address, uintptr_t* size);

#include <algorithm>

#include "core/platform/file.h"

// Where a seek inside a member or block of the given length lands. A target before the
// start or past the end becomes the end and sets beyond. False for an unknown origin.
bool SeekTarget(unsigned long position, unsigned long length, long offset, eFileSeek origin, unsigned long* target,
                bool* beyond);

// Text-mode reading of pack members and memory blocks: reads from a source holding
// `available` more bytes until count bytes other than CR are stored or the source ends.
// read(dst, n) returns the bytes it got. Returns the bytes stored.
template <class TReadFn>
unsigned long ReadDroppingCR(char* out, unsigned long count, unsigned long available, TReadFn read) {
    unsigned long stored = 0;
    while (stored < count && available > 0) {
        unsigned long got = read(out + stored, std::min(count - stored, available));
        if (got == 0) break;
        available -= got;
        stored = static_cast<unsigned long>(std::remove(out + stored, out + stored + got, '\r') - out);
    }
    return stored;
}
