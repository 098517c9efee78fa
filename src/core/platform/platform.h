#pragma once
// TPlatform: the process-wide facade to the platform. The configuration map and the
// millisecond timer are static and work before the platform object exists.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"

struct TEvent;
class TPlatformData;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;
class TAssetManager;
class TStringTable;
class TSoundManager;

class TPlatform {
public:
    // The data word of an extended mouse event (TEvent kind 6).
    enum ExtendedMouseEvents {
        kButton2Up = 0,
        kButton2Down = 1,
        kButton3Up = 2,
        kButton3Down = 3,
        kWheelHorizontalPositive = 4,
        kWheelHorizontalNegative = 5,
        kWheelVerticalPositive = 6,
        kWheelVerticalNegative = 7,
    };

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
    // The id of the game's desktop entry (as "org.example.Game"): the window's class, by
    // which a desktop matches the window with its menu entry and icon.
    static const char* const kDesktopId;

    // Stores a value (replacing an old one) and applies its side effects: the cheat
    // check for "encryptionkey" and "cheatcode", legacy line wrapping for "legacylinewrap".
    static void SetConfig(str key, str value);
    static str GetConfig(str key, str defaultValue = str());
    static bool IsEnabled(str key);
    // Empties the configuration map.
    static void ClearConfig();
    // The window's icon: the bytes of a PNG picture, kept (not copied) until the program
    // ends. Set before the window opens; none by default.
    static void SetWindowIcon(const unsigned char* png, size_t size);
    static const unsigned char* GetWindowIcon(size_t* size);

    // Milliseconds on the monotonic clock since the timer base, saturating at 0 and
    // 2^32 - 1.
    static uint32_t Timer();
    // Makes "now" the timer's zero (the platform data does this when it is built).
    static void ResetTimerBase();
    // A seam for tests: while set, Timer() returns what the source returns.
    using TTimerSource = std::function<uint32_t()>;
    static void SetTimerSource(TTimerSource source);

    static TPlatform* GetInstance() { return mPlatform; }

    // Takes ownership of the back end. Reads "::assets/settings.xml", the string tables
    // and the machine identifier; see the .cpp for the order.
    explicit TPlatform(TPlatformData* data);
    ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    TPlatformData* GetData() const { return mData; }

    // Events.
    void GetEvent(TEvent* event);
    // Asks the engine to exit: the next GetEvent returns a quit event. The code is unused.
    void Exit(int code);

    // Objects owned by the platform. The sound manager is null before InitSound.
    TWindowManager* GetWindowManager() const;
    TAssetManager* GetAssetManager() const;
    TStringTable* GetStringTable() const;
    TSoundManager* GetSoundManager() const;
    TTaskList* GetTaskList() const;
    void AdoptTask(TTask* task);
    bool OrphanTask(TTask* task);
    bool InitSound();

    // Display.
    void SetWindowTitle(str title);
    void CreateApplicationWindow();
    bool IsForeground() const;
    bool IsFullscreen() const;
    bool SetFullscreen(bool on);
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
    void SetDisplay(unsigned width, unsigned height, bool fullscreen);
    bool GetDisplayReady() const { return true; }

    // Cursor.
    void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag);
    void ShowCursor(bool show);
    int GetCursorMode() const { return 0; }

    bool StringToClipboard(str text);
    str StringFromClipboard();
    void OpenBrowser(const char* url);
    void GenerateGUID(long* guid);

private:
    static TPlatform* mPlatform;
    TPlatformData* mData = nullptr;
};

// The machine identifier: 16 characters formed from the hardware fingerprint.
str kxGetComputerId();
// Fills four 32-bit words (in four longs): the fingerprint's two halves, the time in
// seconds and one rand() value.
void kxGenerateGUID(long* guid);
// The network hardware address in the first 6 bytes (little-endian order in `out`), the
// last 2 bytes 0. False, with `out` unchanged, when there is none.
bool GetHardwareFingerprint(long long& out);
// A seam for tests: while set, GetHardwareFingerprint asks it instead of the system.
using THardwareFingerprintSource = std::function<bool(long long&)>;
void SetHardwareFingerprintSource(THardwareFingerprintSource source);

extern const char* const kCheatCode;
