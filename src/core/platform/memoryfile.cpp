/*
 * Lets a block of memory be read like a file. AddFile writes the block's address and size as a
 * location text into the resource map, and Open parses that text back. Read copies from the block
 * itself, so the block must outlive its use here.
 */
#include "core/platform/memoryfile.h"

#include <algorithm>
#include <cstring>

#include "core/platform/filelocation.h"

void TMemoryFile::AddFile(std::map<str, str>& resourceMap, str name, const void* address, unsigned long size) {
    name.downcase();
    if (address) {
        resourceMap[name] = FormatMemoryLocation(address, size);
    } else {
        resourceMap.erase(name);
    }
}

bool TMemoryFile::Open(str location, eFileMode mode) {
    Close();
    mMode = mode;
    if (mode > kFileReadText) return false;
    uintptr_t size = 0;
    if (!ParseMemoryLocation(location, &mAddress, &size)) {
        // Clears whatever the failed parse may have written, so Read sees a null address and
        // returns 0.
        Close();
        return false;
    }
    mSize = size;
    mPosition = 0;
    return true;
}

void TMemoryFile::Close() {
    mAddress = nullptr;
    mPosition = 0;
    mSize = 0;
}

unsigned long TMemoryFile::Read(void* buffer, unsigned long count) {
    if (!mAddress) return 0;
    // The subtraction is unsigned, so mPosition must never exceed mSize.
    count = std::min(count, mSize - mPosition);
    if (count == 0) return 0;
    char* out = static_cast<char*>(buffer);
    if (mMode != kFileReadText) {
        memcpy(out, mAddress + mPosition, count);
        mPosition += count;
        return count;
    }
    // The callback moves mPosition by the bytes taken from the block, dropped CRs included.
    return ReadDroppingCR(out, count, mSize - mPosition, [this](char* dst, unsigned long n) {
        memcpy(dst, mAddress + mPosition, n);
        mPosition += n;
        return n;
    });
}

void TMemoryFile::Seek(long offset, eFileSeek origin) {
    unsigned long target = 0;
    bool beyond = false;
    if (SeekTarget(mPosition, mSize, offset, origin, &target, &beyond)) mPosition = target;
}

void TMemoryFile::Unget() {
    if (mPosition > 0) --mPosition;
}
