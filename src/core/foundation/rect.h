#pragma once
// Integer positions and rectangles in playfield pixels; right and bottom are exclusive.

#include <algorithm>

struct TPoint {
    int x, y;
    TPoint() = default;
    TPoint(int x_, int y_) : x(x_), y(y_) {}
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int left, top, right, bottom;
    TRect() = default;
    TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    TRect(const TPoint& topLeft, const TPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Sets this to the bounding rectangle of a and b.
    void Union(const TRect& a, const TRect& b) {
        *this = TRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
    }
    // Sets this to the overlap of a and b; the result may be empty (right < left).
    void Intersect(const TRect& a, const TRect& b) {
        *this = TRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
    }
    bool operator==(const TRect&) const = default;
};

struct TURect {
    unsigned left, top, right, bottom;
    TURect() = default;
    TURect(unsigned l, unsigned t, unsigned r, unsigned b) : left(l), top(t), right(r), bottom(b) { Check(); }
    void Check() {}
    bool operator==(const TURect&) const = default;
};
