#include "sdl/sdleventtranslation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/foundation/str.h"

namespace {

constexpr int kFunctionKeyCode = 0x10;

// toupper in the "C" locale (only a to z change), kept as a signed 8-bit value.
int UpperKey(int ch) {
    int c = ch & 0xFF;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return static_cast<int8_t>(c);
}

TPoint ToPlayfield(int wx, int wy, const TSdlInputState& s) {
    return SdlWindowToPlayfield(wx, wy, s.scale, s.offsetX, s.offsetY);
}

// A printable character typed with Control is a shortcut (Ctrl+A, Ctrl+V), not text;
// with AltGr it is text (AltGr is Control and Alt on some keyboards).
bool IsShortcut(int typed, const TSdlInputState& s) {
    bool control = (s.mods & TEvent::kControl) && !s.altGr && !(s.mods & TEvent::kAlt);
    return control && typed >= 0x20 && typed != 0x7F;
}

TEvent At(int type, int data, TPoint p, int mods) { return TEvent(type, data, p.x, p.y, mods); }

// UTF-8 text to UTF-16 units, one code point after the other.
std::vector<uint16_t> Utf16Units(const char* text) {
    std::vector<uint16_t> units;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (p && *p) {
        unsigned cp = str::to_utf32(reinterpret_cast<const char*>(p));
        int len = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
        for (int i = 1; i < len; ++i)
            if (!p[i]) { len = i; break; }
        p += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(cp <= 0xFFFF ? static_cast<uint16_t>(cp) : uint16_t('?'));
        }
    }
    return units;
}

// The character a key types, like the one-byte character code of a raw key event:
// 0x10 for function keys, the control code of a special key, the typed text's character
// (code points above 0xFF become '?'), or the key's own ASCII character. 0: no character.
int TypedCharacter(SDL_Keycode sym, const char* text) {
    if (SdlFunctionKeyLetter(sym) >= 0) return kFunctionKeyCode;
    if (int special = SdlSpecialKeyCode(sym)) return special;
    if (text && *text) {
        unsigned cp = str::to_utf32(text);
        return cp <= 0xFF ? static_cast<int>(cp) : '?';
    }
    if (sym >= 0x20 && sym < 0x7F) return sym;
    return 0;
}

void TranslateKeyDown(const SDL_KeyboardEvent& key, const char* text, TSdlInputState& s,
                      TSdlTranslation& t) {
    TEvent& primary = t.events[0];
    int typed = TypedCharacter(key.keysym.sym, text);
    if (!typed) return;  // a modifier or an unmapped key: idle
    bool function = typed == kFunctionKeyCode;
    int k = function ? SdlFunctionKeyLetter(key.keysym.sym) : UpperKey(typed);

    if (k == TEvent::kEnter && (s.mods & TEvent::kAlt)) {
        if (s.flashPlaying) return;
        t.toggleFullscreen = true;
        primary.type = TEvent::kFullscreenToggled;
        return;
    }
    if (k == 'p' && (s.mods & TEvent::kAlt)) {
        t.toggleHud = true;
        return;
    }
    const bool special = function || SdlSpecialKeyCode(key.keysym.sym) != 0;
    if (!special && IsShortcut(typed, s)) {
        primary.type = TEvent::kKeyDown;
        primary.data = k;
        return;
    }
    if (s.quarnelUnicode || s.kxUnicode) {
        // The text path makes the key events. Keys that type no text send their code.
        if (text && *text && !function && !SdlSpecialKeyCode(key.keysym.sym)) {
            for (uint16_t u : Utf16Units(text)) TranslateUnicodeUnit(u, s, t.events);
        } else {
            TranslateUnicodeUnit(static_cast<uint16_t>(typed), s, t.events);
        }
        return;
    }
    primary.type = TEvent::kKeyDown;
    primary.data = k;
    if (!function) t.events.push_back(At(TEvent::kChar, static_cast<int8_t>(typed), s.mouse, s.mods));
}

void TranslateMouseButton(const SDL_MouseButtonEvent& b, bool down, TSdlInputState& s,
                          TSdlTranslation& t) {
    TPoint p = ToPlayfield(b.x, b.y, s);
    int button = b.button == SDL_BUTTON_LEFT ? 1 : b.button == SDL_BUTTON_RIGHT ? 2
               : b.button == SDL_BUTTON_MIDDLE ? 3 : b.button + 1;
    if (s.mods & TEvent::kControl) button = 2;
    else if (s.mods & TEvent::kAlt) button = 3;
    TEvent& primary = t.events[0];
    primary.x = p.x;
    primary.y = p.y;
    switch (button) {
        case 1: primary.type = down ? TEvent::kMouseDown : TEvent::kMouseUp; break;
        case 2: primary.type = TEvent::kExtendedMouse; primary.data = down ? 1 : 0; break;
        case 3: primary.type = TEvent::kExtendedMouse; primary.data = down ? 3 : 2; break;
        default: primary.x = primary.y = 0; break;
    }
    if (!down) t.events.push_back(At(TEvent::kMouseMove, 0, p, s.mods));
}

void TranslateWindowEvent(const SDL_WindowEvent& w, TSdlInputState& s, TSdlTranslation& t) {
    TEvent& primary = t.events[0];
    switch (w.event) {
        case SDL_WINDOWEVENT_ENTER:
            if (s.cursorVisible) t.cursor = ESdlCursor::kHide;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (!s.cursorVisible) t.cursor = ESdlCursor::kShow;
            primary = At(TEvent::kMouseLeave, 0, s.mouse, s.mods);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            primary.type = TEvent::kActivate;
            primary.data = 1;
            t.foreground = 1;
            t.soundActivate = 1;
            if (s.fullscreen && s.cursorVisible && s.mouseInContent) t.cursor = ESdlCursor::kHide;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            primary.type = TEvent::kActivate;
            primary.data = 0;
            t.foreground = 0;
            t.soundActivate = 0;
            // Full screen stays as it is: the window manager stacks the window that took the
            // focus over it (an "already running" message of a second copy, a switch away).
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (s.fullscreen) {
                t.pauseAllSounds = 1;
                t.swapDisplayMode = true;
                s.appHidden = true;
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (s.fullscreen && s.appHidden) {
                t.swapDisplayMode = true;
                t.pauseAllSounds = 0;
                s.appHidden = false;
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            t.closeRequested = true;
            break;
        default:
            break;
    }
    // A window manager may grant another size than the one asked for, or none at all, and
    // tells it late: any of these events may come with a new size, place or mode. And what
    // the window showed may be gone (uncovered without a compositor, resized, mapped again,
    // moved to another display): the whole window is drawn and shown again.
    switch (w.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            t.windowChanged = true;
            break;
        default:
            break;
    }
}

}  // namespace

int SdlSpecialKeyCode(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 0x0D;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_DELETE: return 0x7F;
        case SDLK_LEFT: return 0x1C;
        case SDLK_RIGHT: return 0x1D;
        case SDLK_UP: return 0x1E;
        case SDLK_DOWN: return 0x1F;
        case SDLK_HOME: return 0x01;
        case SDLK_END: return 0x04;
        case SDLK_PAGEUP: return 0x0B;
        case SDLK_PAGEDOWN: return 0x0C;
        default: return 0;
    }
}

int SdlFunctionKeyLetter(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_F1: return 'p';
        case SDLK_F2: return 'q';
        case SDLK_F3: return 'r';
        case SDLK_F4: return 's';
        default: break;
    }
    if ((sym >= SDLK_F5 && sym <= SDLK_F12) || (sym >= SDLK_F13 && sym <= SDLK_F24)) return 0;
    return -1;
}

TSdlLetterbox SdlLetterbox(unsigned playfieldW, unsigned playfieldH, int drawableW, int drawableH) {
    TSdlLetterbox box;
    box.width = static_cast<int>(playfieldW);
    box.height = static_cast<int>(playfieldH);
    if (playfieldW == 0 || playfieldH == 0 || drawableW <= 0 || drawableH <= 0) return box;
    box.scale = std::min(static_cast<float>(drawableW) / static_cast<float>(playfieldW),
                         static_cast<float>(drawableH) / static_cast<float>(playfieldH));
    // The side that fits exactly keeps its whole length (no rounding gap at its edge).
    box.width = std::min(drawableW, static_cast<int>(std::lround(playfieldW * box.scale)));
    box.height = std::min(drawableH, static_cast<int>(std::lround(playfieldH * box.scale)));
    box.offsetX = (drawableW - box.width) / 2;
    box.offsetY = (drawableH - box.height) / 2;
    return box;
}

TPoint SdlWindowToPlayfield(int wx, int wy, float scale, int offsetX, int offsetY) {
    if (!(scale > 0)) scale = 1.0f;
    return TPoint(static_cast<int>(std::floor((wx - offsetX) / scale)), static_cast<int>(std::floor((wy - offsetY) / scale)));
}

int SdlModsToEventMods(unsigned m) {
    int mods = 0;
    if (m & KMOD_SHIFT) mods |= TEvent::kShift;
    if (m & KMOD_CTRL) mods |= TEvent::kControl;
    if (m & KMOD_ALT) mods |= TEvent::kAlt;
    return mods;
}

void TranslateUnicodeUnit(uint16_t unit, TSdlInputState& s, std::vector<TEvent>& out) {
    if (!s.kxUnicode) {
        int c = unit >= 0x100 ? '?' : unit;
        int upper = (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
        out.push_back(TEvent(TEvent::kKeyDown, upper, 0, 0, s.mods));
        out.push_back(TEvent(TEvent::kChar, c, 0, 0, s.mods));
        return;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        s.lead = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        int cp = unit;
        if (s.lead) {
            cp = 0x10000 + (s.lead - 0xD800) * 0x400 + (unit - 0xDC00);
            s.lead = 0;
        }
        out.push_back(TEvent(TEvent::kUnicodeChar, cp, 0, 0, s.mods));
        return;
    }
    if (unit <= 0x7F) {
        int upper = (unit >= 'a' && unit <= 'z') ? unit - ('a' - 'A') : unit;
        out.push_back(TEvent(TEvent::kKeyDown, upper, 0, 0, s.mods));
    }
    out.push_back(TEvent(TEvent::kUnicodeChar, unit, 0, 0, s.mods));
}

TSdlTranslation TranslateSdlEvent(const SDL_Event& ev, const char* text, TSdlInputState& s) {
    TSdlTranslation t;
    t.events.push_back(TEvent(TEvent::kIdle, 0, 0, 0, s.mods));
    switch (ev.type) {
        case SDL_KEYDOWN:
            t.events[0].x = s.mouse.x;
            t.events[0].y = s.mouse.y;
            TranslateKeyDown(ev.key, text, s, t);
            if (t.events[0].type == TEvent::kIdle) t.events[0].x = t.events[0].y = 0;
            break;
        case SDL_KEYUP: {
            int typed = TypedCharacter(ev.key.keysym.sym, nullptr);
            if (typed) t.events[0] = At(TEvent::kKeyUp, UpperKey(typed), s.mouse, s.mods);
            break;
        }
        case SDL_TEXTINPUT:
            // Text without a key-down of its own (an input method): only the text modes
            // take it.
            if (s.quarnelUnicode || s.kxUnicode)
                for (uint16_t u : Utf16Units(ev.text.text)) TranslateUnicodeUnit(u, s, t.events);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(ev.button, ev.type == SDL_MOUSEBUTTONDOWN, s, t);
            break;
        case SDL_MOUSEMOTION:
            t.events[0] = At(TEvent::kMouseMove, 0, ToPlayfield(ev.motion.x, ev.motion.y, s), s.mods);
            t.mouseMoved = true;
            break;
        case SDL_MOUSEWHEEL: {
            int dx = ev.wheel.x, dy = ev.wheel.y;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            std::vector<TEvent> wheel;
            if (dx) wheel.push_back(At(TEvent::kExtendedMouse, dx >= 0 ? 4 : 5, s.mouse, s.mods));
            if (dy) wheel.push_back(At(TEvent::kExtendedMouse, dy >= 0 ? 6 : 7, s.mouse, s.mods));
            if (!wheel.empty()) t.events = wheel;
            break;
        }
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(ev.window, s, t);
            break;
        case SDL_QUIT:
            t.closeRequested = true;
            break;
        case SDL_DISPLAYEVENT:
            t.rebuildDisplay = true;
            break;
        default:
            break;
    }
    return t;
}
