#include "Runtime/Math/Matrix4x4.h"

#include "Runtime/Math/Simd/vec-svd.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

#include <cstring>
#include <xmmintrin.h>

const Matrix4x4f Matrix4x4f::identity(
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f);

Matrix4x4f::Matrix4x4f(const float* values)
{
    std::memcpy(m_Data, values, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    *this = m;
}

Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& m)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
        Get(3, column) = 0.0f;
        Get(column, 3) = 0.0f;
    }
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetPositionAndOrthoNormalBasis(Vector3f::zero, x, y, z);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = x[column];
        Get(1, column) = y[column];
        Get(2, column) = z[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* columns[4] = { &x, &y, &z, &position };
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetIdentity();
    Get(0, 0) = s.x;
    Get(1, 1) = s.y;
    Get(2, 2) = s.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    Get(0, 3) = t.x;
    Get(1, 3) = t.y;
    Get(2, 3) = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix(q, *this);
    Get(0, 3) = t.x;
    Get(1, 3) = t.y;
    Get(2, 3) = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s)
{
    QuaternionToMatrix(q, *this);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= s[column];
    Get(0, 3) = t.x;
    Get(1, 3) = t.y;
    Get(2, 3) = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix(Conjugate(q), *this);
    Translate(-t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // The evaluation order is part of the result's rounding.
    const float halfAngle = ((fovy * 0.5f) / 360.0f * 2.0f) * 3.1415927f;
    float sine, cosine;
    sincosf(halfAngle, &sine, &cosine);
    const float cotangent = cosine / sine;
    SetPerspectiveCotan(cotangent, zNear, zFar);
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zFar + zNear) / (zNear - zFar);
    Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetIdentity();
    Get(0, 0) = 2.0f / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(0, 2) = (left + right) / (right - left);
    Get(1, 2) = (bottom + top) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -(2.0f * zFar * zNear) / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

namespace
{
    bool HasAffineBottomRow(const Matrix4x4f& m)
    {
        return m.Get(3, 0) == 0.0f && m.Get(3, 1) == 0.0f && m.Get(3, 2) == 0.0f && m.Get(3, 3) == 1.0f;
    }
}

Matrix4x4f& Matrix4x4f::AdjustDepthRange(float zNear, float zFar)
{
    if (HasAffineBottomRow(*this))
    {
        Get(2, 2) = -2.0f / (zFar - zNear);
        Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    }
    else
    {
        Get(2, 2) = -(zNear + zFar) / (zFar - zNear);
        Get(2, 3) = (zFar * -2.0f * zNear) / (zFar - zNear);
    }
    return *this;
}

FrustumPlanes Matrix4x4f::DecomposeProjection() const
{
    FrustumPlanes planes;
    if (HasAffineBottomRow(*this))
    {
        planes.far = (Get(2, 3) - 1.0f) / Get(2, 2);
        planes.near = (Get(2, 3) + 1.0f) / Get(2, 2);
        planes.right = (1.0f - Get(0, 3)) / Get(0, 0);
        planes.left = (-1.0f - Get(0, 3)) / Get(0, 0);
        planes.top = (1.0f - Get(1, 3)) / Get(1, 1);
        planes.bottom = (-1.0f - Get(1, 3)) / Get(1, 1);
    }
    else
    {
        planes.far = Get(2, 3) / (Get(2, 2) + 1.0f);
        planes.near = Get(2, 3) / (Get(2, 2) - 1.0f);
        planes.left = (Get(0, 2) - 1.0f) * planes.near / Get(0, 0);
        planes.right = (Get(0, 2) + 1.0f) * planes.near / Get(0, 0);
        planes.top = (Get(1, 2) + 1.0f) * planes.near / Get(1, 1);
        planes.bottom = (Get(1, 2) - 1.0f) * planes.near / Get(1, 1);
    }
    return planes;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& m)
{
    MultiplyMatrices4x4(this, &m, this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= s.x;
        Get(row, 1) *= s.y;
        Get(row, 2) *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4REF(this, this);
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[row][column] = Get(row, column);

    // Expansion along the first row with 2x2 minors of the lower rows.
    const double s0 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    const double s1 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    const double s2 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    const double s3 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    const double s4 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    const double s5 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    const double c0 = m[1][1] * s0 - m[1][2] * s1 + m[1][3] * s2;
    const double c1 = m[1][0] * s0 - m[1][2] * s3 + m[1][3] * s4;
    const double c2 = m[1][0] * s1 - m[1][1] * s3 + m[1][3] * s5;
    const double c3 = m[1][0] * s2 - m[1][1] * s4 + m[1][2] * s5;
    return static_cast<float>(m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3);
}

bool Matrix4x4f::IsIdentity(float epsilon) const
{
    for (int i = 0; i < 16; ++i)
        if (!CompareApproximately(m_Data[i], identity.m_Data[i], epsilon))
            return false;
    return true;
}

bool Matrix4x4f::ValidTRS() const
{
    return Get(3, 0) == 0.0f && Get(3, 1) == 0.0f && Get(3, 2) == 0.0f && Abs(Get(3, 3)) == 1.0f;
}

Vector3f Matrix4x4f::GetLossyScale() const
{
    Vector3f scale(Magnitude(GetAxisX()), Magnitude(GetAxisY()), Magnitude(GetAxisZ()));
    if (Matrix3x3f(*this).GetDeterminant() < 0.0f)
        scale.x = -scale.x;
    return scale;
}

Quaternionf Matrix4x4f::GetRotation() const
{
    using namespace math;
    float3 c0(Get(0, 0), Get(1, 0), Get(2, 0));
    float3 c1(Get(0, 1), Get(1, 1), Get(2, 1));
    float3 c2(Get(0, 2), Get(1, 2), Get(2, 2));

    float det = dot(cross(c0, c1), c2);
    if (!(Abs(1.0f - det) < 0.000001f))
    {
        bool useColumns = false;
        if (Abs(det) > 0.000001f)
        {
            const float3 n0 = normalize(c0), n1 = normalize(c1), n2 = normalize(c2);
            det = dot(cross(n0, n1), n2);
            if (Abs(1.0f - det) < 0.000001f)
            {
                c0 = n0;
                c1 = n1;
                c2 = n2;
                useColumns = true;
            }
        }
        if (!useColumns)
        {
            // Shear, reflection or a vanishing axis: the nearest rotation.
            const float3x3 rotation = quatToMatrix(svdRotation(float3x3(c0, c1, c2)));
            c0 = rotation.m0;
            c1 = rotation.m1;
            c2 = rotation.m2;
        }
    }

    Matrix3x3f m;
    for (int row = 0; row < 3; ++row)
    {
        m.Get(row, 0) = extract(c0, row);
        m.Get(row, 1) = extract(c1, row);
        m.Get(row, 2) = extract(c2, row);
    }
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

bool Matrix4x4f::Invert_General3D(const Matrix4x4f& in, Matrix4x4f& out)
{
    return InvertMatrix4x4_General3D(in.GetPtr(), out.GetPtr());
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const float* ap = a->GetPtr();
    const float* bp = b->GetPtr();
    const __m128 a0 = _mm_loadu_ps(ap + 0);
    const __m128 a1 = _mm_loadu_ps(ap + 4);
    const __m128 a2 = _mm_loadu_ps(ap + 8);
    const __m128 a3 = _mm_loadu_ps(ap + 12);

    // All of b is read before out is written: out may alias a or b.
    __m128 result[4];
    for (int column = 0; column < 4; ++column)
    {
        const __m128 bc = _mm_loadu_ps(bp + column * 4);
        // Terms added k = 0 first, as the reference does.
        __m128 sum = _mm_mul_ps(a0, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(0, 0, 0, 0)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(1, 1, 1, 1))));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(2, 2, 2, 2))));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(3, 3, 3, 3))));
        result[column] = sum;
    }
    float* op = out->GetPtr();
    for (int column = 0; column < 4; ++column)
        _mm_storeu_ps(op + column * 4, result[column]);
}

void MultiplyMatrices4x4REF(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    Matrix4x4f result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.Get(i, j) = a->Get(i, 0) * b->Get(0, j) + a->Get(i, 1) * b->Get(1, j) + a->Get(i, 2) * b->Get(2, j) + a->Get(i, 3) * b->Get(3, j);
    *out = result;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int j = 0; j < 4; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            const float sum = a.Get(i, 0) * b.Get(0, j) + a.Get(i, 1) * b.Get(1, j) + a.Get(i, 2) * b.Get(2, j);
            result.Get(i, j) = j == 3 ? sum + a.Get(i, 3) : sum;
        }
        result.Get(3, j) = j == 3 ? 1.0f : 0.0f;
    }
    out = result;
}

void TransposeMatrix4x4(const Matrix4x4f* src, Matrix4x4f* dst)
{
    const float* s = src->GetPtr();
    __m128 c0 = _mm_loadu_ps(s + 0);
    __m128 c1 = _mm_loadu_ps(s + 4);
    __m128 c2 = _mm_loadu_ps(s + 8);
    __m128 c3 = _mm_loadu_ps(s + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    float* d = dst->GetPtr();
    _mm_storeu_ps(d + 0, c0);
    _mm_storeu_ps(d + 4, c1);
    _mm_storeu_ps(d + 8, c2);
    _mm_storeu_ps(d + 12, c3);
}

void TransposeMatrix4x4REF(const Matrix4x4f* src, Matrix4x4f* dst)
{
    if (src == dst)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = row + 1; column < 4; ++column)
            {
                const float t = dst->Get(row, column);
                dst->Get(row, column) = dst->Get(column, row);
                dst->Get(column, row) = t;
            }
        return;
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            dst->Get(row, column) = src->Get(column, row);
}

bool InvertMatrix4x4_Full(const float* in, float* out)
{
    // Working rows: the input row in slots 0 to 3, the identity row in 4 to 7.
    // Rows are swapped through the references r0 to r3, never copied.
    float work[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            work[row][column] = in[row + column * 4];
            work[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    float* r0 = work[0];
    float* r1 = work[1];
    float* r2 = work[2];
    float* r3 = work[3];

    const auto fail = [out]()
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    };
    const auto swapIfLarger = [](float*& upper, float*& lower, int column)
    {
        // Strictly greater only: on ties the upper row stays.
        if (Abs(lower[column]) > Abs(upper[column]))
        {
            float* t = upper;
            upper = lower;
            lower = t;
        }
    };

    swapIfLarger(r2, r3, 0);
    swapIfLarger(r1, r2, 0);
    swapIfLarger(r0, r1, 0);
    if (r0[0] == 0.0f)
        return fail();

    float m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
    for (int slot = 1; slot < 4; ++slot)
    {
        const float s = r0[slot];
        r1[slot] -= m1 * s;
        r2[slot] -= m2 * s;
        r3[slot] -= m3 * s;
    }
    for (int slot = 4; slot < 8; ++slot)
    {
        const float s = r0[slot];
        if (s != 0.0f)
        {
            r1[slot] -= m1 * s;
            r2[slot] -= m2 * s;
            r3[slot] -= m3 * s;
        }
    }

    swapIfLarger(r2, r3, 1);
    swapIfLarger(r1, r2, 1);
    if (r1[1] == 0.0f)
        return fail();

    m2 = r2[1] / r1[1];
    m3 = r3[1] / r1[1];
    for (int slot = 2; slot < 4; ++slot)
    {
        r2[slot] -= m2 * r1[slot];
        r3[slot] -= m3 * r1[slot];
    }
    for (int slot = 4; slot < 8; ++slot)
    {
        const float s = r1[slot];
        if (s != 0.0f)
        {
            r2[slot] -= m2 * s;
            r3[slot] -= m3 * s;
        }
    }

    swapIfLarger(r2, r3, 2);
    if (r2[2] == 0.0f)
        return fail();

    m3 = r3[2] / r2[2];
    for (int slot = 3; slot < 8; ++slot)
        r3[slot] -= m3 * r2[slot];

    if (r3[3] == 0.0f)
        return fail();

    // Back substitution.
    float s = 1.0f / r3[3];
    for (int k = 4; k < 8; ++k)
        r3[k] *= s;

    m2 = r2[3];
    s = 1.0f / r2[2];
    for (int k = 4; k < 8; ++k)
    {
        r2[k] = s * (r2[k] - r3[k] * m2);
        r1[k] -= r3[k] * r1[3];
        r0[k] -= r3[k] * r0[3];
    }

    s = 1.0f / r1[1];
    for (int k = 4; k < 8; ++k)
    {
        r1[k] = s * (r1[k] - r2[k] * r1[2]);
        r0[k] -= r2[k] * r0[2];
    }

    s = 1.0f / r0[0];
    for (int k = 4; k < 8; ++k)
        r0[k] = s * (r0[k] - r1[k] * r0[1]);

    const float* rows[4] = { r0, r1, r2, r3 };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row + column * 4] = rows[row][4 + column];
    return true;
}

bool InvertMatrix4x4_General3D(const float* in, float* out)
{
    const auto m = [in](int row, int column) { return in[row + column * 4]; };
    const auto o = [out](int row, int column) -> float& { return out[row + column * 4]; };

    float det = 0.0f;
    det += m(0, 0) * m(1, 1) * m(2, 2);
    det += m(1, 0) * m(2, 1) * m(0, 2);
    det += m(2, 0) * m(0, 1) * m(1, 2);
    det -= m(2, 0) * m(1, 1) * m(0, 2);
    det -= m(0, 1) * m(1, 0) * m(2, 2);
    det -= m(0, 0) * m(2, 1) * m(1, 2);

    const float detSquared = det * det;
    if (static_cast<double>(detSquared) < 1e-25)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    }

    const float inv = 1.0f / det;
    o(0, 0) = (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv;
    o(0, 1) = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * inv;
    o(0, 2) = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * inv;
    o(1, 0) = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * inv;
    o(1, 1) = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * inv;
    o(1, 2) = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * inv;
    o(2, 0) = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * inv;
    o(2, 1) = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * inv;
    o(2, 2) = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * inv;

    const float tx = m(0, 3), ty = m(1, 3), tz = m(2, 3);
    for (int row = 0; row < 3; ++row)
        o(row, 3) = -(o(row, 0) * tx + o(row, 1) * ty + o(row, 2) * tz);
    o(3, 0) = o(3, 1) = o(3, 2) = 0.0f;
    o(3, 3) = 1.0f;
    return true;
}

float ComputeUniformScale(const Matrix4x4f& m)
{
    return Magnitude(m.GetAxisX());
}

TransformType ComputeTransformType(const Matrix4x4f& m, float epsilon)
{
    const float sx = SqrMagnitude(m.GetAxisX());
    const float sy = SqrMagnitude(m.GetAxisY());
    const float sz = SqrMagnitude(m.GetAxisZ());
    const float smin = sx < sy ? (sx < sz ? sx : sz) : (sy < sz ? sy : sz);
    const float smax = sx > sy ? (sx > sz ? sx : sz) : (sy > sz ? sy : sz);

    // The squared lengths against 1 +- epsilon directly, not squared bounds.
    if (smin >= 1.0f - epsilon && smax <= 1.0f + epsilon)
        return kNoScaleTransform;
    if (smin == 0.0f)
        return kNonUniformScaleTransform;
    if (std::sqrt(smax) / std::sqrt(smin) < 1.0f + epsilon)
        return kUniformScaleTransform;
    return kNonUniformScaleTransform;
}

namespace
{
    template<class Operation>
    void TransformStrided(const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count, Operation operation)
    {
        const char* source = reinterpret_cast<const char*>(in);
        char* destination = reinterpret_cast<char*>(out);
        for (int i = 0; i < count; ++i)
        {
            Vector3f v;
            std::memcpy(&v, source, sizeof(v));
            const Vector3f result = operation(v);
            std::memcpy(destination, &result, sizeof(result));
            source += inStride;
            destination += outStride;
        }
    }
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformPoints3x3(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    const Matrix3x3f rotation(m);
    TransformStrided(in, inStride, out, outStride, count, [&rotation](const Vector3f& v) { return rotation.MultiplyVector3(v); });
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyPoint3(v); });
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!CompareApproximately(a.m_Data[i], b.m_Data[i], epsilon))
            return false;
    return true;
}

UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const Matrix4x4f& m)
{
    stream << "(";
    for (int i = 0; i < 16; ++i)
    {
        if (i != 0)
            stream << ", ";
        stream << m.m_Data[i];
    }
    stream << ")";
    return stream;
}
