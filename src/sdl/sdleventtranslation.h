#pragma once
// Translation of one SDL event into the engine's TEvents, as a pure function. The caller
// (TPlatformData) reads the live state, calls TranslateSdlEvent once per SDL event and then
// applies the requested side effects once.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/foundation/rect.h"
#include "core/platform/event.h"

// What the translation reads; `lead` and `appHidden` are also written back.
struct TSdlInputState {
    int mods = 0;              // TEvent::kShift | kControl | kAlt, from SDL_GetModState
    bool altGr = false;        // AltGr (SDL's KMOD_MODE) is held: Control then still types
    TPoint mouse{0, 0};        // current pointer position in playfield pixels
    // Window pixels to playfield pixels: playfield = (window - offset) / scale.
    float scale = 1.0f;
    int offsetX = 0, offsetY = 0;
    bool quarnelUnicode = false;  // text arrives as 8-bit characters through the text path
    bool kxUnicode = false;       // text arrives as code points (UTF-8 mode)
    bool flashPlaying = false;
    bool fullscreen = false;
    bool cursorVisible = true;    // the system cursor
    bool mouseInContent = false;
    // Carried between calls.
    uint16_t lead = 0;            // pending UTF-16 high surrogate
    bool appHidden = false;       // minimised while in full screen
};

enum class ESdlCursor { kUnchanged, kHide, kShow };

struct TSdlTranslation {
    // In the order GetEvent returns them; never empty (an idle event at least).
    std::vector<TEvent> events;
    bool toggleFullscreen = false;
    bool toggleHud = false;
    bool closeRequested = false;
    bool mouseMoved = false;        // the cursor's old and new places are to be redrawn
    bool rebuildDisplay = false;
    // The window may have a new size or place, or lost what it showed: the letterbox
    // follows it, and the next frame is drawn and shown whole.
    bool windowChanged = false;
    bool swapDisplayMode = false;
    int foreground = -1;            // 0 or 1: new foreground state
    int soundActivate = -1;         // 0 or 1: TSoundManager::AppActivate
    int pauseAllSounds = -1;        // 1 pause, 0 resume: TSoundManager::PauseAllSounds(-1)
    ESdlCursor cursor = ESdlCursor::kUnchanged;
};

// The Mac-style character code of a key that types no text (Return 0x0D, arrows 0x1C to
// 0x1F, function keys 0x10, ...), or 0 for a key that types text or is not mapped.
int SdlSpecialKeyCode(SDL_Keycode sym);
// 'p' to 's' for F1 to F4, 0 for any other function key; -1 when sym is no function key.
int SdlFunctionKeyLetter(SDL_Keycode sym);
// Modifier bits from SDL's modifier state.
int SdlModsToEventMods(unsigned sdlMods);

// The playfield in the window's drawable: scaled to fit with its shape kept, centred, with
// black bars on the two sides that it leaves. Window = playfield * scale + offset.
struct TSdlLetterbox {
    float scale = 1.0f;
    int offsetX = 0, offsetY = 0;
    int width = 0, height = 0;  // the playfield's size in the window
};
TSdlLetterbox SdlLetterbox(unsigned playfieldW, unsigned playfieldH, int drawableW, int drawableH);

// Window pixels to playfield pixels, rounded down (a pixel left of the letterbox is
// outside the playfield, never at 0).
TPoint SdlWindowToPlayfield(int wx, int wy, float scale, int offsetX, int offsetY);

// `text` is the UTF-8 text of the text-input event that belongs to a key-down event (null
// when there is none). A printable character typed with Control (and not AltGr) is a
// shortcut: its key-down event comes, no character event.
TSdlTranslation TranslateSdlEvent(const SDL_Event& ev, const char* text, TSdlInputState& state);

// One UTF-16 unit of typed text in the Unicode text modes; appends to `out` in return order.
void TranslateUnicodeUnit(uint16_t unit, TSdlInputState& state, std::vector<TEvent>& out);
