/*
 * Holds the engine's settings as one process-wide map of text to text, with the window icon kept
 * beside it. SetConfig stores a value and then acts on a few special keys, while GetConfig and
 * IsEnabled only read. The map needs no platform object, so settings can be made before one exists
 * and last until ClearConfig.
 */
#include <map>

#include "core/foundation/encrypt.h"
#include "core/platform/platform.h"
#include "core/text/textgraphic.h"

// The keys are plain pointers to literals, so they have their values before any static initialiser
// runs and can be used that early.
const char* const TPlatform::kKXGameMedalName = "kxgamemedalname";
const char* const TPlatform::kKXGameModeName = "kxgamemodename";
const char* const TPlatform::kKXGameHandle = "kxgamehandle";
const char* const TPlatform::kVerboseDebug = "verbosedebug";
const char* const TPlatform::kOverlayWindowMouseEvents = "overlaymouse";
const char* const TPlatform::kAutoMergeMask = "automergemask";
const char* const TPlatform::kUTF8Mode = "utf8mode";
const char* const TPlatform::kTextGraphicSpriteRender = "textspriterender";
const char* const TPlatform::kEncryptionKey = "encryptionkey";
const char* const TPlatform::kGameVersion = "version";
const char* const TPlatform::kGameName = "gamename";
const char* const TPlatform::kInstallKey = "installkey";
const char* const TPlatform::kEarlyView = "earlyview";
const char* const TPlatform::kComputerId = "computerid";
const char* const TPlatform::kCheatMode = "cheatmode";
const char* const TPlatform::kDesktopId = "desktopid";
const char* const kCheatCode = "cheatcode";

namespace {
const unsigned char* sWindowIcon = nullptr;
size_t sWindowIconSize = 0;
// Function-local, so the game can fill it from static initialisers before main.
std::map<str, str>& ConfigMap() {
    static std::map<str, str> map;
    return map;
}
}  // namespace

void TPlatform::SetConfig(str key, str value) {
    auto& map = ConfigMap();
    map[key] = value;
    // Either key may arrive last, so both run the check; while one is still empty, the cheat mode
    // stays as it was. Indexing adds a missing key as empty text, and GetConfig then returns that
    // instead of the caller's default.
    if (key == kEncryptionKey || key == kCheatCode) {
        str cheat = map[str(kCheatCode)];
        str keyText = map[str(kEncryptionKey)];
        if (cheat.length() && keyText.length()) {
            TEncrypt enc(keyText);
            bool match = enc.DecryptStr(cheat) == map[str(kComputerId)];
            map[str(kCheatMode)] = match ? "1" : "0";
        }
    } else if (key == "legacylinewrap") {
        TTextGraphic::mLegacyLineWrap = true;
    }
}

str TPlatform::GetConfig(str key, str defaultValue) {
    auto& map = ConfigMap();
    auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

bool TPlatform::IsEnabled(str key) { return GetConfig(key, "").to_int() != 0; }

void TPlatform::ClearConfig() { ConfigMap().clear(); }

void TPlatform::SetWindowIcon(const unsigned char* png, size_t size) {
    sWindowIcon = png;
    // Without a picture the size is forced to 0, whatever the caller passed.
    sWindowIconSize = png ? size : 0;
}

const unsigned char* TPlatform::GetWindowIcon(size_t* size) {
    *size = sWindowIconSize;
    return sWindowIcon;
}
