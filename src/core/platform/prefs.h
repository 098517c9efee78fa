#pragma once
// TPrefs: the encrypted preference store "user:prefs.dat". Values are byte strings under a
// name, in slots (slot 0 shared by all players, slot n + 1 for player n), grouped by install
// key so that one file serves several installations. Every name and value is encrypted
// with the game's key text (configuration value "encryptionkey").
//
// The file is a run of chunks: a 4-byte tag, a 32-bit little-endian length (1 to
// 0x400000) and the data. "IKEY" holds the cipher text of an install key and its 0 byte,
// "USER" a plain 16-bit slot number, "KVPR" the cipher text of a 16-bit name length (with
// the name's 0 byte), the name, its 0 byte and the value bytes.
//
// Slot 0 of every install key also holds "#prefscheck", a CRC-32 of that key's other values,
// written with the file and taken out again when it is read: a value garbled inside its
// cipher text, or values cut off the end of the file, no longer match it. Files written
// before it was kept have none: they are read as before, but since a cut where a value ends
// cannot be told in them, such a file is named in the log as an older game's (not as
// damaged: Unchecked tells its reader to look at what it holds) and kept aside as found (see
// below) before it is first rewritten with the check.
//
// A damaged file loads all it can: a chunk that cannot be read costs only itself (see
// TPrefsChunks), and the file as found is kept as "prefs.dat.damaged" beside it before it is
// first rewritten (one kept copy: a later damaged file replaces it).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/encrypt.h"
#include "core/foundation/str.h"

class TPrefs : public TEncrypt {
public:
    // Slots above this cannot be read back, so none is made.
    static const unsigned kMaxSlot = 1024;
    // Largest chunk a reader accepts.
    static const uint32_t kMaxChunk = 0x400000;

    explicit TPrefs(bool saveEnabled);

    unsigned GetNumUsers() const;
    str GetStr(str name, str defaultValue, int user) const;
    int GetInt(str name, int defaultValue, int user) const;
    // -1 when the slot or the name does not exist; the stored size when buffer is null or
    // too small (nothing copied); otherwise 0 after copying.
    int GetBinary(str name, void* buffer, unsigned size, int user) const;
    // Store a value, creating the slot and every slot below it; with save set the file is
    // rewritten. A value too large for the file, or a player beyond the last slot, is
    // refused with a debug line.
    void SetStr(str name, str value, int user, bool save);
    void SetInt(str name, int value, int user, bool save);
    void SetBinary(str name, const void* data, unsigned size, int user, bool save);
    // Removes a player's slot, so later players move down. Nothing is saved.
    void DeleteUser(unsigned player);

    void LoadPrefs();
    // Rewrites the whole file (when saving is enabled), replacing it only once the new one
    // is completely on the disk. False when it could not be written; the save-failure hook
    // is then told why.
    bool SavePrefs();
    // Reads the older XML form of the file.
    void LoadXMLPrefs();

    // Called with the reason (the system's error text) whenever a save fails.
    using TSaveFailedHook = void (*)(const str& reason);
    static void SetSaveFailedHook(TSaveFailedHook hook) { sSaveFailed = hook; }
    const str& FileName() const { return mFileName; }
    // Where a damaged file is kept aside before it is rewritten.
    str DamagedCopyName() const { return mFileName + ".damaged"; }
    // A reader found one of the values damaged: the file as it was found at loading is kept
    // aside before the file is next rewritten (once in the store's life).
    void KeepAside(const str& why);
    // Whether the file was found damaged: it is kept aside, or will be at the next save.
    bool FoundDamaged() const { return mDamaged; }
    // Whether the current installation's values were read without a check value (a file an
    // older game wrote): a cut where a value ends cannot be told by the store, only by what
    // its reader knows the values to be.
    bool Unchecked() const { return mUnchecked; }

private:
    using TValue = std::vector<int8_t>;
    using TSlot = std::map<str, TValue>;
    using TSlots = std::vector<TSlot>;

    const TValue* Find(const str& name, int user) const;
    void Store(const str& name, TValue value, int user, bool save);
    static TValue ToVec(const str& s);
    void AppendEncrypted(std::vector<char>& out, const std::vector<char>& plain);
    void AppendChunk(std::vector<char>& out, const char* tag, const std::vector<char>& data);
    void GetChunk(const TSlot& slot, std::vector<char>& out);
    // A value's or key's cipher text to its plain text; false when it does not decrypt to
    // whole blocks with sound padding.
    bool Decrypt(const std::vector<char>& cipher, std::vector<char>& plain);
    void SelectInstallKey(str key);
    // The check value of one install key's slots (its own "prefscheck" left out).
    static uint32_t Check(const TSlots& slots);
    // Takes the check values out of the records read, and names the keys whose values do
    // not match theirs; the keys that have none go to `unchecked`.
    std::vector<str> VerifyChecks(std::vector<str>* unchecked);
    // Names what loading found damaged in one line, and has the file kept aside. `renamed`:
    // the only record's key (`misnamed`) was taken as the first key's; `keysRead`: the install
    // keys of the records the file holds.
    void ReportDamage(const std::vector<size_t>& damage, bool renamed, const str& misnamed, const str& firstKey,
                      const std::set<str>& keysRead);

    std::map<str, TSlots> mRecords;
    TSlots* mCurrent = nullptr;
    str mKeyText;
    str mFileName;
    str mInstallKey;
    bool mSaveEnabled;
    std::string mFound;       // the file as it was found at loading
    bool mKeepAside = false;  // it is to be kept aside as found (damaged, or an older game's)
    bool mKeptAside = false;  // it has been kept aside
    bool mDamaged = false;    // it was found damaged
    bool mUnchecked = false;  // the current installation's values hold no check value
    static TSaveFailedHook sSaveFailed;
};
