#pragma once
// TEvent: one event handed from the platform to the game and the window manager.

#include <cstdint>

struct TEvent {
    // Kinds of event (the `type` word). 0, 2, 10, 15, 16 and 17 are never produced.
    enum EType : int32_t {
        kIdle = 1,            // nothing waiting
        kClose = 3,           // close request: window close, SIGINT/SIGTERM
        kQuit = 4,            // the engine was asked to exit; once per process
        kMouseDown = 5,       // button 1 down
        kExtendedMouse = 6,   // data: TPlatform::ExtendedMouseEvents
        kMouseUp = 7,         // button 1 up
        kMouseMove = 8,       // also sent after every button release
        kMouseLeave = 9,      // the pointer left the window content
        kKeyDown = 11,        // data: the key upper-cased (a..z only), function keys 'p'..'s'
        kKeyUp = 12,
        kChar = 13,           // data: the character as typed (8-bit)
        kUnicodeChar = 14,    // data: a code point (UTF-8 text mode)
        kActivate = 18,       // data: 1 came to the foreground, 0 went to the background
        kFullscreenToggled = 19,
    };

    // Modifier bits of `mods`.
    enum : int32_t { kShift = 1, kControl = 2, kAlt = 4 };

    static const int32_t kDelete = 0x7F;
    static const int32_t kPaste = 0;
    static const int32_t kEscape = 0x1B;
    static const int32_t kEnter = 0x0D;
    static const int32_t kRight = 0x1D;
    static const int32_t kLeft = 0x1C;

    int32_t type = 0;
    int32_t data = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mods = 0;

    TEvent() = default;
    TEvent(int32_t type_, int32_t data_ = 0, int32_t x_ = 0, int32_t y_ = 0, int32_t mods_ = 0)
        : type(type_), data(data_), x(x_), y(y_), mods(mods_) {}
    bool operator==(const TEvent&) const = default;
};
