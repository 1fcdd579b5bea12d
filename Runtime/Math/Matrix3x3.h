#pragma once
// The 3x3 float matrix: column-major, element (row r, column c) at index
// r + 3c, acting on column vectors.

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;
    // Nine elements in storage (column-major) order.
    constexpr Matrix3x3f(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7, float e8)
        : m_Data{ e0, e1, e2, e3, e4, e5, e6, e7, e8 } {}
    // Nine floats in storage (column-major) order.
    explicit Matrix3x3f(const float* values);
    // The upper-left 3x3 block; translation and bottom row are dropped.
    explicit Matrix3x3f(const Matrix4x4f& m);
    Matrix3x3f& operator=(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // Columns x, y, z.
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rotation by angle radians about the unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation that turns the unit vector from into the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this * m.
    Matrix3x3f& operator*=(const Matrix3x3f& m);
    // this = this * diag(s): column i times s[i].
    Matrix3x3f& Scale(const Vector3f& s);
    Matrix3x3f& Transpose();

    // Through the full 4x4 inversion; on failure the matrix becomes all zeros.
    bool Invert();
    // Invert, then transpose (the transpose runs even after a failure).
    bool InvertTranspose();

    float GetDeterminant() const;

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(
            m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
            m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
            m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;
};

inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

// Rodrigues' rotation into nine floats (column-major) for a unit axis.
void GetRotMatrixNormVec(float* out, const float* axis, float angle);

// Euler angles in radians, always applied in the order Z, X, Y: Ry * Rx * Rz.
void EulerToMatrix(const Vector3f& euler, Matrix3x3f& matrix);
