/*
 * Builds and multiplies the transforms for 2D and 3D points. Scale and rotate calls multiply the
 * new step on the right, so it acts after what the matrix already holds. Products are built in a
 * local result, so the matrix being assigned may also be an operand.
 */
#include "core/foundation/matrix.h"

#include <cmath>

TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

void TMat3::Identity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

void TMat3::Scale(float sx, float sy) { *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1)); }

void TMat3::Rotate(float radians) {
    // With row vectors (1, 0) turns to (c, s), so a quarter turn takes the x axis to the y axis.
    float c = std::cos(radians), s = std::sin(radians);
    *this = Multiply2x2(*this, TMat3(c, s, 0, -s, c, 0, 0, 0, 1));
}

TMat4::TMat4(const float values[16]) {
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = values[i];
}

void TMat4::Identity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

void TMat4::Scale(float x, float y, float z) {
    TMat4 d;
    d.m[0][0] = x;
    d.m[1][1] = y;
    d.m[2][2] = z;
    *this = *this * d;
}

// The axis must have unit length; otherwise the result distorts as well as rotates.
void TMat4::RotateAxis(const TVec3& axis, float radians) {
    float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    float x = axis.x, y = axis.y, z = axis.z;
    const float r[16] = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
                         t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
                         t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
                         0,                 0,                 0,                 1};
    *this = *this * TMat4(r);
}

void TMat4::OffsetPerspective(float nearZ, float farZ, float fovY, float aspect, const TVec2& offset) {
    // The constructor leaves an identity and the lines below set only some cells, so the rest must
    // be cleared first.
    for (auto& row : m)
        for (float& v : row) v = 0;
    float f = std::cos(fovY / 2) / std::sin(fovY / 2);
    m[0][0] = f / aspect;
    m[1][1] = f;
    // Row 2 is multiplied by z and w becomes z, so this is a constant shift after the divide by w:
    // an offset of 0.5 gives 1. A magnitude of 1 takes a fixed value instead of dividing by zero.
    m[2][0] = std::fabs(offset.x) == 1.0f ? -10000.0f : offset.x / (1 - std::fabs(offset.x));
    m[2][1] = std::fabs(offset.y) == 1.0f ? -10000.0f : offset.y / (1 - std::fabs(offset.y));
    // Together with m[3][2] this maps depth, after the divide by w, to 0 at nearZ and 1 at farZ,
    // which must differ.
    m[2][2] = farZ / (farZ - nearZ);
    m[2][3] = 1;
    m[3][2] = -nearZ * farZ / (farZ - nearZ);
    m[3][3] = 0;
}

TMat3 operator*(const TMat3& a, const TMat3& b) {
    TMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

TMat4 operator*(const TMat4& a, const TMat4& b) {
    TMat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

TMat3 Multiply2x2(const TMat3& a, const TMat3& b) {
    TMat3 r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
        r.m[i][2] = 0;
    }
    for (int j = 0; j < 3; ++j) r.m[2][j] = a.m[2][j];
    return r;
}

TVec2 operator*(const TVec2& v, const TMat3& m) {
    // The point counts as (x, y, 1), which adds the translation row; the third column is not used.
    return TVec2(v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[2][1]);
}

TVec4 operator*(const TVec4& v, const TMat4& m) {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int j = 0; j < 4; ++j) out[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
    return TVec4(out[0], out[1], out[2], out[3]);
}

// Setting w to 1 makes the translation row apply.
TVec3 operator*(const TVec3& v, const TMat4& m) { return TVec3(TVec4(v, 1) * m); }
