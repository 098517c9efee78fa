/*
 * Shows the game flow as a grid of labelled cells and opens the entry whose cell is clicked. Draw
 * and OnMouseDown each build a DebugGrid from the current entry count, so the cells drawn and the
 * cells hit follow the same arithmetic. BaseName and GetText shorten an entry's script path to its
 * label. DebugInfo is separate: it writes frame time, mouse position and flow information through
 * a text graphic its caller supplies.
 */
#include "game/shell/debugwindow.h"

#include <cctype>
#include <cmath>

#include "core/foundation/debug.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/levelselector.h"

namespace {

const TColor kLabelColour(1, 1, 0, 1);

// The game flow as the debug screen sees it.
int FlowCount() { return LevelSelector::GetInstance()->GetLevelCount(); }
str FlowScript(int i) { return LevelSelector::GetInstance()->GetLevelInfo(i); }
str FlowInformation() { return LevelSelector::GetInstance()->GetLevelInfo(); }
// Entry i opens: the flow stands before it and moves on.
void OpenFlowEntry(int i) { LevelSelector::GetInstance()->SetLevel(i - 1); }

}  // namespace

// --- DebugInfo -------------------------------------------------------------------------------

str DebugInfo::StatsText(int frameMs) const {
    // Whole frames only: 16 ms shows as 62, and a frame of 0 ms shows 0 instead of dividing by it.
    int fps = frameMs != 0 ? 1000 / frameMs : 0;
    str text = "FPS : ";
    text += str::getFormatted("%d with %d ms", fps, frameMs);
    text += str::getFormatted("\nMouse Pos : (%d, %d)", mMouseX, mMouseY);
    return text;
}

void DebugInfo::DisplayInfo(TTextGraphic* text, int frameMs) {
    ++mFrameCount;
    mTotalFrameMs += frameMs;
    if (!text) return;
    text->SetText(StatsText(frameMs));
    text->Draw(TRect(650, 0, 800, 200));
    // One graphic serves both texts, so the first must be drawn before its text is replaced here.
    text->SetText(FlowInformation());
    text->SetTextRect(300, 20);
    text->Draw(TRect(600, 30, 800, 220));
}

// --- DebugGrid -------------------------------------------------------------------------------

DebugGrid::DebugGrid(int count_) : count(count_ > 0 ? count_ : 0) {
    if (count == 0) return;  // no cells: nothing to divide the playfield by
    // The smallest square that holds all entries: 10 entries give n = 4, with cells of 200 by 150.
    n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    cellWidth = 800 / n;
    cellHeight = 600 / n;
}

int DebugGrid::CellAt(const TPoint& point) const {
    if (n == 0 || point.x < 0 || point.y < 0) return -1;
    int column = point.x / cellWidth, row = point.y / cellHeight;
    // Cell sizes are rounded down, so a strip can remain at the right: with n = 6 a cell is 133
    // wide, and x = 799 gives column 6, which would otherwise count as the next row's first cell.
    if (column >= n) return -1;
    // Rows need no check of their own: a row of n or more gives an index of at least n * n, which
    // is never below count.
    int i = column + n * row;
    return i < count ? i : -1;
}

TRect DebugGrid::LabelRect(int i) const {
    // For n = 4, entry 5 is in column 1, row 1; its centre is (300, 225) and its label rectangle
    // (268, 209, 332, 273).
    int cx = (i % n) * cellWidth + cellWidth / 2;
    int cy = (i / n) * cellHeight + cellHeight / 2;
    return TRect(cx - 32, cy - 16, cx + 32, cy + 48);
}

// --- DebugWindow -----------------------------------------------------------------------------

TWindow* DebugWindowDynamicCreate() { return new DebugWindow(); }
TClassId DebugWindow::ClassId() { return KX_CLASS_ID_OF(DebugWindowDynamicCreate); }

DebugWindow::DebugWindow() {
    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
}

DebugWindow::~DebugWindow() {
    if (mLabel) TTextGraphic::Destroy(mLabel);
}

void DebugWindow::Init(TWindowStyle& style) {
    TWindow::Init(style);
    if (mLabel) TTextGraphic::Destroy(mLabel);
    mLabel = TTextGraphic::Create("", 500, 200, 0, "HiddenObject/UI/Font/arial.mvec", 24, kLabelColour);
    StartWindowAnimation(0, true, true, false);
}

bool DebugWindow::OnTaskAnimate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    return true;
}

str DebugWindow::BaseName(str path) {
    const char* s = path.c_str();
    // "levels/story_1.lua" has 18 characters, so end is 14; the scan stops at the slash at 6 and
    // the result is "story_1".
    int length = static_cast<int>(path.length());
    // The scan starts before a four-character extension; a shorter name has none.
    int end = length - 4;
    if (end <= 0) return path;
    int i = end - 1;
    while (i >= 0 && s[i] != '/' && s[i] != '\\') --i;
    if (i < 0) return path;
    return path.substr(static_cast<unsigned>(i + 1), static_cast<unsigned>(end - i - 1));
}

str DebugWindow::GetText(str name, int& story, int& hidden, int& simon, int& concentration, int& mastermind) {
    if (name.length() < 3) return str();
    char prefix[4] = {};
    for (int i = 0; i < 3; ++i) prefix[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name.c_str()[i])));
    str key(prefix);
    int* counter = nullptr;
    if (key == "sto") counter = &story;
    else if (key == "hid") counter = &hidden;
    else if (key == "sim") counter = &simon;
    else if (key == "con") counter = &concentration;
    else if (key == "mas") counter = &mastermind;
    if (!counter) return str();
    ++*counter;
    // The number counts entries of the same kind so far: "Story_b" becomes "sto2" when one story
    // came before it.
    return str::getFormatted("%s%d", prefix, *counter);
}

void DebugWindow::Draw() {
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(1, 0, 0, 1));
    DebugGrid grid(FlowCount());
    // Starts at 1 because lines are needed only between cells; at 0, the unsigned x - 3 would
    // wrap.
    for (int k = 1; k < grid.n; ++k) {
        unsigned x = static_cast<unsigned>(k * grid.cellWidth), y = static_cast<unsigned>(k * grid.cellHeight);
        renderer->FillRect(TURect(x - 3, 0, x + 3, 600), TColor(1, 1, 0, 1));
        renderer->FillRect(TURect(0, y - 3, 800, y + 3), TColor(1, 1, 0, 1));
    }
    if (!mLabel || grid.count == 0) return;
    TBegin2d pass;
    // The counters start again with each draw, so an entry keeps its number from frame to frame.
    int story = 0, hidden = 0, simon = 0, concentration = 0, mastermind = 0;
    for (int i = 0; i < grid.count; ++i) {
        mLabel->SetText(GetText(BaseName(FlowScript(i)), story, hidden, simon, concentration, mastermind));
        mLabel->Draw(grid.LabelRect(i));
    }
}

bool DebugWindow::OnMouseDown(const TPoint& point) {
    DebugGrid grid(FlowCount());
    int i = grid.CellAt(point);
    if (i >= 0) OpenFlowEntry(i);
    return true;
}
