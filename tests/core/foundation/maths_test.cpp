/*
 * Pins the conventions of the vector, matrix, colour and rectangle types. Vectors are rows that
 * stand left of the matrix, so the translation sits in the last row and the left factor of a
 * product applies first. Expected values are worked out by hand, with a tolerance where rounding
 * enters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/foundation/color.h"
#include "core/foundation/matrix.h"
#include "core/foundation/rect.h"

TEST(Maths, Mat3ScaleAndRotateLeaveTranslationAlone) {
    TMat3 m;
    m.m[2][0] = 10;
    m.m[2][1] = 20;
    m.Scale(2);
    // The translation row is not scaled: 1 * 2 + 10 = 12 and 1 * 2 + 20 = 22.
    TVec2 p = TVec2(1, 1) * m;
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 22);
    m.Rotate(static_cast<float>(M_PI));
    EXPECT_FLOAT_EQ(m.m[2][0], 10);
    EXPECT_FLOAT_EQ(m.m[2][1], 20);

    TMat3 r;
    r.Rotate(static_cast<float>(M_PI / 2));
    TVec2 q = TVec2(1, 0) * r;
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);

    TMat3 s;
    s.Scale(2, 3);
    TVec2 t = TVec2(1, 1) * s;
    EXPECT_FLOAT_EQ(t.x, 2);
    EXPECT_FLOAT_EQ(t.y, 3);
}

TEST(Maths, Mat4ScaleScalesTranslation) {
    TMat4 m;
    m.m[3][0] = 10;
    m.m[3][1] = 20;
    m.m[3][2] = 30;
    m.Scale(2, 3, 4);
    // Unlike in TMat3, the translation is scaled too: (1 + 10) * 2 = 22, (1 + 20) * 3 = 63, (1 +
    // 30) * 4 = 124.
    TVec3 p = TVec3(1, 1, 1) * m;
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 63);
    EXPECT_FLOAT_EQ(p.z, 124);
}

TEST(Maths, ProductAppliesLeftFirst) {
    TMat3 move;
    move.m[2][0] = 5;
    TMat3 scale;
    scale.Scale(2);
    TVec2 p = TVec2(1, 0) * (move * scale);  // move, then scale
    // (1 + 5) * 2 = 12; the other order would give 1 * 2 + 5 = 7.
    EXPECT_FLOAT_EQ(p.x, 12);

    TMat4 ry;
    ry.RotateY(static_cast<float>(M_PI / 2));
    TVec3 v = TVec3(1, 0, 0) * ry;
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.z, -1, 1e-6);
}

TEST(Maths, OffsetPerspectiveMapsDepthRange) {
    TMat4 p;
    p.OffsetPerspective(1, 100, static_cast<float>(M_PI / 2), 1, TVec2(0, 1));
    TVec4 nearPt = TVec4(0, 0, 1, 1) * p, farPt = TVec4(0, 0, 100, 1) * p;
    EXPECT_NEAR(nearPt.z / nearPt.w, 0, 1e-5);
    EXPECT_NEAR(farPt.z / farPt.w, 1, 1e-5);
    EXPECT_FLOAT_EQ(p.m[2][1], -10000);
    EXPECT_NEAR(p.m[0][0], 1, 1e-6);
}

TEST(Maths, Color32) {
    struct Case {
        TColor c;
        uint32_t word;
    } cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
        {{1.5f, -1, 0, 1}, 0xFFFF0000u},
        {{NAN, 0, 0, NAN}, 0x00000000u},
        {{0, 0, 1, 0.999f}, 0xFE0000FFu},
    };
    // Channels are clamped to 0 to 1 and cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F and 0.999
    // * 255 = 254.7 gives 0xFE. NaN becomes 0.
    for (const auto& c : cases) EXPECT_EQ(TColor32(c.c).argb, c.word);
    EXPECT_EQ(TColor32(1, 2, 3, 4).argb, 0x04010203u);
    TColor32 x(0x11223344u);
    EXPECT_EQ(x.Red(), 0x22);
    x.SetAlpha(0x99);
    EXPECT_EQ(x.argb, 0x99223344u);
}

TEST(Maths, Rects) {
    TRect r;
    r.Intersect(TRect(0, 0, 10, 10), TRect(20, 20, 30, 30));
    // Rectangles that lie apart leave right below left, which marks the intersection as empty.
    EXPECT_LT(r.right, r.left);
    r.Union(TRect(0, -5, 10, 10), TRect(-3, 20, 30, 30));
    EXPECT_EQ(r, TRect(-3, -5, 30, 30));
    EXPECT_EQ(TRect(TPoint(1, 2), TPoint(3, 4)), TRect(1, 2, 3, 4));
}
