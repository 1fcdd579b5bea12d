#include "Runtime/Math/Matrix3x3.h"

#include "Runtime/Math/Matrix4x4.h"

#include <cstring>

const Matrix3x3f Matrix3x3f::identity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
const Matrix3x3f Matrix3x3f::zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

Matrix3x3f::Matrix3x3f(const float* values)
{
    std::memcpy(m_Data, values, sizeof(m_Data));
}

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    *this = m;
}

Matrix3x3f& Matrix3x3f::operator=(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    Get(0, 0) = x.x; Get(1, 0) = x.y; Get(2, 0) = x.z;
    Get(0, 1) = y.x; Get(1, 1) = y.y; Get(2, 1) = y.z;
    Get(0, 2) = z.x; Get(1, 2) = z.y; Get(2, 2) = z.z;
    return *this;
}

void GetRotMatrixNormVec(float* out, const float* axis, float angle)
{
    const float x = axis[0], y = axis[1], z = axis[2];
    float s, c;
    sincosf(angle, &s, &c);
    const float t = 1.0f - c;

    // Column-major: (row r, column c) at r + 3c.
    out[0] = x * x * t + c;
    out[1] = x * y * t + s * z;
    out[2] = x * z * t - s * y;
    out[3] = x * y * t - s * z;
    out[4] = y * y * t + c;
    out[5] = y * z * t + s * x;
    out[6] = x * z * t + s * y;
    out[7] = y * z * t - s * x;
    out[8] = z * z * t + c;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    GetRotMatrixNormVec(m_Data, axis.GetPtr(), angle);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    // 1 - 0.000001f, compared in double.
    const double kLimit = 0.9999990000000025;
    if (static_cast<double>(e) > kLimit)
        return SetIdentity();

    if (static_cast<double>(e) < -kLimit)
    {
        // Opposite directions: a half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        if (Dot(left, left) < 0.000001f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        const Vector3f up = Cross(left, from);

        // -from*fromᵀ + up*upᵀ - left*leftᵀ, symmetric.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                Get(row, column) = -from[row] * from[column] + up[row] * up[column] - left[row] * left[column];
        return *this;
    }

    const Vector3f v = Cross(from, to);
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = h * v.y * v.z;
    Get(0, 0) = e + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = e + hvz * v.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& m)
{
    Matrix3x3f result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.Get(row, column) = Get(row, 0) * m.Get(0, column) + Get(row, 1) * m.Get(1, column) + Get(row, 2) * m.Get(2, column);
    *this = result;
    return *this;
}

Matrix3x3f& Matrix3x3f::Scale(const Vector3f& s)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= s[column];
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = Get(0, 1); Get(0, 1) = Get(1, 0); Get(1, 0) = t;
    t = Get(0, 2); Get(0, 2) = Get(2, 0); Get(2, 0) = t;
    t = Get(1, 2); Get(1, 2) = Get(2, 1); Get(2, 1) = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f widened(*this);
    const bool success = InvertMatrix4x4_Full(widened.GetPtr(), widened.GetPtr());
    *this = widened;
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool success = Invert();
    Transpose();
    return success;
}

float Matrix3x3f::GetDeterminant() const
{
    const float m00 = Get(0, 0), m01 = Get(0, 1), m02 = Get(0, 2);
    const float m10 = Get(1, 0), m11 = Get(1, 1), m12 = Get(1, 2);
    const float m20 = Get(2, 0), m21 = Get(2, 1), m22 = Get(2, 2);
    return m00 * m11 * m22 + m01 * m12 * m20 + m02 * m10 * m21 - m02 * m11 * m20 - m10 * m01 * m22 - m12 * m00 * m21;
}

void EulerToMatrix(const Vector3f& euler, Matrix3x3f& matrix)
{
    float sx, cx, sy, cy, sz, cz;
    sincosf(euler.x, &sx, &cx);
    sincosf(euler.y, &sy, &cy);
    sincosf(euler.z, &sz, &cz);

    matrix.Get(0, 0) = cy * cz + sx * sy * sz;
    matrix.Get(0, 1) = sx * sy * cz - cy * sz;
    matrix.Get(0, 2) = cx * sy;
    matrix.Get(1, 0) = cx * sz;
    matrix.Get(1, 1) = cx * cz;
    matrix.Get(1, 2) = -sx;
    matrix.Get(2, 0) = sx * cy * sz - sy * cz;
    matrix.Get(2, 1) = sy * sz + sx * cy * cz;
    matrix.Get(2, 2) = cx * cy;
}
