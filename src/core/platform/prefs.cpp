#include "core/platform/prefs.h"

#include <cstring>
#include <string>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"

namespace {
void PutLe(std::vector<char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Text of bytes up to their first 0 or their end.
str BoundedText(const char* p, size_t n) { return str(p, strnlen(p, n)); }

// Cipher text length of a plain text: rounded down to a block, plus one block of padding.
uint32_t CipherLength(size_t plain) { return static_cast<uint32_t>(plain / 8 * 8 + 8); }

// The text of "install.txt" when it can be opened.
bool ReadInstallFile(str* text) {
    TFile file;
    if (!file.Open("install.txt", kFileReadText)) return false;
    long size = file.Size();
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    *text = str(bytes.c_str());
    return true;
}
}  // namespace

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

bool TPrefs::ReadChunk(TFile& file, std::vector<char>& data, char* tag) {
    char head[8];
    if (file.Read(head, 8) != 8) return false;
    memcpy(tag, head, 4);
    uint32_t length = LoadLE32(head + 4);
    if (length == 0 || length > kMaxChunk) return false;
    data.resize(length);
    if (file.Read(data.data(), length) != length) return false;
    if (tag[0] == 'U') return true;
    std::vector<char> plain(length);
    if (DecryptBinary(data.data(), length, plain.data(), length, false) != 0 || GetLastSize() <= 0) return false;
    plain.resize(static_cast<size_t>(GetLastSize()));
    data.swap(plain);
    return true;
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
    char two[2];
    if (file.Read(two, 2) == 2 && two[0] == '<' && two[1] == '>') {
        file.Close();
        LoadXMLPrefs();
        SavePrefs();
        return;
    }
    file.Seek(0, kSeekStart);
    std::vector<char> data;
    char tag[4];
    if (!ReadChunk(file, data, tag) || tag[0] != 'I') {
        WriteDbg("TPrefs: %s does not start with an install key; nothing loaded", mFileName.c_str());
        return;
    }
    str key = BoundedText(data.data(), data.size()).downcase();
    if (adopt) SelectInstallKey(key);

    size_t slot = 0;
    for (;;) {
        // A clean end of the file ends loading quietly; anything else is damage.
        if (file.Tell() >= file.Size()) return;
        if (!ReadChunk(file, data, tag)) break;
        if (tag[0] == 'K') {
            size_t nameLength = data.size() >= 2 ? LoadLE16(data.data()) : 0;
            if (data.size() < 2 || data.size() < nameLength + 2 || !memchr(data.data() + 2, 0, nameLength)) break;
            const char* name = data.data() + 2;
            const int8_t* value = reinterpret_cast<const int8_t*>(name + nameLength);
            TSlots& slots = mRecords[key];
            if (slots.size() < slot + 1) slots.resize(slot + 1);
            slots[slot][str(name)] = TValue(value, reinterpret_cast<const int8_t*>(data.data() + data.size()));
        } else if (tag[0] == 'U') {
            if (data.size() < 2) break;
            slot = LoadLE16(data.data());
            if (slot > kMaxSlot) break;
            TSlots& slots = mRecords[key];
            if (slots.size() < slot + 1) slots.resize(slot + 1);
        } else if (tag[0] == 'I') {
            key = BoundedText(data.data(), data.size()).downcase();
        } else {
            break;
        }
    }
    WriteDbg("TPrefs: %s is damaged at byte %ld; the rest is not loaded", mFileName.c_str(), file.Tell());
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

void TPrefs::SavePrefs() {
    if (!mSaveEnabled) return;
    auto keyChunk = [this](std::vector<char>& out, const str& key) {
        std::vector<char> plain(key.c_str(), key.c_str() + key.length() + 1);
        std::vector<char> cipher;
        AppendEncrypted(cipher, plain);
        AppendChunk(out, "IKEY", cipher);
    };
    std::vector<char> out;
    keyChunk(out, mInstallKey);
    for (const auto& [key, slots] : mRecords) {
        keyChunk(out, key);
        for (size_t i = 0; i < slots.size(); ++i) {
            std::vector<char> number;
            PutLe(number, static_cast<uint32_t>(i), 2);
            AppendChunk(out, "USER", number);
            GetChunk(slots[i], out);
        }
    }
    TFile::ReplaceContents(mFileName, out.data(), out.size());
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
