#pragma once
// TMemoryFile: a block of memory registered under a virtual name, behind a TFile.
// Read-only; in text mode CR bytes are dropped. The block belongs to whoever registered it.

#include <map>

#include "core/platform/file.h"

class TMemoryFile : public TFileData {
public:
    // Maps the lower-cased name to the block; a null address removes the name.
    static void AddFile(std::map<str, str>& resourceMap, str name, const void* address, unsigned long size);

    bool Open(str location, eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    long Size() override { return static_cast<long>(mSize); }
    long Tell() override { return static_cast<long>(mPosition); }
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(const void*, unsigned long) override { return 0; }
    bool AtEOF() override { return mPosition == mSize; }

private:
    const unsigned char* mAddress = nullptr;
    unsigned long mPosition = 0;
    unsigned long mSize = 0;
    eFileMode mMode = kFileRead;
};
