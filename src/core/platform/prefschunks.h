#pragma once
// TPrefsChunks: finds the chunks of a preference file (see prefs.h for the layout), also in a
// damaged one. A chunk whose tag is unknown but whose length leads to the next sound chunk is
// skipped by its length; a chunk whose length leads nowhere is skipped up to the next place
// where a chunk of a known tag and a fitting length starts and is followed by another (or by
// the end of the file). So damage costs the chunks it touched, not the rest of the file.

#include <cstddef>
#include <cstdint>
#include <vector>

class TPrefsChunks {
public:
    enum EKind { kInstall, kUser, kValue, kUnknown };
    struct TChunk {
        size_t at;      // the first byte of its tag
        size_t end;     // one past its last byte
        EKind kind;     // for a damaged chunk, the known tag nearest to the tag it holds
        bool damaged;   // its tag or length is not sound; its data is not to be read
    };

    static const uint32_t kMaxChunk = 0x400000;

    static std::vector<TChunk> Scan(const char* bytes, size_t size);
    // Printable ASCII only: what names and install keys are made of.
    static bool IsPlainText(const char* p, size_t n);

private:
    TPrefsChunks(const char* bytes, size_t size) : mBytes(bytes), mSize(size) {}
    EKind KindAt(size_t at) const;
    uint32_t LengthAt(size_t at) const;
    bool Sound(size_t at, size_t* next) const;
    bool Follows(size_t at) const;
    bool Swallows(size_t from, size_t to) const;

    const char* mBytes;
    size_t mSize;
};
