#pragma once
// Developer aids, shown only in developer mode. DebugInfo is the scene's overlay of frame
// rate, frame time, mouse position and the current flow entry's information. DebugWindow
// (script type "DebugWindow", opened by "debug/debug.lua") lays every entry of the game
// flow out as a labelled cell of a grid; a click on a cell opens that screen.

#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/window/window.h"

class TTextGraphic;

class DebugInfo {
public:
    void SetMousePosition(const TPoint* point) {
        mMouseX = point->x;
        mMouseY = point->y;
    }
    // Draws the statistics and the flow entry's information into the top right corner
    // through the caller's text block, inside the caller's 2D pass.
    void DisplayInfo(TTextGraphic* text, int frameMs);
    // The statistics text for a frame time (0 ms gives 0 frames per second).
    str StatsText(int frameMs) const;
    int GetFrameCount() const { return mFrameCount; }
    int GetTotalFrameMs() const { return mTotalFrameMs; }

private:
    int mFrameCount = 0;
    int mTotalFrameMs = 0;
    int mUnused = 0;
    int mMouseX = 0;
    int mMouseY = 0;
};

// The grid of n x n cells for `count` flow entries (n = ceil(sqrt(count))); no cells for
// an empty flow.
struct DebugGrid {
    explicit DebugGrid(int count);
    int count = 0;
    int n = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    // The cell under a point, or -1 outside the used cells.
    int CellAt(const TPoint& point) const;
    // The label box of cell i (centred on the cell).
    TRect LabelRect(int i) const;
};

class DebugWindow : public TWindow {
    KX_WINDOW_CLASS(DebugWindow, TWindow)

public:
    DebugWindow();
    ~DebugWindow() override;
    DebugWindow(const DebugWindow&) = delete;
    DebugWindow& operator=(const DebugWindow&) = delete;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const TPoint& point) override;

    // The cell label of a flow entry's script base name: the first three letters
    // lower-cased ("sto", "hid", "sim", "con", "mas") with that kind's running count;
    // empty (nothing counted) for any other name.
    static str GetText(str name, int& story, int& hidden, int& simon, int& concentration, int& mastermind);
    // A script path reduced to its base name without a four-character extension.
    static str BaseName(str path);

private:
    TTextGraphic* mLabel = nullptr;
};

TWindow* DebugWindowDynamicCreate();
