#include "core/text/coverageaccumulator.h"

#include <algorithm>
#include <cmath>
#include <utility>

void TKxCoverageAccumulator::Reset(int width, int height) {
    if (mTakenRows < mHeight) {
        auto from = mCells.begin() + std::ptrdiff_t(size_t(mTakenRows) * size_t(mStride));
        std::fill(from, mCells.begin() + std::ptrdiff_t(size_t(mHeight) * size_t(mStride)), 0.0f);
    }
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mStride = mWidth + 2;
    mTakenRows = 0;
    size_t size = size_t(mStride) * size_t(mHeight);
    if (mCells.size() < size) mCells.resize(size, 0.0f);
}

[[gnu::always_inline]] inline void TKxCoverageAccumulator::AddRowPiece(float* cells, float xa, float xb, float dy) {
    if (xa > xb) std::swap(xa, xb);
    const int ca = int(xa), cb = int(xb);
    if (ca == cb) {
        // Within one cell: the cell gets the area right of the piece's mean x.
        float fx = (xa + xb) * 0.5f - float(ca);
        cells[ca] += dy * (1 - fx);
        cells[ca + 1] += dy * fx;
        return;
    }
    // Across cells: the height is shared out in proportion to the width in each cell.
    const float k = dy / (xb - xa);
    const float w0 = float(ca + 1) - xa, d0 = k * w0;
    cells[ca] += d0 * w0 * 0.5f;
    float carry = d0 * (1 - w0 * 0.5f);
    const float half = k * 0.5f;
    for (int c = ca + 1; c < cb; ++c) {
        cells[c] += carry + half;
        carry = half;
    }
    const float w1 = xb - float(cb), d1 = k * w1;
    cells[cb] += carry + d1 * (1 - w1 * 0.5f);
    cells[cb + 1] += d1 * w1 * 0.5f;
}

[[gnu::always_inline]] inline void TKxCoverageAccumulator::AddInside(float x0, float y0, float x1, float y1) {
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float height = float(mHeight), right = float(mWidth);
    if (y0 >= height || y1 <= 0 || y0 == y1) return;
    const float dxdy = (x1 - x0) / (y1 - y0);
    if (y0 < 0) {
        x0 = std::clamp(x0 - y0 * dxdy, 0.0f, right);
        y0 = 0;
    }
    if (y1 > height) {
        x1 = std::clamp(x1 - (y1 - height) * dxdy, 0.0f, right);
        y1 = height;
    }
    int row = std::min(int(y0), mHeight - 1);
    float* cells = mCells.data() + size_t(row) * size_t(mStride);
    float x = x0, y = y0;
    // x stays within [0, width] up to rounding, which int() keeps inside the cells.
    for (;;) {
        float next = float(row + 1);
        if (next >= y1) {
            AddRowPiece(cells, x, x1, (y1 - y) * dir);
            return;
        }
        float xn = x0 + (next - y0) * dxdy;
        AddRowPiece(cells, x, xn, (next - y) * dir);
        x = xn;
        y = next;
        ++row;
        cells += mStride;
    }
}

void TKxCoverageAccumulator::AddLine(float x0, float y0, float x1, float y1) {
    // x - x is 0 for a finite x, NaN for an infinite one or NaN.
    if (!((x0 - x0) + (y0 - y0) + (x1 - x1) + (y1 - y1) == 0)) return;
    const float right = float(mWidth);
    if (std::min(x0, x1) >= 0 && std::max(x0, x1) <= right) {
        AddInside(x0, y0, x1, y1);
        return;
    }
    // Split where the edge crosses the window's left and right sides: a part to the left
    // becomes a vertical edge on the left side, a part to the right is dropped.
    float ts[4] = {0, 0, 0, 1};
    int n = 1;
    for (float side : {0.0f, right}) {
        float t = (side - x0) / (x1 - x0);
        if (t > 0 && t < 1) ts[n++] = t;
    }
    ts[n] = 1;
    // At most two crossings, in the order of t.
    if (n == 3 && ts[2] < ts[1]) std::swap(ts[1], ts[2]);
    for (int i = 0; i < n; ++i) {
        float ta = ts[i], tb = ts[i + 1];
        float xa = x0 + (x1 - x0) * ta, xb = x0 + (x1 - x0) * tb;
        float ya = y0 + (y1 - y0) * ta, yb = y0 + (y1 - y0) * tb;
        if (i == 0) xa = x0, ya = y0;
        if (i == n - 1) xb = x1, yb = y1;
        float mid = (xa + xb) * 0.5f;
        if (mid > right) continue;
        if (mid < 0) xa = xb = 0;
        AddInside(std::clamp(xa, 0.0f, right), ya, std::clamp(xb, 0.0f, right), yb);
    }
}

void TKxCoverageAccumulator::TakeRow(int row, EFillRule rule, float* out) {
    if (row < 0 || row >= mHeight) {
        std::fill(out, out + mWidth, 0.0f);
        return;
    }
    float* cells = mCells.data() + size_t(row) * size_t(mStride);
    NoteTaken(row);
    float sum = 0;
    for (int i = 0; i < mWidth; ++i) {
        sum += cells[i];
        cells[i] = 0;
        out[i] = Fold(sum, rule);
    }
    cells[mWidth] = cells[mWidth + 1] = 0;
}
