#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

Quaternionf NormalizeSafeIfUnnormalized(const Quaternionf& q)
{
    const float sqrLength = SqrMagnitude(q);
    if (sqrLength < Vector3f::epsilon)
        return Quaternionf::identity();
    if (Abs(sqrLength - 1.0f) < Vector3f::epsilon)
        return q;
    return q / std::sqrt(sqrLength);
}

bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float epsilon)
{
    const float limit = epsilon * epsilon;
    return SqrMagnitude(a - b) <= limit || SqrMagnitude(a + b) <= limit;
}

void CreateQuaternionFromAxisQuaternions(const Quaternionf& q1, const Quaternionf& q2, const Quaternionf& q3, Quaternionf& out)
{
    out = (q1 * q2) * q3;
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& matrix)
{
    float m[3][3];
    QuaternionDetail::QuaternionToRotation(q, m);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.Get(row, column) = m[row][column];
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& matrix)
{
    float m[3][3];
    QuaternionDetail::QuaternionToRotation(q, m);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.Get(row, column) = m[row][column];
    matrix.Get(3, 0) = matrix.Get(3, 1) = matrix.Get(3, 2) = 0.0f;
    matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.0f;
    matrix.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        const float f = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        // The largest diagonal element; ties keep the lower index.
        static const int kNext[3] = { 1, 2, 0 };
        int i = 0;
        if (m.Get(0, 0) < m.Get(1, 1))
            i = 1;
        if (m.Get(i, i) < m.Get(2, 2))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];

        const float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * s;
        const float f = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * f;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * f;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * f;
    }
    q = Normalize(q);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q)
{
    MatrixToQuaternion(Matrix3x3f(m), q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler, math::RotationOrder order)
{
    float sx, cx, sy, cy, sz, cz;
    sincosf(euler.x * 0.5f, &sx, &cx);
    sincosf(euler.y * 0.5f, &sy, &cy);
    sincosf(euler.z * 0.5f, &sz, &cz);
    const Quaternionf qx(sx, 0.0f, 0.0f, cx);
    const Quaternionf qy(0.0f, sy, 0.0f, cy);
    const Quaternionf qz(0.0f, 0.0f, sz, cz);

    // The axis applied first is the rightmost factor.
    Quaternionf result;
    switch (order)
    {
        case math::kOrderXYZ: CreateQuaternionFromAxisQuaternions(qz, qy, qx, result); break;
        case math::kOrderXZY: CreateQuaternionFromAxisQuaternions(qy, qz, qx, result); break;
        case math::kOrderYZX: CreateQuaternionFromAxisQuaternions(qx, qz, qy, result); break;
        case math::kOrderYXZ: CreateQuaternionFromAxisQuaternions(qz, qx, qy, result); break;
        case math::kOrderZXY: CreateQuaternionFromAxisQuaternions(qy, qx, qz, result); break;
        case math::kOrderZYX: CreateQuaternionFromAxisQuaternions(qx, qy, qz, result); break;
        default: result = Quaternionf::identity(); break;
    }
    return result;
}

namespace
{
    float SignedAsin(float sign, float value)
    {
        const double clamped = value < -1.0f ? -1.0 : (value > 1.0f ? 1.0 : static_cast<double>(value));
        return static_cast<float>(sign * std::asin(clamped));
    }
}

Vector3f QuaternionToEuler(const Quaternionf& q, math::RotationOrder order)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    const float xy = x * y, xz = x * z, xw = x * w, yz = y * z, yw = y * w, zw = z * w;
    const float kLockLimit = 0.499999f;

    switch (order)
    {
        case math::kOrderXYZ:
        {
            const float p = xz - yw;
            const float middle = SignedAsin(-1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(std::atan2(2.0f * (xw + yz), ww - xx - yy + zz), middle, std::atan2(2.0f * (xy + zw), ww + xx - yy - zz));
            const float s = xw + yz;
            return Vector3f(0.0f, middle, std::atan2(p * (xw - yz) + s * (yw + xz), s * (xw - yz) - p * (yw + xz)));
        }
        case math::kOrderXZY:
        {
            const float p = xy + zw;
            const float middle = SignedAsin(1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(std::atan2(2.0f * (xw - yz), ww - xx + yy - zz), std::atan2(2.0f * (yw - xz), ww + xx - yy - zz), middle);
            const float s = xw - yz;
            return Vector3f(0.0f, std::atan2(p * (yz + xw) + s * (xy - zw), s * (yz + xw) - p * (xy - zw)), middle);
        }
        case math::kOrderYZX:
        {
            const float p = xy - zw;
            const float middle = SignedAsin(-1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(std::atan2(2.0f * (xw + yz), ww - xx + yy - zz), std::atan2(2.0f * (xz + yw), ww + xx - yy - zz), middle);
            const float s = xz + yw;
            return Vector3f(std::atan2(p * (yw - xz) + s * (zw + xy), s * (yw - xz) - p * (zw + xy)), 0.0f, middle);
        }
        case math::kOrderYXZ:
        {
            const float p = xw + yz;
            const float middle = SignedAsin(1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(middle, std::atan2(2.0f * (yw - xz), ww - xx - yy + zz), std::atan2(2.0f * (zw - xy), ww - xx + yy - zz));
            const float s = yw - xz;
            return Vector3f(middle, 0.0f, std::atan2(p * (yw + xz) + s * (yz - xw), s * (yw + xz) - p * (yz - xw)));
        }
        case math::kOrderZXY:
        {
            const float p = yz - xw;
            const float middle = SignedAsin(-1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(middle, std::atan2(2.0f * (xz + yw), ww - xx - yy + zz), std::atan2(2.0f * (xy + zw), ww - xx + yy - zz));
            const float s = xy + zw;
            const float n = xw - yz;
            return Vector3f(middle, std::atan2(s * (yz + xw) + n * (xy - zw), n * (yz + xw) - s * (xy - zw)), 0.0f);
        }
        case math::kOrderZYX:
        {
            const float p = xz + yw;
            const float middle = SignedAsin(1.0f, 2.0f * p);
            if (Abs(p) < kLockLimit)
                return Vector3f(std::atan2(2.0f * (xw - yz), ww - xx - yy + zz), middle, std::atan2(2.0f * (zw - xy), ww + xx - yy - zz));
            const float s = zw - xy;
            return Vector3f(std::atan2(p * (zw + xy) + s * (xz - yw), s * (zw + xy) - p * (xz - yw)), middle, 0.0f);
        }
        default:
            return Vector3f(0.0f, 0.0f, 0.0f);
    }
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    Matrix3x3f m;
    m.SetFromToRotation(from, to);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity();
    return FromToQuaternion(from / fromLength, to / toLength);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out)
{
    const float viewLength = Magnitude(view);
    if (viewLength < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    if (xLength < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    x /= xLength;

    const Vector3f y = Cross(z, x);
    if (Abs(SqrMagnitude(y) - 1.0f) > 0.000001f)
        return false;

    out->SetBasis(x, y, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, &m))
        return false;
    MatrixToQuaternion(m, *out);
    return true;
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    float cosine = Dot(q1, q2);
    Quaternionf target = q2;
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        target = -q2;
    }

    if (cosine < 0.95f)
    {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) * (1.0f / sine);
    }

    // Nearly parallel: normalised linear interpolation.
    return Normalize(q1 + (target - q1) * t);
}

float AngularDistance(const Quaternionf& q1, const Quaternionf& q2)
{
    const float cosine = Abs(Dot(q1, q2));
    return 2.0f * std::acos(cosine < 1.0f ? cosine : 1.0f);
}
