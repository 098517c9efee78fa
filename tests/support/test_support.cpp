/*
 * Replaces process-wide state for the length of a test and builds or reads file content. The guard
 * objects install their replacement in the constructor and undo it in the destructor, so nested
 * ones must end in reverse order. Files go into a TempDir, which FileSandbox owns and makes the
 * working folder.
 */
#include "support/test_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/platform/file.h"
#include "core/platform/platform.h"

namespace kxtest {

FakeTimer::FakeTimer(uint32_t start) : now(start) {
    // Reads now at each call, so Advance takes effect at once; the object must stay at this
    // address while installed.
    TPlatform::SetTimerSource([this] { return now; });
}
FakeTimer::~FakeTimer() { TPlatform::SetTimerSource(nullptr); }

DbgCapture::DbgCapture() {
    mPrevious = SetDbgSink([this](const char* line) { mLines.emplace_back(line); });
}
DbgCapture::~DbgCapture() { SetDbgSink(std::move(mPrevious)); }

bool DbgCapture::Contains(const std::string& fragment) const {
    for (const auto& l : mLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

std::string DbgCapture::Joined() const {
    std::string all;
    for (const auto& l : mLines) all += l + "\n";
    return all;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kxtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) abort();
    mPath = buf.data();
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string TempDir::Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::path p = mPath / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is closed before its
    // path is returned.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string TempDir::Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    return Write(rel, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void UseTempFolders(const TempDir& dir) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("KX_ALLOW_OFFSCREEN", "1", 1);
    setenv("KESTRELIX_USER_DIR", (dir / "user").c_str(), 1);
    setenv("KESTRELIX_COMMON_DIR", (dir / "common").c_str(), 1);
    setenv("KESTRELIX_DESKTOP_DIR", (dir / "desktop").c_str(), 1);
}

ByteBuilder& ByteBuilder::U8(uint8_t v) {
    mBytes.push_back(v);
    return *this;
}
// Low byte first: 0x1234 becomes 34 12, and U32 builds on this to give 78 56 34 12 for 0x12345678.
ByteBuilder& ByteBuilder::U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
ByteBuilder& ByteBuilder::U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
ByteBuilder& ByteBuilder::F32(float v) {
    uint32_t bits;
    memcpy(&bits, &v, 4);
    return U32(bits);
}
ByteBuilder& ByteBuilder::Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    mBytes.insert(mBytes.end(), b, b + n);
    return *this;
}
ByteBuilder& ByteBuilder::Text(const std::string& s, bool terminate) {
    Bytes(s.data(), s.size());
    if (terminate) U8(0);
    return *this;
}
ByteBuilder& ByteBuilder::PatchU32(size_t offset, uint32_t v) {
    // at() throws when the four bytes are not all written yet.
    for (int i = 0; i < 4; ++i) mBytes.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
    return *this;
}

FileSandbox::FileSandbox() : mOldCwd(std::filesystem::current_path()) {
    for (const char* folder : {"assets", "user", "common", "desktop"}) std::filesystem::create_directories(mDir.Path() / folder);
    std::filesystem::current_path(mDir.Path());
    TFile::ShutDownFileSystem();
    TFile::mUserDir = (mDir / "user").c_str();
    TFile::mCommonDir = (mDir / "common").c_str();
    TFile::mDesktopDir = (mDir / "desktop").c_str();
    TFile::mEarlyView = false;
}

FileSandbox::~FileSandbox() {
    TFile::ShutDownFileSystem();
    TFile::mUserDir = str();
    TFile::mCommonDir = str();
    TFile::mDesktopDir = str();
    TFile::mEarlyView = false;
    // Leaves the folder before mDir, destroyed after this body, removes it.
    std::filesystem::current_path(mOldCwd);
}

std::string ReadVirtual(const std::string& name, int mode) {
    TFile file;
    // Differs from an empty file, which gives an empty string.
    if (!file.Open(name.c_str(), static_cast<eFileMode>(mode))) return "<missing>";
    std::string all;
    char buffer[256];
    while (unsigned long n = file.Read(buffer, sizeof buffer)) all.append(buffer, n);
    return all;
}

}  // namespace kxtest

kxtest::NoFileGrowth::NoFileGrowth() {
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    mOldLimit = limit.rlim_cur;
    // Ignored before the limit drops, as the signal would otherwise end the process instead of
    // letting the write fail.
    mOldHandler = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard one stays, so the old value can be set again without
    // extra rights.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

kxtest::NoFileGrowth::~NoFileGrowth() {
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(mOldLimit);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, mOldHandler);
}
