#pragma once
// TPlatform: the process-wide facade to the platform. The configuration map and the
// millisecond timer are static and work before the platform object exists.

#include <cstdint>
#include <functional>

#include "core/foundation/str.h"

class TPlatform {
public:
    // Configuration keys.
    static const char* const kKXGameMedalName;
    static const char* const kKXGameModeName;
    static const char* const kKXGameHandle;
    static const char* const kVerboseDebug;
    static const char* const kOverlayWindowMouseEvents;
    static const char* const kAutoMergeMask;
    static const char* const kUTF8Mode;
    static const char* const kTextGraphicSpriteRender;
    static const char* const kEncryptionKey;
    static const char* const kGameVersion;
    static const char* const kGameName;
    static const char* const kInstallKey;
    static const char* const kEarlyView;
    static const char* const kComputerId;
    static const char* const kCheatMode;

    // Stores a value (replacing an old one) and applies its side effects: the cheat
    // check for "encryptionkey" and "cheatcode", legacy line wrapping for "legacylinewrap".
    static void SetConfig(str key, str value);
    static str GetConfig(str key, str defaultValue = str());
    static bool IsEnabled(str key);
    // Empties the configuration map.
    static void ClearConfig();

    // Milliseconds on the monotonic clock since the timer base, saturating at 0 and
    // 2^32 - 1.
    static uint32_t Timer();
    // Makes "now" the timer's zero (the platform data does this when it is built).
    static void ResetTimerBase();
    // A seam for tests: while set, Timer() returns what the source returns.
    using TTimerSource = std::function<uint32_t()>;
    static void SetTimerSource(TTimerSource source);

    static TPlatform* GetInstance() { return mPlatform; }

private:
    static TPlatform* mPlatform;
};

extern const char* const kCheatCode;
