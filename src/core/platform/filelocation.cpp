/*
 * Turns the places of pack members and memory blocks into short strings and back, and works out
 * where a seek inside such a block lands. The first character tells the two kinds apart, and each
 * parser reads its fields in the order its formatter prints them.
 */
#include "core/platform/filelocation.h"

#include <cinttypes>

namespace {
// Reads an unsigned decimal number; false when there is no digit or it overflows.
bool ReadNumber(const char*& p, uintptr_t* value) {
    if (*p < '0' || *p > '9') return false;
    uintptr_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        uintptr_t next = v * 10 + static_cast<uintptr_t>(*p - '0');
        // A sum that wrapped no longer divides back to v, so a number too large for uintptr_t is
        // refused instead of coming out small.
        if (next / 10 != v) return false;
        v = next;
    }
    *value = v;
    return true;
}
}  // namespace

str FormatPackLocation(unsigned long index, uintptr_t offset, uintptr_t length) {
    return str::getFormatted("@%lu:%" PRIuPTR ",%" PRIuPTR, index, offset, length);
}

bool ParsePackLocation(const str& location, unsigned long* index, uintptr_t* offset, uintptr_t* length) {
    const char* p = location.c_str();
    uintptr_t i = 0;
    // The first mismatch ends the chain, so nothing is read past the terminating zero. A failure
    // can leave offset already written: "@2:512,x" stores 512 there but leaves index alone.
    if (*p++ != '@' || !ReadNumber(p, &i) || *p++ != ':' || !ReadNumber(p, offset) || *p++ != ',' ||
        !ReadNumber(p, length))
        return false;
    *index = static_cast<unsigned long>(i);
    return true;
}

str FormatMemoryLocation(const void* address, uintptr_t size) {
    return str::getFormatted("&%" PRIuPTR ",%" PRIuPTR, reinterpret_cast<uintptr_t>(address), size);
}

bool ParseMemoryLocation(const str& location, const unsigned char** address, uintptr_t* size) {
    const char* p = location.c_str();
    uintptr_t a = 0;
    if (*p++ != '&' || !ReadNumber(p, &a) || a == 0 || *p++ != ',' || !ReadNumber(p, size)) return false;
    *address = reinterpret_cast<const unsigned char*>(a);
    return true;
}

bool SeekTarget(unsigned long position, unsigned long length, long offset, eFileSeek origin, unsigned long* target,
                bool* beyond) {
    // Signed, so a target before the start shows as negative: position 10, length 100 and offset
    // -20 from the current place give -10, hence target 100 with beyond set. Landing exactly on
    // length is not beyond.
    long wanted;
    switch (origin) {
        case kSeekCurrent: wanted = static_cast<long>(position) + offset; break;
        case kSeekStart: wanted = offset; break;
        case kSeekEnd: wanted = static_cast<long>(length) + offset; break;
        default: return false;
    }
    *beyond = wanted < 0 || static_cast<unsigned long>(wanted) > length;
    *target = *beyond ? length : static_cast<unsigned long>(wanted);
    return true;
}
