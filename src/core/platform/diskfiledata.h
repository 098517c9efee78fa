#pragma once
// TDiskFileData: a loose file on the disk behind a TFile, over a stdio stream.

#include <cstdio>

#include "core/platform/file.h"

class TDiskFileData : public TFileData {
public:
    ~TDiskFileData() override;
    // Modes 0 and 1 read an existing file (a folder is refused), 2 and 3 write, 4 and 5
    // append.
    bool Open(str path, eFileMode mode) override;
    void Close() override;
    // Steps the stream back one byte, so a later read returns what is in the file now.
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    long Size() override;
    long Tell() override;
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(const void* buffer, unsigned long count) override;
    // The stream's end-of-file indicator: set only after a read hit the end.
    bool AtEOF() override;
    // A file opened for reading, mapped whole.
    TFileBytes Map() override;

private:
    FILE* mFile = nullptr;
    bool mReading = false;
};
