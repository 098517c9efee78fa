#pragma once
// TDrawSpec: how an image is drawn: a transform of its corners, a pivot, a tint, an
// opacity, a part of the image, mirror flags and a blend mode. A plain copyable value.

#include "core/foundation/color.h"
#include "core/foundation/matrix.h"
#include "core/foundation/rect.h"
#include "core/foundation/vector.h"

struct TDrawSpec {
    enum EFlags : unsigned {
        kMirrorHorizontal = 1,  // swap the left and right corners
        kMirrorVertical = 2,    // swap the top and bottom corners
        kUseSourceRect = 4,     // draw only mSourceRect of the image
        kUseCenter = 8,         // pivot at mCenter instead of the middle of the drawn part
    };

    // Rows 0-1 are the linear part, row 2 the translation (x, y, 1); corners are row vectors.
    TMat3 mMatrix;
    TVec2 mCenter;
    // Red, green and blue tint the vertices; its own alpha is not used.
    TColor mColor{1, 1, 1, 1};
    float mAlpha = 1.0f;
    TRect mSourceRect{0, 0, 0, 0};
    unsigned mFlags = 0;
    // A TRenderer::EBlendMode, or -1 to keep the renderer's current mode.
    int mBlendMode = -1;

    // Identity, at (0, 0), opaque.
    TDrawSpec() = default;
    // The identity scaled by `scale` (when not exactly 1) and moved to `position`.
    TDrawSpec(const TVec2& position, float alpha, float scale = 1.0f, unsigned flags = 0)
        : mAlpha(alpha), mFlags(flags) {
        if (scale != 1.0f) mMatrix.Scale(scale);
        mMatrix.m[2][0] = position.x;
        mMatrix.m[2][1] = position.y;
        mMatrix.m[2][2] = 1.0f;
    }
};
