#pragma once
// TFile: a file opened by its virtual name. Names are looked up, lower-cased, in one
// process-wide resource map filled by scanning the asset folder, its pack files and the
// "user:" and "common:" folders; the location found decides the back end (a loose disk
// file, a pack member or a block of memory). The kx_* functions (kxfile.h) wrap it for
// code written against stdio.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/foundation/str.h"

// How a file is opened. Read-as-text drops CR bytes from pack members and memory blocks;
// loose files are read unchanged. The write modes truncate, the append modes add.
enum eFileMode : int {
    kFileRead = 0,
    kFileReadText = 1,
    kFileWrite = 2,
    kFileWriteText = 3,
    kFileAppend = 4,
    kFileAppendText = 5,
};

// Seek origins are the engine's own, not stdio's.
enum eFileSeek : int {
    kSeekCurrent = 0,
    kSeekStart = 1,
    kSeekEnd = 2,
};

// A file's bytes held whole and read-only, shared by whoever reads them: a mapping of the
// file where its back end can give one, else a copy. They stay valid while anyone holds them,
// whatever becomes of the handle they were taken from.
using TFileBytes = std::shared_ptr<const std::string_view>;

// One back end behind a TFile handle.
class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(str location, eFileMode mode) = 0;
    virtual void Close() = 0;
    // Steps back over the byte delivered last.
    virtual void Unget() = 0;
    virtual void Seek(long offset, eFileSeek origin) = 0;
    virtual long Size() = 0;
    virtual long Tell() = 0;
    virtual unsigned long Read(void* buffer, unsigned long count) = 0;
    virtual unsigned long Write(const void* buffer, unsigned long count) = 0;
    virtual bool AtEOF() = 0;
    // The whole file mapped read-only, or null when this back end cannot map it.
    virtual TFileBytes Map() { return nullptr; }
};

// Where the platform keeps its folders on this machine (see TFile::LocateFolders).
struct TFileFolders {
    str user;
    str common;
    str desktop;
};

class TFile {
public:
    using TResourceMap = std::map<str, str>;

    TFile();
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Translates the name and opens it; false when the name does not translate or the
    // back end refuses. An open handle is closed first.
    bool Open(str name, eFileMode mode);
    // Opens a location the name map already resolved ("@" pack member, "&" memory file or
    // a disk path), without looking any name up.
    bool OpenLocation(str location, eFileMode mode);
    void Close();
    bool IsOpen() const { return mData != nullptr; }

    void Seek(long offset, eFileSeek origin);
    long Size();          // 0 when unopened
    long Tell();          // -1 when unopened
    unsigned long Read(void* buffer, unsigned long count);
    unsigned long Write(const void* buffer, unsigned long count);
    void Unget();
    bool AtEOF();         // true when unopened
    // The whole file's bytes: mapped when the back end can (a loose file: nothing is copied
    // and pages come in as they are read), else read into memory of their own. Null when the
    // handle is unopened or the file could not be read whole. The position is left at the end.
    TFileBytes ReadWhole();

    // True when the name translates for reading.
    static bool Exists(str name);
    // The whole file (as much of it as could be read) in `bytes`; false when it cannot be
    // opened.
    static bool ReadAll(str name, std::string* bytes, eFileMode mode = kFileRead);
    // A disk file of a folder other accounts can write to (the common folder), read without
    // trusting what has its name: no link is followed and only a plain file of one name is
    // read (a pipe would hold the reader, a link or a second name could show another file of
    // the player's to the folder). At most `largest` bytes in `bytes`. 0 when read; ENOENT
    // when there is none; ELOOP for a link, EINVAL for anything but a plain file of one name
    // (a folder, a pipe, a hard link); otherwise the system's error.
    static int ReadSharedFile(str name, std::string* bytes, unsigned long largest);
    // The same for a location TranslateResource gave. This and ReplaceContentsAt touch none of
    // the virtual names' tables: a thread other than the main thread may call them.
    static int ReadSharedFileAt(const str& location, std::string* bytes, unsigned long largest);
    // A file of the asset tree (loose, or a member of a pack lying in the tree) for a
    // program beside the game that may see the tree and nothing else. A name that leaves the
    // tree (a raw path, a player folder, "..", an absolute path, a link out of the tree), a
    // block of memory or a file over `largest` bytes is refused with the reason in `why`; a
    // name that is simply not there leaves `why` empty.
    static bool ReadAssetTreeFile(const std::string& name, std::string* bytes, std::string* why,
                                  unsigned long largest);
    // The location of a virtual name: a disk path, "@..." for a pack member, "&..." for a
    // memory block; empty when there is none.
    static str TranslateResource(str name, bool forReading);

    // Reads the ignore list and scans the asset folder (relative to the working folder),
    // then the user and common folders when they are set. Adds to the map, never clears it.
    static void ScanForResources();
    static void ScanFolderForResources(str folder, str prefix);
    // Adds (or removes) the blank-separated names of text to the ignore set; the token
    // "-*" empties the set. True when a "-*" was met.
    static bool InternalAddFileMask(const char* text, bool add);
    // Steps through the mapped names below a folder: pass the previous result back in
    // name (empty to start). Non-recursive mode skips names in sub-folders.
    static bool GetNextFile(str folder, str* name, bool recursive);
    // Registers a block of memory under a name (the block must outlive every read); a null
    // pointer removes the name.
    static void AddMemoryFile(str name, const void* data, unsigned long size);
    // Empties the resource map, the ignore set and the list of packs.
    static void ShutDownFileSystem();

    // Replaces the whole file of a virtual name so that a kill, a crash, a power cut or a
    // full disk never leaves it half written or empty: the bytes go to a temporary file in
    // the same folder (NAME.<12 random letters and digits>.tmp, a new file of this writer's
    // own under a name nobody can foretell: nothing found in the folder is written through,
    // and no name planted ahead is in the way), are flushed to the disk, the temporary file
    // is renamed over whatever has the name (a link there is replaced, not followed) and the
    // folder is flushed. Two processes saving the same file at once each rename a whole file:
    // the last rename stays. False (with a debug line, and the system's error text in reason
    // when given) when any step fails; the old file is then untouched. After a save, the
    // temporary files of that name that a killed writer left (this account's own plain
    // files, more than an hour old, named as above or NAME.PID-N.tmp as earlier versions
    // named them) are removed, each with a debug line.
    static bool ReplaceContents(str name, const void* data, unsigned long size, str* reason = nullptr);
    // Gives the disk file of a virtual name another name of the same folder (the first name
    // is gone then): no byte is copied and the file keeps its owner and its permissions. What
    // had the new name is replaced (a link there is replaced, not followed); a link at the
    // old name is moved as it is. 0, or the system's error.
    static int Rename(str from, str to);
    // The same for locations TranslateResource gave: any thread may call it.
    static int RenameAt(const str& fromLocation, const str& toLocation);
    // ReplaceContents for a location TranslateResource gave: any thread may call it.
    static bool ReplaceContentsAt(const str& location, const void* data, unsigned long size, str* reason = nullptr);
    // For tests: called by ReplaceContents with "opened" as soon as the temporary file is
    // open and with "written" once it is on the disk, before it is renamed.
    static void (*sReplaceStepHook)(const char* step);

    // Where "user:", "common:" and "desktop:" live for a game of that name; creates the
    // user and common folders. KESTRELIX_USER_DIR, KESTRELIX_COMMON_DIR and
    // KESTRELIX_DESKTOP_DIR override the defaults.
    static TFileFolders LocateFolders(str gameName);
    // The folder holding "assets": KESTRELIX_RESOURCE_DIR, else the executable's folder
    // or one of its parents, else the install prefix's share folder for the game; empty
    // when none is found.
    static str LocateResourceFolder(str gameName);

    static TResourceMap mResourceMap;
    static std::set<str> mIgnoredFiles;
    static str mUserDir;
    static str mCommonDir;
    static str mDesktopDir;
    static bool mEarlyView;

private:
    std::unique_ptr<TFileData> mData;
};
