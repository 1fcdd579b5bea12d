#pragma once
// The 4x4 float matrix: column-major, element (row r, column c) at index
// r + 4c, acting on column vectors (M * v). Columns 0 to 2 are the images of
// the axes and column 3 the translation. Projections are right-handed, look
// down -z and map depth from -1 (near) to +1 (far).
//
// Serialized row by row, "e00" to "e33", while stored column by column.

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"

namespace UnitTest { class MemoryOutStream; }

// Frustum extents on the near plane (perspective) or of the view box
// (orthographic), and the two clip distances.
struct FrustumPlanes
{
    float left;
    float right;
    float bottom;
    float top;
    float near;
    float far;
};

// What a world matrix does besides rotating and moving. Mirroring always
// comes with non-uniform scale.
enum TransformType
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;
    // Sixteen elements in storage (column-major) order.
    constexpr Matrix4x4f(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
                         float e8, float e9, float e10, float e11, float e12, float e13, float e14, float e15)
        : m_Data{ e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15 } {}
    explicit Matrix4x4f(const float* values);
    // The 3x3 block upper left, zero translation, bottom row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& m);
    Matrix4x4f& operator=(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(Get(0, 0), Get(1, 0), Get(2, 0)); }
    Vector3f GetAxisY() const { return Vector3f(Get(0, 1), Get(1, 1), Get(2, 1)); }
    Vector3f GetAxisZ() const { return Vector3f(Get(0, 2), Get(1, 2), Get(2, 2)); }
    Vector3f GetPosition() const { return Vector3f(Get(0, 3), Get(1, 3), Get(2, 3)); }

    // Builders: each overwrites all sixteen elements.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& t, const Quaternionf& q);
    // T * R * S.
    Matrix4x4f& SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s);
    // The inverse of SetTR(t, q): R⁻¹ * T(-t).
    Matrix4x4f& SetTRInverse(const Vector3f& t, const Quaternionf& q);

    // fovy in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar);
    // Rewrites only m(2,2) and m(2,3); a bottom row of exactly (0, 0, 0, 1)
    // means orthographic.
    Matrix4x4f& AdjustDepthRange(float zNear, float zFar);
    FrustumPlanes DecomposeProjection() const;

    // this = this * m.
    Matrix4x4f& operator*=(const Matrix4x4f& m);
    // this = this * diag(s, 1): all four rows of columns 0 to 2.
    Matrix4x4f& Scale(const Vector3f& s);
    // this = this * translation(t); the bottom row takes part too.
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& Transpose();

    // Cofactor expansion in double precision.
    float GetDeterminant() const;
    bool IsIdentity(float epsilon = Vector3f::epsilon) const;
    // Bottom row (0, 0, 0, +-1); NaN anywhere in it fails.
    bool ValidTRS() const;
    // Column lengths; a mirrored matrix reports its reflection on x.
    Vector3f GetLossyScale() const;
    // The rotation of the 3x3 part; the SVD takes over when scale is not
    // simply removable (shear, reflection, zero scale).
    Quaternionf GetRotation() const;

    // The 3x3 part times v, no translation.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(
            m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
            m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
            m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }

    // The 3x4 part: rotation, scale and translation, no perspective divide.
    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(
            m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
            m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
            m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }

    static bool Invert_General3D(const Matrix4x4f& in, Matrix4x4f& out);

    static const char* GetTypeString() { return "Matrix4x4f"; }

    // Row by row: "e00", "e01", ... come from indices 0, 4, 8, 12, 1, 5, ...
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] =
        {
            "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
            "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"
        };
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }

    static const Matrix4x4f identity;
};

// out = a * b. Both inputs are read completely before out is written, so out
// may be a or b; no alignment is needed. Bitwise equal to the reference.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// Element by element, k = 0 to 3 summed in order.
void MultiplyMatrices4x4REF(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// Affine product: both bottom rows are ignored, out's is (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
void TransposeMatrix4x4(const Matrix4x4f* src, Matrix4x4f* dst);
void TransposeMatrix4x4REF(const Matrix4x4f* src, Matrix4x4f* dst);

// Gauss-Jordan with partial pivoting. The input is copied first, so in and out
// may be the same array. A zero pivot fails with sixteen zeros in out.
bool InvertMatrix4x4_Full(const float* in, float* out);
// For affine matrices (the bottom row is not read); out must not overlap in.
// A 3x3 determinant whose square is below 1e-25 fails with sixteen zeros.
bool InvertMatrix4x4_General3D(const float* in, float* out);

// The length of column 0.
float ComputeUniformScale(const Matrix4x4f& m);
TransformType ComputeTransformType(const Matrix4x4f& m, float epsilon = Vector3f::epsilon);

// out[i] = m3x3 * in[i]; in and out may be the same array.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count);
// out[i] = m3x3 * in[i] + translation, with byte strides.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count);

// Every element within epsilon, checked in storage order.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// How the test checks print and compare matrices: "(" the sixteen elements in
// storage order ")", and every element within the tolerance.
UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const Matrix4x4f& m);
inline bool AreClose(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    return CompareApproximately(expected, actual, tolerance);
}
