#pragma once
// TFlatFile: a member of a pack file (".kxp", magic "KXPK") behind a TFile. The packs'
// tables of contents are entered into the resource map during the scan; a member is
// reopened from its pack on demand. Members are read-only; in text mode CR bytes are
// dropped.

#include <map>
#include <vector>

#include "core/platform/file.h"

class TFlatFile : public TFileData {
public:
    // The packs read so far; a pack's position here is its index in member locations.
    static std::vector<str> mFlatFiles;

    // Reads every pack of a folder (names holding ".kxp", in ascending byte order).
    static void InitFlatFiles(str folder, std::map<str, str>& resourceMap);
    // Enters the members of one pack, given by virtual name, into the map.
    static void ReadFlatFile(std::map<str, str>& resourceMap, str packPath);

    bool Open(str location, eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek origin) override;
    long Size() override { return static_cast<long>(mLength); }
    long Tell() override { return static_cast<long>(mPosition); }
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(const void*, unsigned long) override { return 0; }
    // Set when a read asked for more than remained, or after Close.
    bool AtEOF() override { return mEOF; }

private:
    TFile mPack;
    eFileMode mMode = kFileRead;
    unsigned long mOffset = 0;
    unsigned long mLength = 0;
    unsigned long mPosition = 0;
    bool mEOF = false;
};
