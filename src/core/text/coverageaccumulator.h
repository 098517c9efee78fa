#pragma once
// TKxCoverageAccumulator: exact-area coverage of polygons on a window of pixels.
//
// Every directed edge adds, to each cell it passes through, the signed height it spans
// there split in two: the part of the cell to the right of the edge (which the edge covers
// within the cell) goes to that cell, the rest to the next cell. The running sum of a row
// is then the signed area of the polygon in each pixel, exact for pixels where the winding
// number only changes by one: one pass per edge, no sub-rows sampled.
//
// Coordinates are pixels of the window: columns [0, width), rows [0, height).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

class TKxCoverageAccumulator {
public:
    enum class EFillRule { kEvenOdd, kNonZero };

    // Starts a window of width x height pixels, every cell cleared. (Rows taken in order
    // are already clear; only the rest of the last window is cleared here.)
    void Reset(int width, int height);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Adds the edge from (x0, y0) to (x1, y1). Parts above or below the window add
    // nothing; parts left of it act on its left edge (they cover the whole row to their
    // right), parts right of it are dropped. Non-finite ends are ignored.
    void AddLine(float x0, float y0, float x1, float y1);

    // The coverage (0 to 1) of each pixel of `row` under the fill rule, written to `out`
    // (width values); the row is cleared for the next window.
    void TakeRow(int row, EFillRule rule, float* out);

    // The same as runs: run(from, to, coverage) for pixels [from, to) in order, a pixel with
    // an edge in it on its own, a stretch without one at once (its coverage is the same
    // throughout). The row is cleared for the next window.
    template <class TRun>
    void TakeRowRuns(int row, EFillRule rule, TRun&& run) {
        if (row < 0 || row >= mHeight) return;
        float* cells = mCells.data() + size_t(row) * size_t(mStride);
        NoteTaken(row);
        float sum = 0;
        int x = 0;
        while (x < mWidth) {
            if (cells[x] != 0) {
                sum += cells[x];
                cells[x] = 0;
                run(x, x + 1, Fold(sum, rule));
                ++x;
                continue;
            }
            // Clear cells (all bits 0) are skipped four at a time.
            int end = x + 1;
            for (uint64_t a, b; end + 4 <= mWidth; end += 4) {
                std::memcpy(&a, cells + end, 8);
                std::memcpy(&b, cells + end + 2, 8);
                if (a | b) break;
            }
            while (end < mWidth && cells[end] == 0) ++end;
            run(x, end, Fold(sum, rule));
            x = end;
        }
        cells[mWidth] = cells[mWidth + 1] = 0;
    }

    // Coverage from a signed area: its size up to 1 (non-zero), or folded so that odd
    // windings are inside (even-odd).
    static float Fold(float area, EFillRule rule) {
        float a = std::fabs(area);
        if (a <= 1) return a;
        if (rule == EFillRule::kNonZero) return 1;
        a = std::fmod(a, 2.0f);
        return a > 1 ? 2 - a : a;
    }

private:
    // One edge within the window's columns: [0, width] in x, [0, height] in y.
    void AddInside(float x0, float y0, float x1, float y1);
    // The part of an edge inside one pixel row: signed height dy, x from xa to xb.
    void AddRowPiece(float* cells, float xa, float xb, float dy);

    void NoteTaken(int row) {
        if (row == mTakenRows) ++mTakenRows;
    }

    std::vector<float> mCells;  // (width + 2) per row: an edge at x = width still lands
    int mWidth = 0, mHeight = 0, mStride = 2;
    // Rows 0 .. mTakenRows - 1 were taken (and so cleared) in order; all cells past the
    // window are clear.
    int mTakenRows = 0;
};
