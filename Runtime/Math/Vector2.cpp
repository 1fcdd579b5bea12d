#include "Runtime/Math/Vector2.h"

const Vector2f Vector2f::zero(0.0f, 0.0f);
const Vector2f Vector2f::one(1.0f, 1.0f);
const Vector2f Vector2f::xAxis(1.0f, 0.0f);
const Vector2f Vector2f::yAxis(0.0f, 1.0f);
const Vector2f Vector2f::infinityVec(Vector2f::infinity, Vector2f::infinity);

float Angle(const Vector2f& a, const Vector2f& b)
{
    float cosine = Dot(a, b) / (Magnitude(a) * Magnitude(b));
    // Written so that NaN (a zero-length argument) falls to -1.
    cosine = cosine > -1.0f ? (cosine < 1.0f ? cosine : 1.0f) : -1.0f;
    return std::acos(cosine);
}
