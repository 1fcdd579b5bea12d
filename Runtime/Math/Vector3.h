#pragma once
// The three-component float vector: three floats with nothing between the
// elements of an array, so vertex arrays stay tightly packed.

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/VectorTransferMetaFlag.h"

namespace UnitTest { class MemoryOutStream; }

class Vector3f
{
public:
    float x, y, z;

    Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    explicit Vector3f(const float* values) : x(values[0]), y(values[1]), z(values[2]) {}

    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }
    void Set(const float* values) { x = values[0]; y = values[1]; z = values[2]; }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Component-wise product, in place.
    Vector3f& Scale(const Vector3f& s) { x *= s.x; y *= s.y; z *= s.z; return *this; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    Vector3f operator-() const { return Vector3f(-x, -y, -z); }

    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return x != v.x || y != v.y || z != v.z; }

    static const char* GetTypeString() { return "Vector3f"; }
    // Stored as its float fields in memory order: arrays of it move as one block.
    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kVectorTransferMetaFlag);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinityVec;
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr float epsilon = 0.00001f;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }

inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(Abs(v.x), Abs(v.y), Abs(v.z)); }
inline Vector3f min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

// 1/x per component, no guard: a zero component gives infinity.
inline Vector3f Inverse(const Vector3f& v) { return Vector3f(1.0f / v.x, 1.0f / v.y, 1.0f / v.z); }

// No guard: a zero vector gives NaN.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }

// A zero vector keeps its (signed) zeros.
inline Vector3f NormalizeFast(const Vector3f& v)
{
    const float sqrLength = SqrMagnitude(v);
    if (sqrLength == 0.0f)
        return v * 0.0f;
    return v * (1.0f / std::sqrt(sqrLength));
}

// The bit-level inverse square root estimate with one Newton step: good to
// about 0.2 percent.
inline Vector3f NormalizeFastest(const Vector3f& v)
{
    const float sqrLength = SqrMagnitude(v);
    float estimate = BitsAsFloat(0x5F3759DFu - (FloatAsBits(sqrLength) >> 1));
    estimate = estimate * (1.5f - 0.5f * sqrLength * estimate * estimate);
    return v * estimate;
}

inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& defaultValue = Vector3f::zero)
{
    const float length = Magnitude(v);
    if (length > Vector3f::epsilon)
        return v / length;
    return defaultValue;
}

inline bool IsNormalized(const Vector3f& v) { return Abs(SqrMagnitude(v) - 1.0f) <= Vector3f::epsilon; }
inline bool IsFinite(const Vector3f& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }

// Squared distance within epsilon squared.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = Vector3f::epsilon)
{
    return SqrMagnitude(b - a) <= epsilon * epsilon;
}

// Directions. The threshold 0.00001 below is Vector3f::epsilon.

// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
void OrthoNormalize(Vector3f* a, Vector3f* b);
void OrthoNormalize(Vector3f* a, Vector3f* b, Vector3f* c);
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistanceDelta);
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta);
// t is not clamped.
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t);
// Survives tiny and huge components: components at most epsilon count as 0,
// and the vector is scaled by its largest component before the square root.
// All zero gives (0, 1, 0) with invLength 0.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength, float epsilon = Vector3f::epsilon);

// How the test checks print and compare vectors.
UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const Vector3f& v);
inline bool AreClose(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    return SqrMagnitude(actual - expected) <= tolerance * tolerance;
}
