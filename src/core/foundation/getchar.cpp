/*
 * Feeds a parser single bytes from a file handle or from memory. UngetChar only moves the position
 * back; the byte passed in is returned, not stored.
 */
#include "core/foundation/getchar.h"

#include "core/platform/kxfile.h"

TGetCharFile::TGetCharFile(TFile* file, str name) : mFile(file), mName(name) {}

TGetCharFile::~TGetCharFile() { kx_close(mFile); }

int TGetCharFile::DoGetChar() { return kx_getc(mFile); }

int TGetCharFile::UngetChar(int c) {
    if (kx_tell(mFile) <= 0) return -1;
    kx_seek(mFile, -1, kSeekCurrent);
    return c;
}

void TGetCharFile::Rewind() { kx_seek(mFile, 0, kSeekStart); }

void TGetCharFile::ReOpenAsBinary() {
    kx_close(mFile);
    mFile = kx_open(mName.c_str(), kFileRead);
}

int TGetCharString::DoGetChar() {
    // A read at the end moves nothing, so UngetChar after it steps back onto the last real byte.
    if (mPosition >= mLength) return -1;
    return static_cast<unsigned char>(mBytes[mPosition++]);
}

int TGetCharString::UngetChar(int c) {
    if (mPosition == 0) return -1;
    --mPosition;
    return c;
}
