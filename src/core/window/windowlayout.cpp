// The layout rule that turns a style's "x", "y", "w", "h" and "align" into a rectangle in
// the parent's coordinates.
//
//   value v            as a position                         as a size
//   0 ..= 40000        v pixels from the near edge           0 ..= 80000: v pixels
//   40001 ..= 106666   centred: v - 80000 from the centre
//   above 106666       v - 160000 from the far edge          above 80000: the parent's
//                                                            extent minus (160000 - v)
//   below 0            v from the far edge (no "align"),     the window ends at the
//                      else v as it stands                   position, |v| long
//
// "align" bits: 1 horizontal centre, 2 right, 4 vertical centre, 8 bottom.

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "core/script/luahelpers.h"
#include "core/window/window.h"
#include "core/window/windowstyle.h"

namespace {
bool Plain(int v) { return v >= 0 && v <= 40000; }

int ToInt(int64_t v) { return LuaNumberTo<int>(static_cast<double>(v)); }
}  // namespace

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style) {
    int x = LuaNumberTo<int>(style.GetNumber("x", 0));
    int y = LuaNumberTo<int>(style.GetNumber("y", 0));
    int w = LuaNumberTo<int>(style.GetNumber("w", GetWindowWidth()));
    int h = LuaNumberTo<int>(style.GetNumber("h", GetWindowHeight()));
    if (mParent) {
        // Relative values need the parent's extent.
        if (!(w >= 0 && w <= 80000 && Plain(x)) && mParent->GetWindowWidth() == 0) return;
        if (!(h >= 0 && h <= 80000 && Plain(y)) && mParent->GetWindowHeight() == 0) return;
    }
    if (!Plain(x)) {
        if (w == 0) return;
        if (!Plain(y) && h == 0) return;
    } else if (!Plain(y) && h == 0) {
        return;
    }
    int align = LuaNumberTo<int>(style.GetNumber("align", -1));
    bool alignGiven = align != -1;
    if (!alignGiven) align = 0;
    FixSize(&x, &w, &TWindow::GetWindowWidth, align & 1, align & 2, alignGiven);
    FixSize(&y, &h, &TWindow::GetWindowHeight, align & 4, align & 8, alignGiven);
    // What the window already has stays.
    if (mRect.left != 0) x = mRect.left;
    if (mRect.top != 0) y = mRect.top;
    SetWindowPos(x, y);
    if (GetWindowWidth() != 0) w = static_cast<int>(GetWindowWidth());
    if (GetWindowHeight() != 0) h = static_cast<int>(GetWindowHeight());
    // A size the layout leaves negative counts as 0.
    SetWindowSize(static_cast<unsigned>(w > 0 ? w : 0), static_cast<unsigned>(h > 0 ? h : 0));
}

void TWindow::FixSize(int* position, int* size, unsigned (TWindow::*extent)() const, bool alignCentre, bool alignFar,
                      bool alignGiven) {
    std::optional<unsigned> e;
    if (mParent) e = (mParent->*extent)();
    ResolveAxis(position, size, e, alignCentre, alignFar, alignGiven);
}

void TWindow::ResolveAxis(int* position, int* size, std::optional<unsigned> extent, bool alignCentre, bool alignFar,
                          bool alignGiven) {
    int64_t p = *position, s = *size;
    // An aligned plain (or far-edge) position names the window's centre or far edge.
    if (p < 40000 || p > 106666) {
        if (alignCentre) {
            if (s == 0) return;
            p -= s / 2;
        } else if (alignFar) {
            if (s == 0) return;
            p -= s;
        }
    }
    if (!extent) {
        *position = ToInt(p);
        return;
    }
    int64_t e = *extent;
    auto resolve = [&](int64_t pos, int64_t sz) -> int64_t {
        if (pos > 106666) return e + pos - 160000;
        if (pos > 40000) return pos + (e / 2 - sz / 2) - 80000;
        if (pos < 0 && !alignGiven) return e + pos;
        return pos;
    };
    if (s >= 0 && s <= 80000) {
        *position = ToInt(resolve(p, s));
        return;
    }
    if (s < 0 && s >= -80000) {
        s = -s;
        *size = ToInt(s);
        *position = ToInt(resolve(p, s) - s);
        return;
    }
    // Sizes relative to the parent's extent.
    s = std::llabs(s);
    if (p <= 40000) {
        if (p < 0 && !alignGiven) p = e + p;
        if (*size > 0) {
            *position = ToInt(p);
            *size = ToInt(e + s - p - 160000);
        } else {
            *size = ToInt(p);
            *position = ToInt(160000 - p);
        }
        return;
    }
    int64_t q = p > 106666 ? e + p - 160000 : p - 80000;
    if (q < 0) {
        *size = ToInt(e + s + 2 * q - 160000);
        *position = 0;
    } else {
        *size = ToInt(e + s - 2 * q - 160000);
        *position = ToInt(2 * q);
    }
}
