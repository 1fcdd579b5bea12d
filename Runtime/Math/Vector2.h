#pragma once
// The two-component float vector.

#include "Runtime/Math/FloatConversion.h"

class Vector2f
{
public:
    float x, y;

    Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}
    explicit Vector2f(const float* values) : x(values[0]), y(values[1]) {}

    void Set(float inX, float inY) { x = inX; y = inY; }
    void Set(const float* values) { x = values[0]; y = values[1]; }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Component-wise product, in place.
    void Scale(const Vector2f& s) { x *= s.x; y *= s.y; }

    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }

    Vector2f operator-() const { return Vector2f(-x, -y); }

    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return x != v.x || y != v.y; }

    static const char* GetTypeString() { return "Vector2f"; }
    // Stored as its float fields in memory order: arrays of it move as one block.
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    static const Vector2f zero;
    static const Vector2f one;
    static const Vector2f xAxis;
    static const Vector2f yAxis;
    static const Vector2f infinityVec;
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr float epsilon = 0.00001f;
};

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
inline Vector2f operator*(float s, const Vector2f& v) { return Vector2f(v.x * s, v.y * s); }
inline Vector2f operator/(const Vector2f& v, float s) { return Vector2f(v.x / s, v.y / s); }

inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
inline float SqrMagnitude(const Vector2f& v) { return v.x * v.x + v.y * v.y; }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }

inline Vector2f Scale(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x * b.x, a.y * b.y); }
inline Vector2f Abs(const Vector2f& v) { return Vector2f(Abs(v.x), Abs(v.y)); }
inline Vector2f min(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y); }
inline Vector2f max(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }

// 1/x per component, no guard: a zero component gives infinity.
inline Vector2f Inverse(const Vector2f& v) { return Vector2f(1.0f / v.x, 1.0f / v.y); }

// No guard: a zero vector gives NaN.
inline Vector2f Normalize(const Vector2f& v) { return v / Magnitude(v); }

// A zero vector keeps its (signed) zeros.
inline Vector2f NormalizeFast(const Vector2f& v)
{
    const float sqrLength = SqrMagnitude(v);
    if (sqrLength == 0.0f)
        return v * 0.0f;
    return v * (1.0f / std::sqrt(sqrLength));
}

inline Vector2f NormalizeSafe(const Vector2f& v, const Vector2f& defaultValue = Vector2f::zero)
{
    const float length = Magnitude(v);
    if (length > Vector2f::epsilon)
        return v / length;
    return defaultValue;
}

inline bool IsNormalized(const Vector2f& v) { return Abs(SqrMagnitude(v) - 1.0f) <= Vector2f::epsilon; }
inline bool IsFinite(const Vector2f& v) { return IsFinite(v.x) && IsFinite(v.y); }

// The angle in radians between two directions; a zero vector gives pi.
float Angle(const Vector2f& a, const Vector2f& b);
