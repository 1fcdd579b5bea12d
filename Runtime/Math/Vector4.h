#pragma once
// The four-component float vector.

#include "Runtime/Math/FloatConversion.h"

class Vector4f
{
public:
    float x, y, z, w;

    Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    explicit Vector4f(const float* values) : x(values[0]), y(values[1]), z(values[2]), w(values[3]) {}

    void Set(float inX, float inY, float inZ, float inW) { x = inX; y = inY; z = inZ; w = inW; }
    void Set(const float* values) { x = values[0]; y = values[1]; z = values[2]; w = values[3]; }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector4f& operator+=(const Vector4f& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    Vector4f& operator-=(const Vector4f& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    Vector4f& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Vector4f& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }

    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4f& v) const { return !(*this == v); }

    static const char* GetTypeString() { return "Vector4f"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    static const Vector4f zero;
    static const Vector4f one;
    static const Vector4f infinityVec;
    static constexpr float infinity = std::numeric_limits<float>::infinity();
};

inline Vector4f operator+(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vector4f operator-(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4f operator*(const Vector4f& v, float s) { return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s); }
inline Vector4f operator*(float s, const Vector4f& v) { return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s); }
inline Vector4f operator/(const Vector4f& v, float s) { return Vector4f(v.x / s, v.y / s, v.z / s, v.w / s); }

inline float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline bool IsFinite(const Vector4f& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z) && IsFinite(v.w); }
