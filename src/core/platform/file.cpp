#include "core/platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/diskfiledata.h"
#include "core/platform/flatfile.h"
#include "core/platform/memoryfile.h"

TFile::TResourceMap TFile::mResourceMap;
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
bool TFile::mEarlyView = false;

namespace {
bool StartsWith(const str& s, const char* prefix) { return strncmp(s.c_str(), prefix, strlen(prefix)) == 0; }

str Lower(str s) { return s.downcase(); }

// A folder name followed by a path below it: "user:", "common:", "desktop:".
struct TNamedFolder {
    const char* prefix;
    const str* path;
};

// Creates the folders down to the file at path, outermost first: those below base, and
// base itself (with the folders above it) when it has gone since the game started, so that
// a player folder removed while the game runs is made again at the next save.
void MakeFoldersBelow(const str& base, const str& path) {
    const char* p = path.c_str();
    bool baseThere = access(base.c_str(), R_OK | W_OK) == 0;
    for (unsigned i = baseThere ? base.length() + 1 : 1; i < path.length(); ++i) {
        if (p[i] != '/') continue;
        std::string folder(p, i);
        if (access(folder.c_str(), R_OK | W_OK) != 0) mkdir(folder.c_str(), 0777);
    }
}

bool IsBelow(const str& path, const str& folder) {
    unsigned n = folder.length();
    return n && path.length() > n && strncmp(path.c_str(), folder.c_str(), n) == 0 && path.c_str()[n] == '/';
}

// Writing below the user or common folder creates the missing folders on the way.
void MakeParentFolders(const str& path) {
    if (IsBelow(path, TFile::mUserDir)) {
        MakeFoldersBelow(TFile::mUserDir, path);
    } else if (IsBelow(path, TFile::mCommonDir)) {
        MakeFoldersBelow(TFile::mCommonDir, path);
    }
}

bool IsDiskLocation(const str& location) {
    return !location.empty() && location.c_str()[0] != '@' && location.c_str()[0] != '&';
}
}  // namespace

TFile::TFile() = default;
TFile::~TFile() = default;

bool TFile::Open(str name, eFileMode mode) {
    Close();
    if (mode < kFileRead || mode > kFileAppendText) return false;
    bool reading = mode <= kFileReadText;
    return OpenLocation(TranslateResource(name, reading), mode);
}

bool TFile::OpenLocation(str location, eFileMode mode) {
    Close();
    if (location.empty() || mode < kFileRead || mode > kFileAppendText) return false;
    bool reading = mode <= kFileReadText;
    std::unique_ptr<TFileData> data;
    char kind = location.c_str()[0];
    if (kind == '@') {
        data = std::make_unique<TFlatFile>();
    } else if (kind == '&') {
        data = std::make_unique<TMemoryFile>();
    } else {
        if (!reading) MakeParentFolders(location);
        data = std::make_unique<TDiskFileData>();
    }
    if (!data->Open(location, mode)) return false;
    mData = std::move(data);
    return true;
}

void TFile::Close() { mData.reset(); }

void TFile::Seek(long offset, eFileSeek origin) {
    if (mData) mData->Seek(offset, origin);
}
long TFile::Size() { return mData ? mData->Size() : 0; }
long TFile::Tell() { return mData ? mData->Tell() : -1; }
unsigned long TFile::Read(void* buffer, unsigned long count) { return mData ? mData->Read(buffer, count) : 0; }
unsigned long TFile::Write(const void* buffer, unsigned long count) { return mData ? mData->Write(buffer, count) : 0; }
void TFile::Unget() {
    if (mData) mData->Unget();
}
bool TFile::AtEOF() { return mData ? mData->AtEOF() : true; }

TFileBytes TFile::ReadWhole() {
    if (!mData) return nullptr;
    if (TFileBytes mapped = mData->Map()) {
        mData->Seek(0, kSeekEnd);
        return mapped;
    }
    const long size = mData->Size();
    const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    // Not zero-filled first: every byte is read over.
    struct TCopy {
        std::unique_ptr<char[]> bytes;
        std::string_view view;
    };
    auto copy = std::make_shared<TCopy>();
    copy->bytes = std::make_unique_for_overwrite<char[]>(n ? n : 1);
    mData->Seek(0, kSeekStart);
    if (n && mData->Read(copy->bytes.get(), n) != n) return nullptr;
    copy->view = std::string_view(copy->bytes.get(), n);
    return TFileBytes(copy, &copy->view);
}

bool TFile::Exists(str name) { return !TranslateResource(name, true).empty(); }

bool TFile::ReadAll(str name, std::string* bytes, eFileMode mode) {
    TFile file;
    if (!file.Open(name, mode)) return false;
    long size = file.Size();
    bytes->resize(size > 0 ? static_cast<size_t>(size) : 0);
    bytes->resize(bytes->empty() ? 0 : file.Read(bytes->data(), bytes->size()));
    return true;
}

str TFile::TranslateResource(str name, bool forReading) {
    str key = Lower(name);
    auto found = mResourceMap.find(key);
    if (found != mResourceMap.end()) return found->second;

    if (StartsWith(key, "::")) {
        // A raw path keeps its spelling. One that looks like a pack or memory location is
        // made explicitly relative so that it can only ever open a disk file.
        str path = name.substr(2);
        if (path.empty() || access(path.c_str(), R_OK) != 0) return str();
        if (path.c_str()[0] == '@' || path.c_str()[0] == '&') path = str("./") + path;
        return path;
    }
    if (forReading && mIgnoredFiles.count(key)) return str();

    const TNamedFolder folders[] = {{"user:", &mUserDir}, {"common:", &mCommonDir}, {"desktop:", &mDesktopDir}};
    for (const auto& folder : folders) {
        if (!StartsWith(key, folder.prefix)) continue;
        // Before the folder is known there is nowhere to put the file.
        if (folder.path->empty()) return str();
        str path = *folder.path + "/" + name.substr(static_cast<unsigned>(strlen(folder.prefix)));
        if (forReading && access(path.c_str(), R_OK | W_OK) != 0) return str();
        mResourceMap[key] = path;
        return path;
    }
    if (StartsWith(key, "assets/") || StartsWith(key, "assets\\")) return TranslateResource(name.substr(7), false);
    return str();
}

int TFile::ReadSharedFile(str name, std::string* bytes, unsigned long largest) {
    return ReadSharedFileAt(TranslateResource(name, false), bytes, largest);
}

int TFile::ReadSharedFileAt(const str& location, std::string* bytes, unsigned long largest) {
    bytes->clear();
    if (!IsDiskLocation(location)) return ENOENT;
    int fd = open(location.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st = {};
    // A second name (a hard link) is no file the game wrote: it renames new files into place.
    int err = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) && st.st_nlink == 1 ? 0 : EINVAL;
    if (!err) {
        bytes->resize(static_cast<size_t>(std::min<long long>(st.st_size, static_cast<long long>(largest))));
        size_t got = 0;
        while (got < bytes->size()) {
            ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes->resize(got);
    }
    close(fd);
    return err;
}

int TFile::Rename(str from, str to) {
    return RenameAt(TranslateResource(from, false), TranslateResource(to, false));
}

int TFile::RenameAt(const str& fromLocation, const str& toLocation) {
    if (!IsDiskLocation(fromLocation) || !IsDiskLocation(toLocation)) return ENOENT;
    return rename(fromLocation.c_str(), toLocation.c_str()) == 0 ? 0 : errno;
}

void TFile::AddMemoryFile(str name, const void* data, unsigned long size) {
    TMemoryFile::AddFile(mResourceMap, name, data, size);
}

void TFile::ShutDownFileSystem() {
    mResourceMap.clear();
    mIgnoredFiles.clear();
    TFlatFile::mFlatFiles.clear();
}

void (*TFile::sReplaceStepHook)(const char* step) = nullptr;

namespace {
void ReachedStep(const char* step) {
    if (TFile::sReplaceStepHook) TFile::sReplaceStepHook(step);
}

constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The random part of a temporary file's name: 12 characters of 62, about 71 bits.
constexpr size_t kRandomPart = 12;

// Bytes from the system's source of randomness (the same as for keys); std::random_device
// (the processor's or the system's source) where the call is missing.
void RandomBytes(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = getrandom(out + got, n - got, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    if (got == n) return;
    std::random_device device;
    for (; got < n; ++got) out[got] = static_cast<unsigned char>(device());
}

std::string RandomPart() {
    // 248 = 4 x 62: a byte at or above it is drawn again, so that every character is as likely.
    std::string part;
    unsigned char bytes[32];
    while (part.size() < kRandomPart) {
        RandomBytes(bytes, sizeof bytes);
        for (unsigned char b : bytes)
            if (b < 248 && part.size() < kRandomPart) part += kNameCharacters[b % 62];
    }
    return part;
}

// Makes a temporary file of this writer's own beside the saved one, named as nobody can
// foretell ("NAME.<12 random letters and digits>.tmp") and created by this call (O_EXCL, no
// link followed): whatever lies in the folder under other names (another copy's temporary
// file, names planted ahead in a folder every account can write to) is never opened, emptied
// or written through, and cannot be in the way. A name that is taken all the same is drawn
// again. -1 with errno set when it cannot be made.
int MakeTemporary(const str& location, str* temp) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temp = str::getFormatted("%s.%s.tmp", location.c_str(), RandomPart().c_str());
        fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fd;
    }
    return fd;
}

// The folder of a disk path, and the name in it.
std::string FolderOf(const str& path) {
    std::string whole = path.c_str();
    size_t slash = whole.rfind('/');
    return slash == std::string::npos ? "." : whole.substr(0, slash ? slash : 1);
}
std::string NameOf(const str& path) {
    std::string whole = path.c_str();
    size_t slash = whole.rfind('/');
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// Whether an entry of a folder is a temporary file ReplaceContents makes for the file named
// `base` there: exactly "BASE.<12 letters or digits>.tmp", or "BASE.<digits>-<digits>.tmp" as
// earlier versions of the game named them.
bool IsTemporaryOf(const char* entry, const std::string& base) {
    if (strncmp(entry, base.c_str(), base.size()) != 0 || entry[base.size()] != '.') return false;
    const char* part = entry + base.size() + 1;
    const char* end = strchr(part, '.');
    if (!end || strcmp(end, ".tmp") != 0) return false;
    const size_t n = static_cast<size_t>(end - part);
    if (n == kRandomPart && strspn(part, kNameCharacters) == n) return true;
    const size_t digits = strspn(part, "0123456789");
    return digits > 0 && part[digits] == '-' && digits + 1 < n && strspn(part + digits + 1, "0123456789") == n - digits - 1;
}

// A writer holds its temporary file for the moment it takes to write and flush it; one this
// old was left by a writer that was killed before its rename.
constexpr time_t kLeftoverAge = 60 * 60;

// Removes the temporary files that killed writers left beside the file at path. Only this
// account's own plain files of exactly that pattern, older than an hour, go: the folder may
// be shared with other accounts (whose files are theirs to mend) and with other machines
// (whose process numbers say nothing here), so age is the only sign of a dead writer. No
// link is followed; the entry itself is removed.
void RemoveLeftovers(const str& path) {
    const std::string folder = FolderOf(path);
    const std::string base = NameOf(path);
    int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    DIR* dir = fdopendir(dirfd);
    if (!dir) {
        close(dirfd);
        return;
    }
    const time_t before = time(nullptr) - kLeftoverAge;
    const uid_t self = geteuid();
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, base)) continue;
        struct stat st = {};
        if (fstatat(dirfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != self || st.st_mtime >= before) continue;
        const int err = unlinkat(dirfd, entry->d_name, 0) == 0 ? 0 : errno;
        const std::string shown = LoggableName(folder + "/" + entry->d_name);
        if (!err)
            WriteDbg("TFile::ReplaceContents: removed %s, left by a writer that did not finish", shown.c_str());
        else
            WriteDbg("TFile::ReplaceContents: cannot remove %s, left by a writer that did not finish: %s",
                     shown.c_str(), strerror(err));
    }
    closedir(dir);
}

// Writes all of the bytes; 0, or the error.
int WriteAll(int fd, const char* p, unsigned long left) {
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        p += n;
        left -= static_cast<unsigned long>(n);
    }
    return 0;
}

// Makes a rename in the folder of path durable.
void SyncFolderOf(const str& path) {
    int dirfd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        fsync(dirfd);
        close(dirfd);
    }
}

// False, with a debug line and the reason, when the location is no disk file (`shown` names it).
bool IsDiskFile(const str& location, const str& shown, str* reason) {
    if (IsDiskLocation(location)) return true;
    WriteDbg("TFile::ReplaceContents: %s is not a disk file", shown.c_str());
    if (reason) *reason = str::getFormatted("%s is not a disk file", shown.c_str());
    return false;
}
}  // namespace

bool TFile::ReplaceContents(str name, const void* data, unsigned long size, str* reason) {
    str location = TranslateResource(name, false);
    return IsDiskFile(location, name, reason) && ReplaceContentsAt(location, data, size, reason);
}

bool TFile::ReplaceContentsAt(const str& location, const void* data, unsigned long size, str* reason) {
    if (!IsDiskFile(location, location, reason)) return false;
    MakeParentFolders(location);
    str temp;
    int fd = MakeTemporary(location, &temp);
    if (fd < 0) {
        int err = errno;
        WriteDbg("TFile::ReplaceContents: cannot write %s: %s", temp.c_str(), strerror(err));
        if (reason) *reason = strerror(err);
        return false;
    }
    ReachedStep("opened");
    int err = WriteAll(fd, static_cast<const char*>(data), size);
    if (!err && fsync(fd) != 0) err = errno;
    if (!err) ReachedStep("written");
    // The rename puts the new file in the place of whatever has the name (a link is replaced,
    // never followed).
    if (!err && rename(temp.c_str(), location.c_str()) != 0) err = errno;
    if (err) {
        WriteDbg("TFile::ReplaceContents: failed to save %s: %s", location.c_str(), strerror(err));
        if (reason) *reason = strerror(err);
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    close(fd);
    SyncFolderOf(location);
    RemoveLeftovers(location);
    return true;
}
