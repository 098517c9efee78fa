#pragma once
// TCredits: the window that scrolls the credits file upwards in an endless loop, after an
// optional pause. A line "role | name" fills the left and right columns, any other line
// the centre column. Settings come from the window's style; the scrolling stops and
// resumes through the Lua functions "StopScrolling" and "ResumeScrolling".

#include <algorithm>
#include <cstdint>

#include "core/foundation/color.h"
#include "core/foundation/str.h"
#include "core/window/window.h"
#include "game/shell/screenglobals.h"

class TTextGraphic;

class TCredits : public TWindow {
    KX_WINDOW_CLASS(TCredits, TWindow)
public:
    TCredits();
    // Owns raw text blocks: never copied.
    TCredits(const TCredits&) = delete;
    TCredits& operator=(const TCredits&) = delete;
    ~TCredits() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    void StopScrolling() { scrolling = false; }
    void ResumeScrolling() { scrolling = true; }

    // The three column texts of a credits file, without the blank lines added after them.
    struct Columns {
        str left, right, centre;
    };
    // Reads the file line by line; a missing file gives the three starting line breaks only.
    static Columns ReadColumns(const char* file, str headerColour, int headerSize);
    // The scroll distance in pixels after `elapsed` ms; 0 while the pause lasts or when the
    // period is 0.
    static float ScrollOffset(uint32_t elapsed, uint32_t introPause, uint32_t period, int textHeight,
                              float adjustment);
    // The lines fade in over the lowest `FadeHeight` pixels of the box and out over the
    // highest, instead of being cut off hard at its edges: the text is drawn band by band
    // (kFadeBands bands at each edge), each with the alpha of its middle row.
    static constexpr int kFadeBands = 8;
    static int FadeHeight(int boxHeight, int fontSize) { return std::clamp(2 * fontSize, 0, boxHeight / 4); }
    // The alpha at row y (from the box's top) of a box that tall: 0 at the edges, rising
    // evenly to 1 at `fade` pixels in.
    static float EdgeAlpha(float y, int boxHeight, int fade);

    TTextGraphic* leftText = nullptr;
    TTextGraphic* rightText = nullptr;
    TTextGraphic* centreText = nullptr;
    uint32_t startTime = 0;
    int textHeight = 0;
    str font;
    int fontSize = 0;
    int columnGap = 0;
    uint32_t period = 0;
    uint32_t introPause = 0;
    int columnWidth = 0;
    TColor fontColour{1, 1, 1, 1};
    str headerColour;
    str file;
    float adjustment = 0.5f;
    bool scrolling = true;
    uint32_t lastTime = 0;
    uint32_t elapsed = 0;

private:
    ScreenGlobals mGlobals;
};

TWindow* TCreditsDynamicCreate();
