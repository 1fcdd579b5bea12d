#pragma once
// The rotation quaternion: vector part x, y, z first, scalar w last. Functions
// that do not normalise assume unit length.

#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/VectorTransferMetaFlag.h"

class Matrix3x3f;
class Matrix4x4f;

class Quaternionf
{
public:
    float x, y, z, w;

    Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // this = this * q (Hamilton product): q's rotation is applied first.
    Quaternionf& operator*=(const Quaternionf& q)
    {
        const float x1 = x, y1 = y, z1 = z, w1 = w;
        x = w1 * q.x + x1 * q.w + y1 * q.z - z1 * q.y;
        y = w1 * q.y + q.w * y1 + q.x * z1 - x1 * q.z;
        z = w1 * q.z + q.w * z1 + x1 * q.y - q.x * y1;
        w = w1 * q.w - x1 * q.x - y1 * q.y - z1 * q.z;
        return *this;
    }

    Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Quaternionf& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }

    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static const char* GetTypeString() { return "Quaternionf"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kVectorTransferMetaFlag);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b) { Quaternionf r = a; r *= b; return r; }
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }

// Leaves a quaternion within Vector3f::epsilon of unit squared length as it
// is; a (nearly) zero one becomes the identity.
Quaternionf NormalizeSafeIfUnnormalized(const Quaternionf& q);

// q and -q are the same rotation: true when the difference or the sum has a
// squared length of at most 1e-10.
bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float epsilon = Vector3f::epsilon);

// out = (q1 * q2) * q3.
void CreateQuaternionFromAxisQuaternions(const Quaternionf& q1, const Quaternionf& q2, const Quaternionf& q3, Quaternionf& out);

namespace QuaternionDetail
{
    // The nine rotation elements of a unit quaternion, m[row][column].
    inline void QuaternionToRotation(const Quaternionf& q, float m[3][3])
    {
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

        m[0][0] = 1.0f - (yy + zz);
        m[1][0] = xy + wz;
        m[2][0] = xz - wy;
        m[0][1] = xy - wz;
        m[1][1] = 1.0f - (zz + xx);
        m[2][1] = yz + wx;
        m[0][2] = xz + wy;
        m[1][2] = yz - wx;
        m[2][2] = 1.0f - (yy + xx);
    }
}

// R(q) * v with R(q) the matrix of QuaternionToMatrix. Inline: it is on the
// transform hierarchy's hot path.
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    float m[3][3];
    QuaternionDetail::QuaternionToRotation(q, m);
    return Vector3f(
        m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
        m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
// Translation 0, bottom row (0, 0, 0, 1).
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q);

// Not renormalised.
Quaternionf EulerToQuaternion(const Vector3f& euler, math::RotationOrder order);
// At gimbal lock the axis applied first is 0 and the axis applied last carries
// the combined rotation. Angles are not wrapped.
Vector3f QuaternionToEuler(const Quaternionf& q, math::RotationOrder order);

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
// Identity when either vector is shorter than Vector3f::epsilon; any lengths otherwise.
Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to);

// False, and the identity in out, when view or up is degenerate; false and out
// unchanged when the frame could not be made orthonormal.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out);
// out is written only on success.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out);

// Along the shorter arc; t is not clamped, so it extrapolates.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// The angle in radians between two unit quaternions, in [0, pi].
float AngularDistance(const Quaternionf& q1, const Quaternionf& q2);
