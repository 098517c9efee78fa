#pragma once
// Matrices with row vectors: a point is multiplied from the left (p' = p x M), the
// translation sits in the last row, and A x B applies A first.

#include "core/foundation/vector.h"

struct TMat3 {
    float m[3][3];

    TMat3() { Identity(); }
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
          float m22);
    void Identity();
    // These change only the 2 x 2 part: the translation row is neither scaled nor rotated.
    void Scale(float s) { Scale(s, s); }
    void Scale(float sx, float sy);
    void Rotate(float radians);
    bool operator==(const TMat3&) const = default;
};

struct TMat4 {
    float m[4][4];

    TMat4() { Identity(); }
    TMat4(const float values[16]);
    void Identity();
    // this = this x diag(x, y, z, 1): the translation row is scaled too.
    void Scale(float x, float y, float z);
    void RotateAxis(const TVec3& axis, float radians);
    void RotateY(float radians) { RotateAxis(TVec3(0, 1, 0), radians); }
    void OffsetPerspective(float nearZ, float farZ, float fovY, float aspect, const TVec2& offset);
    bool operator==(const TMat4&) const = default;
};

TMat3 operator*(const TMat3& a, const TMat3& b);
TMat4 operator*(const TMat4& a, const TMat4& b);
// 2 x 2 product; the result keeps a's translation row and a zero third column above it.
TMat3 Multiply2x2(const TMat3& a, const TMat3& b);
TVec2 operator*(const TVec2& v, const TMat3& m);
TVec3 operator*(const TVec3& v, const TMat4& m);
TVec4 operator*(const TVec4& v, const TMat4& m);
