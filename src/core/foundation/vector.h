/*
 * Plain float vectors of two to four components, with conversions that drop or append trailing
 * components and the few operators their users need.
 */
#pragma once
// Float vectors; zero by default.

struct TVec3;
struct TVec4;

struct TVec2 {
    float x = 0, y = 0;
    TVec2() = default;
    TVec2(float x_, float y_) : x(x_), y(y_) {}
    // Only declared here, since TVec3 is still incomplete; the body follows once all three types
    // are defined. Being explicit, it never drops z silently.
    explicit TVec2(const TVec3& v);
    TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
    TVec2 operator-() const { return TVec2(-x, -y); }
    // Compares the floats exactly, without tolerance: 0 equals -0, and a vector holding a NaN does
    // not equal itself.
    bool operator==(const TVec2&) const = default;
};

struct TVec3 {
    float x = 0, y = 0, z = 0;
    TVec3() = default;
    TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    TVec3(const TVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}
    explicit TVec3(const TVec4& v);
    TVec3 operator-() const { return TVec3(-x, -y, -z); }
    bool operator==(const TVec3&) const = default;
};

struct TVec4 {
    float x = 0, y = 0, z = 0, w = 0;
    TVec4() = default;
    TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    TVec4(const TVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    bool operator==(const TVec4&) const = default;
};

inline TVec2::TVec2(const TVec3& v) : x(v.x), y(v.y) {}
inline TVec3::TVec3(const TVec4& v) : x(v.x), y(v.y), z(v.z) {}

inline TVec2 operator+(const TVec2& a, const TVec2& b) { return TVec2(a.x + b.x, a.y + b.y); }
inline TVec2 operator*(const TVec2& a, float s) { return TVec2(a.x * s, a.y * s); }
