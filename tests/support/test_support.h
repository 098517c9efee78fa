#pragma once
// Helpers shared by the unit tests: a settable platform clock, a debug-log capture,
// temporary folders and a little-endian byte builder for binary fixtures.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/str.h"

namespace kxtest {

// A str as a std::string, so that a failed comparison shows the text.
inline std::string Std(const str& s) { return std::string(s.c_str()); }

// While alive, TPlatform::Timer() returns `now`.
class FakeTimer {
public:
    explicit FakeTimer(uint32_t start = 1000);
    ~FakeTimer();
    void Advance(uint32_t ms) { now += ms; }
    uint32_t now;
};

// While alive, debug lines are collected instead of written to stderr.
class DbgCapture {
public:
    DbgCapture();
    ~DbgCapture();
    const std::vector<std::string>& Lines() const { return mLines; }
    bool Contains(const std::string& fragment) const;
    std::string Joined() const;
    void Clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
    TDbgSink mPrevious;
};

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& rel) const { return (mPath / rel).string(); }
    // Writes a file (creating folders) and returns its full path.
    std::string Write(const std::string& rel, const std::string& bytes) const;
    std::string Write(const std::string& rel, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path mPath;
};

std::string ReadFile(const std::string& path);

// Points the engine's "user:", "common:" and "desktop:" folders into `dir` (through the
// KESTRELIX_*_DIR variables) and selects SDL's off-screen video driver, which the engine
// then accepts (KX_ALLOW_OFFSCREEN=1).
void UseTempFolders(const TempDir& dir);

// Little-endian binary writer for file fixtures.
class ByteBuilder {
public:
    ByteBuilder& U8(uint8_t v);
    ByteBuilder& U16(uint16_t v);
    ByteBuilder& U32(uint32_t v);
    ByteBuilder& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    ByteBuilder& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ByteBuilder& F32(float v);
    ByteBuilder& Bytes(const void* p, size_t n);
    ByteBuilder& Text(const std::string& s, bool terminate = false);
    size_t Size() const { return mBytes.size(); }
    const std::vector<uint8_t>& Data() const { return mBytes; }
    std::string String() const { return std::string(mBytes.begin(), mBytes.end()); }
    // Overwrites a 32-bit value at an offset already written (for lengths known later).
    ByteBuilder& PatchU32(size_t offset, uint32_t v);

private:
    std::vector<uint8_t> mBytes;
};

// While alive: the working folder is a fresh temporary folder, TFile's "user:", "common:"
// and "desktop:" folders are its sub-folders "user", "common" and "desktop", and the file
// system's map starts empty. Write files with Write (paths relative to the root), then
// call TFile::ScanForResources. Everything is undone at the end.
class FileSandbox {
public:
    FileSandbox();
    ~FileSandbox();
    const std::filesystem::path& Root() const { return mDir.Path(); }
    std::string Write(const std::string& rel, const std::string& bytes) const { return mDir.Write(rel, bytes); }
    std::string Write(const std::string& rel, const std::vector<uint8_t>& bytes) const { return mDir.Write(rel, bytes); }
    std::string Path(const std::string& rel) const { return mDir / rel; }

private:
    TempDir mDir;
    std::filesystem::path mOldCwd;
};

// While alive, no file of the process can grow (its file-size limit is 0 and the signal of
// going over it is ignored): every write of a byte to a file fails with "File too large", as
// on a full disk, whatever the account's rights.
class NoFileGrowth {
public:
    NoFileGrowth();
    ~NoFileGrowth();
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

private:
    unsigned long long mOldLimit;
    void (*mOldHandler)(int);
};

// The whole content of a virtual file read through TFile, or "<missing>".
std::string ReadVirtual(const std::string& name, int mode = 0);

}  // namespace kxtest
