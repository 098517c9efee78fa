/*
 * Implements file access over one stdio stream, which Open replaces and Close or the destructor
 * gives up. Without an open stream, the calls do nothing or return zero, null or end of file. Map
 * hands out memory that no longer depends on the stream.
 */
#include "core/platform/diskfiledata.h"

#include <sys/mman.h>
#include <sys/stat.h>

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(str path, eFileMode mode) {
    Close();
    if (path.empty()) return false;
    // Text modes open in binary too, so bytes pass through unchanged.
    const char* how = "rb";
    if (mode == kFileWrite || mode == kFileWriteText) how = "wb";
    if (mode == kFileAppend || mode == kFileAppendText) how = "ab";
    mFile = fopen(path.c_str(), how);
    if (!mFile) return false;
    struct stat info;
    // fopen can succeed on a folder when reading, so the type is checked on the open stream.
    if (fstat(fileno(mFile), &info) != 0 || S_ISDIR(info.st_mode)) {
        Close();
        return false;
    }
    mReading = mode == kFileRead || mode == kFileReadText;
    return true;
}

void TDiskFileData::Close() {
    if (mFile) fclose(mFile);
    mFile = nullptr;
}

void TDiskFileData::Unget() {
    if (mFile && ftell(mFile) > 0) fseek(mFile, -1, SEEK_CUR);
}

void TDiskFileData::Seek(long offset, eFileSeek origin) {
    if (!mFile) return;
    int whence = origin == kSeekStart ? SEEK_SET : origin == kSeekEnd ? SEEK_END : SEEK_CUR;
    fseek(mFile, offset, whence);
}

long TDiskFileData::Size() {
    if (!mFile) return 0;
    // The size is found by seeking to the end, so the position is saved and put back; the seeks
    // also clear the end-of-file indicator.
    long here = ftell(mFile);
    fseek(mFile, 0, SEEK_END);
    long end = ftell(mFile);
    fseek(mFile, here, SEEK_SET);
    return end;
}

long TDiskFileData::Tell() { return mFile ? ftell(mFile) : 0; }

unsigned long TDiskFileData::Read(void* buffer, unsigned long count) {
    if (!mFile || !count) return 0;
    return fread(buffer, 1, count, mFile);
}

unsigned long TDiskFileData::Write(const void* buffer, unsigned long count) {
    if (!mFile || !count) return 0;
    return fwrite(buffer, 1, count, mFile);
}

bool TDiskFileData::AtEOF() { return !mFile || feof(mFile); }

TFileBytes TDiskFileData::Map() {
    if (!mFile || !mReading) return nullptr;
    struct stat info;
    // mmap refuses a length of zero, so an empty file yields null here and TFile::ReadWhole takes
    // its copying path.
    if (fstat(fileno(mFile), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return nullptr;
    const auto size = static_cast<size_t>(info.st_size);
    // Private and read-only: the pages are the page cache's own, faulted in as the reader
    // reaches them; the mapping outlives the stream, which may close at once.
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(mFile), 0);
    if (p == MAP_FAILED) return nullptr;
    madvise(p, size, MADV_SEQUENTIAL);
    // The deleter carries the size because munmap needs it, and unmaps before deleting the view
    // that holds the address.
    return TFileBytes(new std::string_view(static_cast<const char*>(p), size), [size](const std::string_view* view) {
        munmap(const_cast<char*>(view->data()), size);
        delete view;
    });
}
