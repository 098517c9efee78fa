/*
 * Turns the credits file into three columns of text and scrolls them through the window. Init
 * reads the style first, since the heading colour, sizes and font go into the texts; ReadColumns
 * then splits the file, and each column is doubled so that a second copy follows the first.
 * OnTaskAnimate asks for a redraw of the screen, and Draw adds the time since its last run to
 * elapsed. ScrollOffset turns that into one distance for all three blocks, which keeps their rows
 * level.
 */
#include "game/shell/credits.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/kxfile.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "game/shell/creditline.h"

TWindow* TCreditsDynamicCreate() { return new TCredits(); }
TClassId TCredits::ClassId() { return KX_CLASS_ID_OF(TCreditsDynamicCreate); }

TCredits::TCredits() = default;

TCredits::~TCredits() {
    TTextGraphic::Destroy(leftText);
    TTextGraphic::Destroy(rightText);
    TTextGraphic::Destroy(centreText);
}

TCredits::Columns TCredits::ReadColumns(const char* name, str colour, int headerSize) {
    Columns c{"\n", "\n", "\n"};
    TFile* in = (name && *name) ? kx_open(name, kFileRead) : nullptr;
    if (!in) {
        WriteDbg("TCredits: the credits file \"%s\" cannot be opened\n", name ? name : "");
        return c;
    }
    char line[1024];
    while (char* end = kx_gets(in, line, sizeof line)) {
        // Only a line break is cut off: the last line of a file may have none. A CR
        // followed by an LF is one break.
        if (end > line && (end[-1] == '\n' || end[-1] == '\r')) {
            if (end[-1] == '\r') {
                // The character after a CR is read to see whether it is the LF of the same break.
                // Anything else belongs to the next line and is put back; at the end of the file
                // there is nothing to put back.
                int following = kx_getc(in);
                if (following >= 0 && following != '\n') kx_ungetc(in);
            }
            *--end = 0;
        }
        // The three columns are laid out as separate blocks, so a line must be as tall in
        // each of them: beside a heading, an empty column gets a blank of the heading's
        // height, or every heading would push its column further down than the others.
        const str blank = strchr(line, '[') && headerSize > 0
                              ? str::getFormatted("<font size = '%d'> </font>\n", headerSize)
                              : str("\n");
        if (char* bar = strchr(line, '|')) {
            *bar = 0;
            // A side with no characters gets the blank as well: for "|[Art]" the left column needs
            // a row of the heading's height, and CreditLine would give only a bare line break.
            c.left += *line ? CreditLine(line, colour, headerSize) : blank;
            c.right += bar[1] ? CreditLine(bar + 1, colour, headerSize) : blank;
            c.centre += blank;
        } else {
            c.left += blank;
            c.right += blank;
            c.centre += CreditLine(line, colour, headerSize);
        }
    }
    kx_close(in);
    return c;
}

float TCredits::ScrollOffset(uint32_t elapsed, uint32_t introPause, uint32_t period, int textHeight,
                             float adjustment) {
    if (period == 0 || textHeight <= 0) return 0;
    // Both values are unsigned, so subtracting during the pause would wrap to a huge time; it
    // counts as 0 instead.
    uint64_t s = elapsed >= introPause ? elapsed - introPause : 0;
    // In 64 bits: a long period times a tall text passes 32 bits.
    uint64_t product = (s % period) * static_cast<uint64_t>(textHeight);
    // With a pause of 2000 ms, a period of 10000 and a text 500 high, 7000 ms gives 5000 * 500 /
    // 10000 = 250 pixels, before the adjustment factor. At 12000 ms the remainder is 0 and the
    // text starts over.
    return static_cast<float>(static_cast<double>(product) / period) * adjustment;
}

void TCredits::Init(TWindowStyle& style) {
    TWindow::Init(style);
    adjustment = static_cast<float>(style.GetNumber("adjustment", 0));
    int time = style.GetInt("time", 0);
    period = time > 0 ? static_cast<uint32_t>(time) : 0;
    int pause = style.GetInt("intropause", 0);
    introPause = pause > 0 ? static_cast<uint32_t>(pause) : 0;
    columnGap = style.GetInt("columngap", 0);
    columnWidth = style.GetInt("columnwidth", 0);
    int headerSize = style.GetInt("headerSize", 0);
    font = style.GetString("font", "");
    fontSize = static_cast<int>(style.GetNumber("fontsize", 0));
    fontColour = style.GetColor("fontcolor", TColor(1, 1, 1, 1));
    TColor h = style.GetColor("headercolor", TColor(1, 1, 1, 1));
    // Clamps before converting, so each channel fits two hexadecimal digits and the colour is
    // eight digits long: 0.5 becomes 127, written 7f, and anything above 1 becomes ff.
    auto byte = [](float v) { return static_cast<unsigned>(v < 0 ? 0 : v > 1 ? 255 : v * 255); };
    headerColour = str::getFormatted("%02x%02x%02x%02x", byte(h.r), byte(h.g), byte(h.b), byte(h.a));
    file = style.GetString("file", "");
    if (period == 0 || fontSize <= 0)
        WriteDbg("TCredits: \"time\" (%d) and \"fontsize\" (%d) must be above 0; the credits stand still\n", time,
                 fontSize);

    Columns c = ReadColumns(file.c_str(), headerColour, headerSize);
    WriteDbg("TCredits: %s read", file.c_str());
    // Blank lines for one window height, so the text leaves the window before it comes back.
    if (fontSize > 0) {
        // A window 600 high with a font size of 20 gets 30 blank lines.
        unsigned blank = GetWindowHeight() / static_cast<unsigned>(fontSize);
        for (unsigned i = 0; i < blank; ++i) {
            c.left += "\n";
            c.right += "\n";
            c.centre += "\n";
        }
    }
    unsigned width = columnWidth > 0 ? static_cast<unsigned>(columnWidth) : 0;
    unsigned centreWidth = static_cast<unsigned>(std::max(columnGap + 2 * columnWidth, 0));
    unsigned height = GetWindowHeight();
    unsigned size = fontSize > 0 ? static_cast<unsigned>(fontSize) : 0;
    leftText = TTextGraphic::Create(c.left + c.left, width, height, 1, font.c_str(), size, fontColour);
    rightText = TTextGraphic::Create(c.right + c.right, width, height, 1, font.c_str(), size, fontColour);
    centreText = TTextGraphic::Create(c.centre + c.centre, centreWidth, height, 1, font.c_str(), size, fontColour);
    textHeight = 0;
    if (leftText) {
        TRect bounds{0, 0, 0, 0};
        leftText->GetTextBounds(&bounds, 1.0f);
        // The block holds the text twice, so half its height is one copy, the distance of one
        // loop. ReadColumns adds a row to every column for each line, so the left height serves
        // all three.
        textHeight = bounds.bottom / 2;
    }
    startTime = 0;

    StartWindowAnimation(0, true, true, false);
    mGlobals.Bind("StopScrolling", this, &TCredits::StopScrolling);
    mGlobals.Bind("ResumeScrolling", this, &TCredits::ResumeScrolling);
}

bool TCredits::OnTaskAnimate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    return true;
}

void TCredits::Draw() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
    if (!top || top->GetName() != "creditswindow") return;

    uint32_t now = TPlatform::Timer();
    // The clock starts at the first draw with the credits window on top, not in Init, so the pause
    // is counted from when the credits appear.
    if (startTime == 0) {
        startTime = lastTime = now;
        elapsed = 0;
    }
    // The unsigned difference stays right when the 32-bit timer wraps. lastTime moves on even
    // while the scrolling is stopped, so resuming continues from the same place instead of jumping
    // ahead.
    uint32_t step = now - lastTime;
    lastTime = now;
    if (scrolling) elapsed += step;

    float offset = ScrollOffset(elapsed, introPause, period, textHeight, adjustment);
    float lines = fontSize > 0 ? offset / static_cast<float>(fontSize) : 0;
    int w = static_cast<int>(GetWindowWidth());
    int h = static_cast<int>(GetWindowHeight());
    unsigned halfW = static_cast<unsigned>(w) / 2, halfGap = static_cast<unsigned>(std::max(columnGap, 0)) / 2;
    int top_ = -fontSize, bottom = h + 2 * fontSize;
    TRect rects[3] = {
        TRect{columnGap, top_, static_cast<int>(halfW - halfGap), bottom},
        TRect{static_cast<int>(halfW + halfGap), top_, w - columnGap, bottom},
        TRect{columnGap, top_, w - columnGap, bottom},
    };
    TTextGraphic* blocks[3] = {leftText, rightText, centreText};
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->Begin2d()) return;
    for (TTextGraphic* block : blocks)
        if (block) block->SetScroll(lines);
    // Band by band: the faded bands at both edges, and the whole middle at full strength.
    const int fade = FadeHeight(h, fontSize);
    auto drawBand = [&](int y0, int y1) {
        if (y1 <= y0) return;
        TRect screen;
        GetWindowRect(&screen);
        const TURect clip = renderer->GetClippingRectangle();
        // The rows count from the window's top and are moved to screen rows here. The sum can be
        // negative for a window partly above the screen; in 64 bits it compares correctly with the
        // unsigned clip edges.
        const int64_t top = std::max<int64_t>(clip.top, screen.top + y0);
        const int64_t bottom = std::min<int64_t>(clip.bottom, screen.top + y1);
        if (top >= bottom || clip.left >= clip.right) return;
        renderer->PushClippingRectangle(
            TURect(clip.left, static_cast<unsigned>(top), clip.right, static_cast<unsigned>(bottom)));
        const float alpha = EdgeAlpha(0.5f * static_cast<float>(y0 + y1), h, fade);
        for (int i = 0; i < 3; ++i)
            if (blocks[i] && alpha > 0) blocks[i]->Draw(rects[i], 1.0f, 0, alpha, nullptr);
        renderer->PopClippingRectangle();
    };
    if (fade <= 0) {
        drawBand(0, h);
    } else {
        // Multiplying before dividing lets the bands meet without gaps when fade is no multiple of
        // 8: a fade of 20 gives the edges 0, 2, 5, 7, 10, 12, 15, 17, 20. The second call mirrors
        // each band at the bottom.
        for (int b = 0; b < kFadeBands; ++b) {
            drawBand(fade * b / kFadeBands, fade * (b + 1) / kFadeBands);
            drawBand(h - fade * (b + 1) / kFadeBands, h - fade * b / kFadeBands);
        }
        drawBand(fade, h - fade);
    }
    renderer->End2d();
}

float TCredits::EdgeAlpha(float y, int boxHeight, int fade) {
    if (fade <= 0) return 1;
    const float in = std::min(y, static_cast<float>(boxHeight) - y);
    return std::clamp(in / static_cast<float>(fade), 0.0f, 1.0f);
}
