#include "core/platform/prefs.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include <zlib.h>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/prefschunks.h"

namespace {
void PutLe(std::vector<char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Text of bytes up to their first 0 or their end.
str BoundedText(const char* p, size_t n) { return n ? str(p, strnlen(p, n)) : str(); }

// The value in slot 0 of every install key that holds the check of the others. Its name
// comes before every other in name order, so it is the first value of the record in the
// file: values cut off behind it no longer match it.
const char* const kCheckName = "#prefscheck";

// (zlib's crc32 of a null buffer is its starting value, not the CRC passed in.)
uint32_t Crc(uint32_t crc, const void* p, size_t n) {
    return n ? static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(p), static_cast<uInt>(n))) : crc;
}

// Cipher text length of a plain text: rounded down to a block, plus one block of padding.
uint32_t CipherLength(size_t plain) { return static_cast<uint32_t>(plain / 8 * 8 + 8); }

// The text of "install.txt" when it can be opened.
bool ReadInstallFile(str* text) {
    std::string bytes;
    if (!TFile::ReadAll("install.txt", &bytes, kFileReadText)) return false;
    *text = str(bytes.c_str());
    return true;
}
}  // namespace

TPrefs::TSaveFailedHook TPrefs::sSaveFailed = nullptr;

TPrefs::TPrefs(bool saveEnabled)
    : TEncrypt(TPlatform::GetConfig(TPlatform::kEncryptionKey, "")),
      mKeyText(TPlatform::GetConfig(TPlatform::kEncryptionKey, "")),
      mFileName("user:prefs.dat"),
      mSaveEnabled(saveEnabled) {
    if (mKeyText.empty()) WriteDbg("ERROR: No encryption key set before TPrefs construction!");
    mInstallKey = TPlatform::GetConfig(TPlatform::kInstallKey, "");
    if (mInstallKey.empty()) mInstallKey = "unknown";
    LoadPrefs();
}

void TPrefs::SelectInstallKey(str key) {
    mInstallKey = key.downcase();
    mCurrent = &mRecords[mInstallKey];
}

unsigned TPrefs::GetNumUsers() const { return mCurrent && !mCurrent->empty() ? unsigned(mCurrent->size() - 1) : 0; }

const TPrefs::TValue* TPrefs::Find(const str& name, int user) const {
    if (!mCurrent || user < -1 || static_cast<size_t>(user + 1) >= mCurrent->size()) return nullptr;
    const TSlot& slot = (*mCurrent)[static_cast<size_t>(user + 1)];
    auto it = slot.find(name);
    return it == slot.end() ? nullptr : &it->second;
}

str TPrefs::GetStr(str name, str defaultValue, int user) const {
    const TValue* v = Find(name, user);
    if (!v) return defaultValue;
    return BoundedText(reinterpret_cast<const char*>(v->data()), v->size());
}

int TPrefs::GetInt(str name, int defaultValue, int user) const {
    return GetStr(name, str::getFormatted("%d", defaultValue), user).to_int();
}

int TPrefs::GetBinary(str name, void* buffer, unsigned size, int user) const {
    const TValue* v = Find(name, user);
    if (!v) return -1;
    if (!buffer || v->size() > size) return static_cast<int>(v->size());
    if (!v->empty()) memcpy(buffer, v->data(), v->size());
    return 0;
}

TPrefs::TValue TPrefs::ToVec(const str& s) {
    TValue v(s.c_str(), s.c_str() + s.length());
    v.push_back(0);
    return v;
}

void TPrefs::Store(const str& name, TValue value, int user, bool save) {
    if (user < -1 || static_cast<unsigned>(user + 1) > kMaxSlot) {
        WriteDbg("TPrefs: no slot for player %d, %s not stored", user, name.c_str());
        return;
    }
    size_t nameLength = name.length() + 1;
    if (nameLength > 0xFFFF || CipherLength(2 + nameLength + value.size()) > kMaxChunk) {
        WriteDbg("TPrefs: value %s of %zu bytes is too large to save, not stored", name.c_str(), value.size());
        return;
    }
    size_t slot = static_cast<size_t>(user + 1);
    if (mCurrent->size() < slot + 1) mCurrent->resize(slot + 1);
    (*mCurrent)[slot][name] = std::move(value);
    if (save) SavePrefs();
}

void TPrefs::SetStr(str name, str value, int user, bool save) { Store(name, ToVec(value), user, save); }

void TPrefs::SetInt(str name, int value, int user, bool save) {
    SetStr(name, str::getFormatted("%d", value), user, save);
}

void TPrefs::SetBinary(str name, const void* data, unsigned size, int user, bool save) {
    const int8_t* p = static_cast<const int8_t*>(data);
    Store(name, p ? TValue(p, p + size) : TValue(), user, save);
}

void TPrefs::DeleteUser(unsigned player) {
    if (mCurrent && static_cast<size_t>(player) + 1 < mCurrent->size()) mCurrent->erase(mCurrent->begin() + player + 1);
}

bool TPrefs::Decrypt(const std::vector<char>& cipher, std::vector<char>& plain) {
    // The writer pads every cipher text with 1 to 8 bytes to whole blocks of 8.
    if (cipher.empty() || cipher.size() % 8 != 0) return false;
    plain.assign(cipher.size(), 0);
    unsigned length = static_cast<unsigned>(cipher.size());
    if (DecryptBinary(cipher.data(), length, plain.data(), length, false) != 0) return false;
    int size = GetLastSize();
    if (size <= 0 || static_cast<size_t>(size) >= cipher.size() || static_cast<size_t>(size) + 8 < cipher.size())
        return false;
    plain.resize(static_cast<size_t>(size));
    // Every padding byte holds the padding's length: a damaged last block seldom does, though
    // its last byte alone often passes.
    std::vector<char> again;
    AppendEncrypted(again, plain);
    return again == cipher;
}

uint32_t TPrefs::Check(const TSlots& slots) {
    uint32_t crc = static_cast<uint32_t>(crc32(0, Z_NULL, 0));
    for (size_t i = 0; i < slots.size(); ++i) {
        uint8_t number[2] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
        crc = Crc(crc, number, 2);
        for (const auto& [name, value] : slots[i]) {
            if (i == 0 && name == kCheckName) continue;
            uint8_t size[4];
            for (int b = 0; b < 4; ++b) size[b] = static_cast<uint8_t>(value.size() >> (8 * b));
            crc = Crc(crc, name.c_str(), name.length() + 1);
            crc = Crc(crc, size, 4);
            crc = Crc(crc, value.data(), value.size());
        }
    }
    return crc;
}

std::vector<str> TPrefs::VerifyChecks(std::vector<str>* unchecked) {
    std::vector<str> failed;
    for (auto& [key, slots] : mRecords) {
        auto it = slots.empty() ? TSlot::iterator() : slots[0].find(kCheckName);
        if (slots.empty() || it == slots[0].end()) {
            // (The record this installation starts with before anything is read holds no
            // slot at all.)
            if (!slots.empty()) unchecked->push_back(key);
            continue;
        }
        TValue stored = std::move(it->second);
        slots[0].erase(it);
        if (stored.size() != 4 || LoadLE32(stored.data()) != Check(slots)) failed.push_back(key);
    }
    return failed;
}

void TPrefs::KeepAside(const str& why) {
    if (mFound.empty()) return;
    WriteDbg("TPrefs: %s is damaged: %s; the file as found is kept aside", mFileName.c_str(), why.c_str());
    mDamaged = true;
    if (!mKeptAside) mKeepAside = true;
}

void TPrefs::LoadPrefs() {
    str installText;
    bool adopt = false;
    if (ReadInstallFile(&installText)) {
        if (installText.empty()) {
            adopt = true;
        } else {
            mInstallKey = installText;
        }
    }
    SelectInstallKey(mInstallKey);

    TFile file;
    if (!file.Open(mFileName, kFileRead)) return;
    long fileSize = file.Size();
    std::vector<char> bytes(fileSize > 0 ? static_cast<size_t>(fileSize) : 0);
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    file.Close();
    if (bytes.empty()) {
        WriteDbg("TPrefs: %s is empty (0 bytes); no player can be read from it", mFileName.c_str());
        return;
    }
    if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '>') {
        LoadXMLPrefs();
        SavePrefs();
        return;
    }
    mFound.assign(bytes.begin(), bytes.end());

    // Every chunk decoded; a chunk that cannot be read stays as a damaged item of the kind
    // its tag is nearest to, so that what follows it is still placed right.
    struct TItem {
        TPrefsChunks::TChunk chunk;
        bool sound;
        str text;       // an install key's text, a value's name
        size_t slot;    // a slot number
        TValue value;
    };
    std::vector<TItem> items;
    for (const TPrefsChunks::TChunk& chunk : TPrefsChunks::Scan(bytes.data(), bytes.size())) {
        TItem item{chunk, false, str(), 0, TValue()};
        if (chunk.damaged) {
            items.push_back(std::move(item));
            continue;
        }
        std::vector<char> data(bytes.data() + chunk.at + 8, bytes.data() + chunk.end);
        std::vector<char> plain;
        if (chunk.kind == TPrefsChunks::kUser) {
            item.slot = LoadLE16(data.data());
            item.sound = true;
        } else if (Decrypt(data, plain)) {
            if (chunk.kind == TPrefsChunks::kInstall) {
                item.text = BoundedText(plain.data(), plain.size());
                item.sound = TPrefsChunks::IsPlainText(item.text.c_str(), item.text.length());
            } else {
                // A name length, the name and its 0 byte, then the value.
                size_t nameLength = plain.size() >= 2 ? LoadLE16(plain.data()) : 0;
                const char* name = plain.data() + 2;
                if (nameLength > 0 && plain.size() >= nameLength + 2 && name[nameLength - 1] == 0 &&
                    TPrefsChunks::IsPlainText(name, nameLength - 1)) {
                    item.text = str(name);
                    item.value.assign(reinterpret_cast<const int8_t*>(name + nameLength),
                                      reinterpret_cast<const int8_t*>(plain.data() + plain.size()));
                    item.sound = true;
                }
            }
        }
        items.push_back(std::move(item));
    }
    if (items.empty()) return;
    if (items[0].sound && items[0].chunk.kind != TPrefsChunks::kInstall) {
        WriteDbg("TPrefs: %s is damaged: it does not start with an install key; nothing loaded", mFileName.c_str());
        mDamaged = mKeepAside = true;
        return;
    }

    // The first chunk names the installation that saved last, which always has a record of
    // its own. A record whose own key cannot be read is that installation's when no other
    // record is; otherwise its values are dropped.
    bool firstKnown = items[0].sound;
    str firstKey = firstKnown ? items[0].text.downcase() : mInstallKey;
    std::set<str> recordKeys;
    size_t records = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].chunk.kind != TPrefsChunks::kInstall) continue;
        ++records;
        if (items[i].sound) recordKeys.insert(items[i].text.downcase());
    }
    if (adopt) {
        str adopted = firstKnown || recordKeys.empty() ? firstKey : *recordKeys.begin();
        SelectInstallKey(adopted);
    }
    // The only record, under a key that reads as text but is neither the one named first nor
    // the one of this installation: its key was damaged into other text. Its players are
    // the installation's named first.
    // (Values right behind the first key are its own: no other record is its record then.)
    bool firstHoldsValues = items.size() > 1 && items[1].chunk.kind != TPrefsChunks::kInstall;
    bool renamed = firstKnown && !firstHoldsValues && records == 1 && recordKeys.size() == 1 &&
                   !recordKeys.count(firstKey) && !recordKeys.count(mInstallKey);
    str misnamed = renamed ? *recordKeys.begin() : str();

    std::vector<size_t> damage;
    std::set<str> keysRead;  // the install keys whose records the file holds
    bool haveKey = false;
    str key;
    long slot = -1, last = -1;
    bool trustSlot = false;  // a chunk was lost since the last slot, so the next may skip numbers
    auto makeSlot = [&](long s) {
        slot = last = s;
        TSlots& slots = mRecords[key];
        if (slots.size() < static_cast<size_t>(s) + 1) slots.resize(static_cast<size_t>(s) + 1);
    };
    for (TItem& item : items) {
        bool lost = !item.sound;
        switch (item.chunk.kind) {
            case TPrefsChunks::kInstall:
                if (item.sound) {
                    key = item.text.downcase();
                    if (renamed && key == misnamed) key = firstKey;
                    haveKey = true;
                    keysRead.insert(key);
                } else {
                    haveKey = !recordKeys.count(firstKey);
                    key = firstKey;
                }
                slot = last = -1;
                trustSlot = false;
                break;
            case TPrefsChunks::kUser:
                if (!haveKey) {
                    lost = true;
                } else if (!item.sound) {
                    // The next slot's marker: its values follow it.
                    makeSlot(std::min<long>(last + 1, kMaxSlot));
                    trustSlot = true;
                } else {
                    long s = static_cast<long>(item.slot);
                    // The writer numbers slots 0, 1, 2...; a number out of that order with
                    // nothing lost before it is a damaged number.
                    if (s != last + 1 && !(trustSlot && s > last && s <= static_cast<long>(kMaxSlot))) {
                        lost = true;
                        s = last + 1;
                    }
                    if (s > static_cast<long>(kMaxSlot)) {
                        slot = -1;
                    } else {
                        makeSlot(s);
                    }
                    trustSlot = false;
                }
                break;
            case TPrefsChunks::kValue:
                if (item.sound && haveKey && slot >= 0) {
                    mRecords[key][static_cast<size_t>(slot)][item.text] = std::move(item.value);
                } else {
                    lost = true;
                    trustSlot = true;
                }
                break;
            default:
                lost = true;
                trustSlot = true;
                break;
        }
        if (lost) damage.push_back(item.chunk.at);
    }
    ReportDamage(damage, renamed, misnamed, firstKey, keysRead);
}

void TPrefs::ReportDamage(const std::vector<size_t>& damage, bool renamed, const str& misnamed, const str& firstKey,
                          const std::set<str>& keysRead) {
    const char* file = mFileName.c_str();
    // Every record holds a value (its check, or in older files the values of slot 0): the
    // record of the installation named first, and every record whose key the file holds. A
    // record without one was cut off after its key.
    auto holdsNoValue = [this](const str& key) {
        auto record = mRecords.find(key);
        if (record == mRecords.end()) return true;
        for (const TSlot& slot : record->second)
            if (!slot.empty()) return false;
        return true;
    };
    bool firstEmpty = holdsNoValue(firstKey);
    str emptyKey;
    for (const str& key : keysRead)
        if (emptyKey.empty() && holdsNoValue(key)) emptyKey = key;
    std::vector<str> unchecked;
    std::vector<str> failed = VerifyChecks(&unchecked);
    mUnchecked = std::find(unchecked.begin(), unchecked.end(), mInstallKey) != unchecked.end();
    if (!damage.empty()) {
        str where;
        for (size_t i = 0; i < damage.size() && i < 8; ++i)
            where += str::getFormatted("%s%zu", i ? ", " : "", damage[i]);
        if (damage.size() > 8) where += ", ...";
        bool one = damage.size() == 1;
        WriteDbg("TPrefs: %s is damaged: %zu %s (at %s %s) cannot be read and %s left out; the rest is loaded", file,
                 damage.size(), one ? "chunk" : "chunks", one ? "byte" : "bytes", where.c_str(), one ? "is" : "are");
    } else if (renamed) {
        WriteDbg("TPrefs: %s is damaged: its only record is under the install key \"%s\", not \"%s\" as the file says; "
                 "its players are kept as \"%s\"'s", file, misnamed.c_str(), firstKey.c_str(), firstKey.c_str());
    } else if (firstEmpty) {
        WriteDbg("TPrefs: %s is damaged: it holds no values of the install key \"%s\" it names first (cut short?)",
                 file, firstKey.c_str());
    } else if (!emptyKey.empty()) {
        WriteDbg("TPrefs: %s is damaged: it holds no values of the install key \"%s\" (cut short?)", file,
                 emptyKey.c_str());
    } else if (!failed.empty()) {
        WriteDbg("TPrefs: %s is damaged: the values of the install key \"%s\" do not match their check value "
                 "(a value garbled or cut off); they are loaded as they read", file, failed[0].c_str());
    } else if (!unchecked.empty()) {
        // Nothing is found wrong, but without the check a file cut where a value ends reads
        // like a whole one (the game tells such cuts by the values it always writes): the file
        // as found is kept until it is rewritten with a check.
        WriteDbg("TPrefs: %s is an older game's file, without a check value for the install key \"%s\": it is read "
                 "with caution, and kept as found before it is first rewritten with one", file, unchecked[0].c_str());
        mKeepAside = true;
        return;
    } else {
        return;
    }
    mDamaged = mKeepAside = true;
}

void TPrefs::AppendChunk(std::vector<char>& out, const char* tag, const std::vector<char>& data) {
    out.insert(out.end(), tag, tag + 4);
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
}

void TPrefs::AppendEncrypted(std::vector<char>& out, const std::vector<char>& plain) {
    std::vector<char> cipher(CipherLength(plain.size()));
    unsigned size = static_cast<unsigned>(plain.size());
    EncryptBinary(plain.data(), size, cipher.data(), static_cast<unsigned>(cipher.size()), false);
    out.insert(out.end(), cipher.begin(), cipher.end());
}

void TPrefs::GetChunk(const TSlot& slot, std::vector<char>& out) {
    for (const auto& [name, value] : slot) {
        std::vector<char> plain;
        PutLe(plain, name.length() + 1, 2);
        plain.insert(plain.end(), name.c_str(), name.c_str() + name.length() + 1);
        plain.insert(plain.end(), value.begin(), value.end());
        std::vector<char> cipher;
        AppendEncrypted(cipher, plain);
        AppendChunk(out, "KVPR", cipher);
    }
}

bool TPrefs::SavePrefs() {
    if (!mSaveEnabled) return true;
    auto keyChunk = [this](std::vector<char>& out, const str& key) {
        std::vector<char> plain(key.c_str(), key.c_str() + key.length() + 1);
        std::vector<char> cipher;
        AppendEncrypted(cipher, plain);
        AppendChunk(out, "IKEY", cipher);
    };
    // The installation named first always has a record with slot 0 and its check, so a file
    // cut short after the install keys is told from one that holds nothing.
    if (mCurrent->empty()) mCurrent->resize(1);
    std::vector<char> out;
    keyChunk(out, mInstallKey);
    for (const auto& [key, slots] : mRecords) {
        keyChunk(out, key);
        for (size_t i = 0; i < slots.size(); ++i) {
            std::vector<char> number;
            PutLe(number, static_cast<uint32_t>(i), 2);
            AppendChunk(out, "USER", number);
            if (i != 0) {
                GetChunk(slots[i], out);
                continue;
            }
            TSlot first = slots[0];
            uint32_t check = Check(slots);
            TValue& value = first[kCheckName];
            value.clear();
            for (int b = 0; b < 4; ++b) value.push_back(static_cast<int8_t>(check >> (8 * b)));
            GetChunk(first, out);
        }
    }
    str reason;
    if (mKeepAside) {
        str copy = DamagedCopyName();
        if (TFile::ReplaceContents(copy, mFound.data(), mFound.size(), &reason)) {
            WriteDbg("TPrefs: the %s %s as it was found is kept as %s before it is rewritten",
                     mDamaged ? "damaged" : "older game's", mFileName.c_str(), copy.c_str());
            mKeepAside = false;
            mKeptAside = true;
        }
    }
    if (TFile::ReplaceContents(mFileName, out.data(), out.size(), &reason)) return true;
    if (sSaveFailed) sSaveFailed(reason);
    return false;
}

void TPrefs::LoadXMLPrefs() {
    TXmlNode file;
    file.ParseFile(mFileName.c_str());
    TXmlNode decrypted;
    TXmlNode* doc = &file;
    if (!mKeyText.empty()) {
        doc = &decrypted;
        TXmlNode* data1 = file.GetChild("data1");
        TXmlNode* data2 = file.GetChild("data2");
        if (data1 && data2) {
            str plain = DecryptStr(data1->GetAttribute("data"));
            uint32_t sum = 0;
            for (unsigned i = 0; i < plain.length(); ++i)
                sum ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(plain.c_str()[i]))) << (8 * (i % 4));
            if (static_cast<int32_t>(sum) == data2->GetAttribute("data").to_int()) decrypted.ParseString(plain.c_str());
            else WriteDbg("TPrefs: %s: checksum does not match; nothing loaded", mFileName.c_str());
        }
    }

    str installText;
    if (ReadInstallFile(&installText)) {
        if (!installText.empty()) {
            mInstallKey = installText;
        } else if (TXmlNode* install = doc->GetChild("install")) {
            mInstallKey = install->GetAttribute("kxinstallkey");
        }
    }

    str name;
    TXmlNode* node = nullptr;
    doc->ResetChildren();
    while (doc->GetNextChild(&name, &node)) {
        if (name != "install") continue;
        TSlots& slots = mRecords[node->GetAttribute("kxinstallkey").downcase()];
        str childName;
        TXmlNode* child = nullptr;
        node->ResetChildren();
        for (size_t index = 0; node->GetNextChild(&childName, &child); ++index) {
            if (slots.size() < index + 1) slots.resize(index + 1);
            str attribute, value;
            child->ResetAttributes();
            while (child->GetNextAttribute(&attribute, &value)) slots[index][attribute] = ToVec(value);
        }
    }
    SelectInstallKey(mInstallKey);
}
