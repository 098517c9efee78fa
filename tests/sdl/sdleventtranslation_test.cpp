/*
 * Checks how one SDL event, with its text and an input state, becomes a list of engine events and
 * a set of requested side effects. Small builders make zeroed SDL events, and a table runs them
 * through TranslateSdlEvent in three character modes, comparing results as strings so that a
 * failure prints both sides. The later tests cover what single table rows cannot: state carried
 * from call to call, such as a surrogate lead or the hidden flag, and the geometry between window
 * and playfield pixels. No window is opened; the state passed in supplies the modifiers, mouse
 * position, scale and offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/sdleventtranslation.h"

namespace {

// The event's own modifier field stays zero, because the translation is given its modifiers
// through TSdlInputState.
SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// No position is set here, so wheel events are expected at the state's mouse position.
SDL_Event Wheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Selects the state's flags: neither, kxUnicode or quarnelUnicode. Typing "a" shows the
// difference: plain gives types 11 and 13 at the mouse position, UTF-8 gives 1, 11 and 14 with a
// code point, and 8-bit gives 1, 11 and 13.
enum Mode { kPlain, kUtf8, kEightBit };

struct Case {
    const char* name;
    SDL_Event ev;
    // UTF-8 text that came with the key, or null when there was none.
    const char* text;
    int mods;
    Mode mode;
    std::vector<TEvent> want;  // in return order; mouse at (7, 9)
    // An empty string is a check too: none of the effects that have a letter may be asked for.
    std::string effects;       // the side effects asked for, as letters
};

// The letters come in this fixed order, so a case expecting several must list them the same way.
// The foreground field has three states: 0 for background, 1 for foreground, and another value
// when the event does not change it.
std::string Effects(const TSdlTranslation& t) {
    std::string s;
    if (t.toggleFullscreen) s += "F";
    if (t.toggleHud) s += "H";
    if (t.closeRequested) s += "C";
    if (t.windowChanged) s += "W";
    if (t.mouseMoved) s += "m";
    if (t.foreground == 0) s += "b";
    if (t.foreground == 1) s += "f";
    return s;
}

// Writes the fields as decimal numbers, so a plain "A" key at the mouse reads {11 65 @7,9 m0}.
// Type, data, position and modifiers all take part in the comparison.
std::string Show(const std::vector<TEvent>& events) {
    std::string s;
    for (const TEvent& e : events)
        s.append("{").append(std::to_string(e.type)).append(" ").append(std::to_string(e.data)).append(" @")
            .append(std::to_string(e.x)).append(",").append(std::to_string(e.y)).append(" m")
            .append(std::to_string(e.mods)).append("} ");
    return s;
}

constexpr int A = TEvent::kAlt, C = TEvent::kControl, S = TEvent::kShift;
// The bit must differ from the engine's modifier bits, because the loop masks it off before
// filling the state.
constexpr int G = 0x100;  // in a case's mods: AltGr is held

}  // namespace

TEST(SdlEventTranslation, Table) {
    // Some rules behind the rows. In plain mode C3 A9 is character 233, which as a signed byte is
    // 233 - 256 = -23; UTF-8 mode keeps 0xE9. Control with a letter gives no character, but
    // control with alt, or with AltGr held, types. A button release is followed by a move, type 8,
    // at the same place. The wheel gives one event per axis whatever the distance, horizontal
    // first: (-1, -2) gives 5 and then 7, and (3, 0) a single 4.
    const std::vector<Case> cases = {
        {"letter", Key(SDL_KEYDOWN, SDLK_a), "a", 0, kPlain, {{11, 'A', 7, 9}, {13, 'a', 7, 9}}, ""},
        {"shifted digit", Key(SDL_KEYDOWN, SDLK_1), "!", S, kPlain, {{11, '!', 7, 9, S}, {13, '!', 7, 9, S}}, ""},
        {"Latin-1 letter is sign-extended", Key(SDL_KEYDOWN, SDLK_e), "\xC3\xA9", 0, kPlain,
         {{11, -23, 7, 9}, {13, -23, 7, 9}}, ""},
        // Control with a letter is a shortcut: the key, no character to type.
        {"control letter without text", Key(SDL_KEYDOWN, SDLK_v), nullptr, C, kPlain, {{11, 'V', 7, 9, C}}, ""},
        {"control letter with text", Key(SDL_KEYDOWN, SDLK_a), "a", C, kPlain, {{11, 'A', 7, 9, C}}, ""},
        {"UTF-8 control letter", Key(SDL_KEYDOWN, SDLK_a), "a", C, kUtf8, {{11, 'A', 7, 9, C}}, ""},
        {"8-bit control letter", Key(SDL_KEYDOWN, SDLK_v), nullptr, C, kEightBit, {{11, 'V', 7, 9, C}}, ""},
        {"control backspace still edits", Key(SDL_KEYDOWN, SDLK_BACKSPACE), nullptr, C, kPlain,
         {{11, 0x08, 7, 9, C}, {13, 0x08, 7, 9, C}}, ""},
        {"AltGr types", Key(SDL_KEYDOWN, SDLK_e), "\xE2\x82\xAC", C | G, kUtf8, {{1, 0, 0, 0, C}, {14, 0x20AC, 0, 0, C}}, ""},
        {"control and alt type (AltGr)", Key(SDL_KEYDOWN, SDLK_q), "@", C | A, kPlain,
         {{11, '@', 7, 9, C | A}, {13, '@', 7, 9, C | A}}, ""},
        {"return", Key(SDL_KEYDOWN, SDLK_RETURN), nullptr, 0, kPlain, {{11, 0x0D, 7, 9}, {13, 0x0D, 7, 9}}, ""},
        {"left arrow", Key(SDL_KEYDOWN, SDLK_LEFT), nullptr, 0, kPlain, {{11, 0x1C, 7, 9}, {13, 0x1C, 7, 9}}, ""},
        {"F1", Key(SDL_KEYDOWN, SDLK_F1), nullptr, 0, kPlain, {{11, 'p', 7, 9}}, ""},
        {"F7", Key(SDL_KEYDOWN, SDLK_F7), nullptr, 0, kPlain, {{11, 0, 7, 9}}, ""},
        {"F1 up", Key(SDL_KEYUP, SDLK_F1), nullptr, 0, kPlain, {{12, 0x10, 7, 9}}, ""},
        {"letter up", Key(SDL_KEYUP, SDLK_a), nullptr, 0, kPlain, {{12, 'A', 7, 9}}, ""},
        {"shift alone", Key(SDL_KEYDOWN, SDLK_LSHIFT), nullptr, S, kPlain, {{1, 0, 0, 0, S}}, ""},
        {"Alt+F1 toggles the overlay", Key(SDL_KEYDOWN, SDLK_F1), nullptr, A, kPlain, {{1, 0, 0, 0, A}}, "H"},
        {"Alt+Enter", Key(SDL_KEYDOWN, SDLK_RETURN), nullptr, A, kPlain, {{19, 0, 7, 9, A}}, "F"},
        {"Alt+keypad Enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), nullptr, A, kPlain, {{19, 0, 7, 9, A}}, "F"},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), nullptr, 0, kPlain, {{5, 0, 30, 40}}, ""},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), nullptr, 0, kPlain,
         {{7, 0, 30, 40}, {8, 0, 30, 40}}, ""},
        {"control-click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), nullptr, C, kPlain, {{6, 1, 3, 4, C}}, ""},
        {"control-click up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4), nullptr, C, kPlain,
         {{6, 0, 3, 4, C}, {8, 0, 3, 4, C}}, ""},
        {"control beats alt", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), nullptr, C | A, kPlain,
         {{6, 1, 3, 4, C | A}}, ""},
        {"alt-click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), nullptr, A, kPlain, {{6, 3, 3, 4, A}}, ""},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), nullptr, 0, kPlain,
         {{6, 0, 3, 4}, {8, 0, 3, 4}}, ""},
        {"middle down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), nullptr, 0, kPlain, {{6, 3, 3, 4}}, ""},
        {"fourth button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4), nullptr, 0, kPlain, {{1, 0, 0, 0}}, ""},
        {"move", Motion(11, 12), nullptr, 0, kPlain, {{8, 0, 11, 12}}, "m"},
        {"wheel up", Wheel(0, 1), nullptr, 0, kPlain, {{6, 6, 7, 9}}, ""},
        {"wheel both axes negative", Wheel(-1, -2), nullptr, 0, kPlain, {{6, 5, 7, 9}, {6, 7, 7, 9}}, ""},
        {"wheel right", Wheel(3, 0), nullptr, 0, kPlain, {{6, 4, 7, 9}}, ""},
        {"window close", Window(SDL_WINDOWEVENT_CLOSE), nullptr, 0, kPlain, {{1}}, "C"},
        {"quit (SIGTERM)", Of(SDL_QUIT), nullptr, 0, kPlain, {{1}}, "C"},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr, 0, kPlain, {{18, 1}}, "f"},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr, 0, kPlain, {{18, 0}}, "b"},
        {"pointer leaves", Window(SDL_WINDOWEVENT_LEAVE), nullptr, 0, kPlain, {{9, 0, 7, 9}}, ""},
        {"UTF-8 letter", Key(SDL_KEYDOWN, SDLK_a), "a", 0, kUtf8, {{1}, {11, 'A'}, {14, 0x61}}, ""},
        {"UTF-8 emoji", Key(SDL_KEYDOWN, SDLK_UNKNOWN), "\xF0\x9F\x98\x80", 0, kUtf8, {{1}, {14, 0x1F600}}, ""},
        {"UTF-8 e acute", Key(SDL_KEYDOWN, SDLK_e), "\xC3\xA9", 0, kUtf8, {{1}, {14, 0xE9}}, ""},
        {"UTF-8 escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), nullptr, 0, kUtf8, {{1}, {11, 0x1B}, {14, 0x1B}}, ""},
        {"UTF-8 Alt+F1 still toggles", Key(SDL_KEYDOWN, SDLK_F1), nullptr, A, kUtf8, {{1, 0, 0, 0, A}}, "H"},
        {"UTF-8 text without key", [] { SDL_Event e{}; e.type = SDL_TEXTINPUT; strcpy(e.text.text, "b"); return e; }(),
         nullptr, 0, kUtf8, {{1}, {11, 'B'}, {14, 'b'}}, ""},
        {"8-bit letter", Key(SDL_KEYDOWN, SDLK_a), "a", 0, kEightBit, {{1}, {11, 'A'}, {13, 'a'}}, ""},
        {"8-bit wide character", Key(SDL_KEYDOWN, SDLK_UNKNOWN), "\xE2\x82\xAC", 0, kEightBit,
         {{1}, {11, '?'}, {13, '?'}}, ""},
        {"plain mode ignores lone text", [] { SDL_Event e{}; e.type = SDL_TEXTINPUT; strcpy(e.text.text, "b"); return e; }(),
         nullptr, 0, kPlain, {{1}}, ""},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since the translation may change the state and one row must not
        // affect the next.
        TSdlInputState s;
        s.mods = c.mods & ~G;
        // AltGr is a separate flag in the state; with it, control held at the same time no longer
        // makes a shortcut of the key.
        s.altGr = (c.mods & G) != 0;
        s.mouse = TPoint(7, 9);
        s.kxUnicode = c.mode == kUtf8;
        s.quarnelUnicode = c.mode == kEightBit;
        TSdlTranslation t = TranslateSdlEvent(c.ev, c.text, s);
        EXPECT_EQ(Show(t.events), Show(c.want)) << c.name;
        EXPECT_EQ(Effects(t), c.effects) << c.name;
    }
}

// The table expects type 19 and a full-screen toggle for the same key; flashPlaying alone
// suppresses both.
TEST(SdlEventTranslation, AltEnterIsIdleWhileAMoviePlays) {
    TSdlInputState s;
    s.mods = TEvent::kAlt;
    s.flashPlaying = true;
    TSdlTranslation t = TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_RETURN), nullptr, s);
    // Stops the test here, as reading events[0] from an empty list would be undefined.
    ASSERT_EQ(t.events.size(), 1u);
    EXPECT_EQ(t.events[0].type, TEvent::kIdle);
    EXPECT_FALSE(t.toggleFullscreen);
}

TEST(SdlEventTranslation, SurrogatePairMakesOneCodePoint) {
    TSdlInputState s;
    s.kxUnicode = true;
    std::vector<TEvent> out;
    // A high surrogate gives no event; it waits in s.lead for the next unit.
    TranslateUnicodeUnit(0xD83D, s, out);
    EXPECT_TRUE(out.empty());
    TranslateUnicodeUnit(0xDE00, s, out);
    ASSERT_EQ(out.size(), 1u);
    // The pair joins as 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) = 0x10000 + 0xF400
    // + 0x200 = 0x1F600.
    EXPECT_EQ(out[0], TEvent(TEvent::kUnicodeChar, 0x1F600));
    // The lead must be cleared once used, or the next unit would be joined to it as well.
    EXPECT_EQ(s.lead, 0);
    // A low surrogate without a lead goes through unchanged.
    out.clear();
    TranslateUnicodeUnit(0xDE00, s, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].data, 0xDE00);
}

TEST(SdlEventTranslation, FullScreenMapsWindowPixelsToThePlayfield) {
    TSdlInputState s;
    s.scale = 2.0f;
    s.offsetX = 100;
    s.offsetY = 0;
    TSdlTranslation t = TranslateSdlEvent(Motion(300, 200), nullptr, s);
    // (300 - 100) / 2 = 100 across and (200 - 0) / 2 = 100 down. The scale and offsets suffice;
    // the state's fullscreen flag is not set here.
    EXPECT_EQ(t.events[0], TEvent(TEvent::kMouseMove, 0, 100, 100));
}

// Window pixels map to playfield pixels rounded down, as the pointer position and the
// event positions both do: the letterbox's edge is outside the playfield.
TEST(SdlEventTranslation, WindowPixelsRoundDownToThePlayfield) {
    struct Case {
        int wx;
        float scale;
        int offset;
        int want;
    };
    // At 79 the result is (79 - 80) / 2 = -0.5, rounded down to -1; cutting off the fraction would
    // give 0 and count the bar as playfield. At 83 it is 1.5, so 1. A scale of 0 cannot be divided
    // by, and the pixel 5 comes back unchanged.
    const Case cases[] = {{79, 2.0f, 80, -1}, {80, 2.0f, 80, 0}, {81, 2.0f, 80, 0}, {83, 2.0f, 80, 1},
                          {100, 1.5f, 100, 0}, {99, 1.5f, 100, -1}, {5, 0.0f, 0, 5}};
    for (const Case& c : cases) {
        // The same numbers serve both axes, so x and y must round alike.
        TPoint p = SdlWindowToPlayfield(c.wx, c.wx, c.scale, c.offset, c.offset);
        EXPECT_EQ(p.x, c.want) << c.wx << " at scale " << c.scale;
        EXPECT_EQ(p.y, c.want);
    }
}

// The playfield fits the window's real drawable, centred: a full screen that no window
// manager granted leaves the 800x600 window as it was, and the playfield fills it.
TEST(SdlEventTranslation, TheLetterboxFollowsTheDrawableSize) {
    struct Case {
        int dw, dh;
        float scale;
        int x, y, w, h;
    };
    // The smaller of the two ratios is the scale, so the whole playfield fits. For 1920x1080 they
    // are 2.4 and 1.8: the width is 800 * 1.8 = 1440 and each side bar (1920 - 1440) / 2 = 240.
    // For 1280x1024 the width decides with 1.6, the height is 960 and each bar 32.
    const Case cases[] = {
        {800, 600, 1.0f, 0, 0, 800, 600},        // a window, or full screen on a bare X server
        {1920, 1080, 1.8f, 240, 0, 1440, 1080},  // wide screen: bars left and right
        {1280, 1024, 1.6f, 0, 32, 1280, 960},    // tall screen: bars above and below
        {1024, 768, 1.28f, 0, 0, 1024, 768},
        {0, 0, 1.0f, 0, 0, 800, 600},            // no size known: as the playfield
    };
    for (const Case& c : cases) {
        TSdlLetterbox box = SdlLetterbox(800, 600, c.dw, c.dh);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.dw << "x" << c.dh;
        EXPECT_EQ(box.offsetX, c.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(box.offsetY, c.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(box.width, c.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(box.height, c.h) << c.dw << "x" << c.dh;
    }
    // A click in the middle of the screen lands in the middle of the playfield.
    TSdlLetterbox wide = SdlLetterbox(800, 600, 1920, 1080);
    // Undoes the letterbox: (960 - 240) / 1.8 = 400 and 540 / 1.8 = 300.
    TPoint p = SdlWindowToPlayfield(960, 540, wide.scale, wide.offsetX, wide.offsetY);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 300);
    // Changes of the window's size, place, mode or exposure ask for the letterbox to be
    // made again and the window drawn whole; focus and pointer changes do not.
    TSdlInputState s;
    for (Uint8 e : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_EXPOSED,
                    SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_DISPLAY_CHANGED})
        EXPECT_TRUE(TranslateSdlEvent(Window(e), nullptr, s).windowChanged) << int(e);
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_ENTER,
                    SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_TAKE_FOCUS})
        EXPECT_FALSE(TranslateSdlEvent(Window(e), nullptr, s).windowChanged) << int(e);
}

TEST(SdlEventTranslation, HideAndShowInFullScreen) {
    // One state serves all the calls below, because hiding and showing are linked through its
    // appHidden flag.
    TSdlInputState s;
    s.fullscreen = true;
    // Losing the focus only sends the game to the background: the window is not hidden.
    TSdlTranslation lost = TranslateSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr, s);
    EXPECT_EQ(Effects(lost), "b");
    // Checked directly, as Effects has no letter for the display mode or the sounds.
    EXPECT_FALSE(lost.swapDisplayMode);
    TSdlTranslation hidden = TranslateSdlEvent(Window(SDL_WINDOWEVENT_MINIMIZED), nullptr, s);
    EXPECT_TRUE(hidden.swapDisplayMode);
    // 1 asks for all sounds to be paused; the 0 expected after the restore asks for them to go on.
    EXPECT_EQ(hidden.pauseAllSounds, 1);
    // Remembered in the state so that the restore knows there is something to undo; clearing it
    // there makes a second restore do nothing.
    EXPECT_TRUE(s.appHidden);
    TSdlTranslation shown = TranslateSdlEvent(Window(SDL_WINDOWEVENT_RESTORED), nullptr, s);
    EXPECT_TRUE(shown.swapDisplayMode);
    EXPECT_EQ(shown.pauseAllSounds, 0);
    EXPECT_FALSE(s.appHidden);
    // Restored again without being hidden: nothing to swap.
    EXPECT_FALSE(TranslateSdlEvent(Window(SDL_WINDOWEVENT_RESTORED), nullptr, s).swapDisplayMode);
}
