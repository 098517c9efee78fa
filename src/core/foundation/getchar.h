#pragma once
// Byte sources for the XML reader: a file opened by virtual name, or bytes in memory.

#include <cstddef>

#include "core/foundation/str.h"

class TFile;

class TGetChar {
public:
    virtual ~TGetChar() = default;
    // The next byte as 0..255, or -1 at the end.
    virtual int DoGetChar() = 0;
    // Steps back one byte; returns c, or -1 when it cannot.
    virtual int UngetChar(int c) = 0;
    virtual void Rewind() = 0;
};

// Reads an open file handle (kx_open) and closes it when destroyed.
class TGetCharFile : public TGetChar {
public:
    TGetCharFile(TFile* file, str name);
    ~TGetCharFile() override;
    TGetCharFile(const TGetCharFile&) = delete;
    TGetCharFile& operator=(const TGetCharFile&) = delete;
    int DoGetChar() override;
    int UngetChar(int c) override;
    void Rewind() override;
    // Closes the file and opens it again in binary mode.
    void ReOpenAsBinary();

private:
    TFile* mFile;
    str mName;
};

// Reads bytes it does not own. Every byte value is data; only the length ends the input.
class TGetCharString : public TGetChar {
public:
    TGetCharString(const char* bytes, size_t length) : mBytes(bytes), mLength(length) {}
    int DoGetChar() override;
    int UngetChar(int c) override;
    void Rewind() override { mPosition = 0; }

private:
    const char* mBytes;
    size_t mPosition = 0;
    size_t mLength;
};
