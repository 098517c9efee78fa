// The preference loader on any bytes (chunks or the older XML form), then reads of what
// it loaded.

#include <cstdint>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"

// Puts the input in place as the preference file, constructs the preferences over it, reads four
// names in three types for several users, then writes and deletes a user. No value is checked;
// only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
    TFile::ShutDownFileSystem();
    TFile::AddMemoryFile("user:prefs.dat", size ? data : reinterpret_cast<const uint8_t*>(""), size);
    TPrefs prefs(false);
    unsigned users = prefs.GetNumUsers();
    char buffer[16];
    // With 2 users this runs -1, 0, 1, 2, so both ends lie outside the count; the cap bounds the
    // work when a file claims many.
    for (int user = -1; user <= static_cast<int>(users) && user < 4; ++user) {
        for (const char* name : {"name", "score", "blob", "music"}) {
            prefs.GetStr(name, "", user);
            prefs.GetInt(name, 0, user);
            prefs.GetBinary(name, buffer, sizeof buffer, user);
        }
    }
    prefs.SetStr("name", "fuzz", static_cast<int>(users), false);
    prefs.DeleteUser(0);
    return 0;
}
