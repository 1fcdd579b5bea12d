#include "Runtime/Math/Vector3.h"

#include "Runtime/Math/Matrix3x3.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);
const Vector3f Vector3f::infinityVec(Vector3f::infinity, Vector3f::infinity, Vector3f::infinity);

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    if (Abs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f* a, Vector3f* b)
{
    const float aLength = Magnitude(*a);
    if (aLength > Vector3f::epsilon)
        *a /= aLength;
    else
        *a = Vector3f(1.0f, 0.0f, 0.0f);

    *b -= *a * Dot(*a, *b);
    const float bLength = Magnitude(*b);
    if (bLength < Vector3f::epsilon)
        *b = OrthoNormalVectorFast(*a);
    else
        *b /= bLength;
}

void OrthoNormalize(Vector3f* a, Vector3f* b, Vector3f* c)
{
    const float aLength = Magnitude(*a);
    if (aLength > Vector3f::epsilon)
        *a /= aLength;
    else
        *a = Vector3f(1.0f, 0.0f, 0.0f);

    *b -= *a * Dot(*a, *b);
    const float bLength = Magnitude(*b);
    if (bLength > Vector3f::epsilon)
        *b /= bLength;
    else
        *b = OrthoNormalVectorFast(*a);

    // Both projections are taken from the incoming c.
    const float dotAC = Dot(*a, *c);
    const float dotBC = Dot(*b, *c);
    *c -= *b * dotBC + *a * dotAC;
    const float cLength = Magnitude(*c);
    if (cLength > Vector3f::epsilon)
        *c /= cLength;
    else
        *c = Cross(*a, *b);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistanceDelta)
{
    const Vector3f delta = target - current;
    const float sqrDistance = SqrMagnitude(delta);
    if (sqrDistance > maxDistanceDelta * maxDistanceDelta)
    {
        const float distance = std::sqrt(sqrDistance);
        if (distance > Vector3f::epsilon)
            return current + delta / distance * maxDistanceDelta;
        return current;
    }
    return target;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    if (!(currentLength > Vector3f::epsilon && targetLength > Vector3f::epsilon))
        return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3f currentNormal = current / currentLength;
    const Vector3f targetNormal = target / targetLength;
    const float cosine = Dot(currentNormal, targetNormal);
    if (cosine > 0.99999f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Matrix3x3f rotation;
    if (cosine < -0.99999f)
    {
        // Opposite: any perpendicular axis, turned by the full step.
        rotation.SetAxisAngle(OrthoNormalVectorFast(currentNormal), maxRadiansDelta);
    }
    else
    {
        const float angle = std::acos(cosine);
        const float step = angle < maxRadiansDelta ? angle : maxRadiansDelta;
        rotation.SetAxisAngle(Normalize(Cross(currentNormal, targetNormal)), step);
    }

    const float lengthDelta = targetLength - currentLength;
    float newLength;
    if (lengthDelta > 0.0f)
        newLength = currentLength + (maxMagnitudeDelta < lengthDelta ? maxMagnitudeDelta : lengthDelta);
    else
        newLength = currentLength - (maxMagnitudeDelta < -lengthDelta ? maxMagnitudeDelta : -lengthDelta);

    return rotation.MultiplyVector3(currentNormal) * newLength;
}

Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float aLength = Magnitude(a);
    const float bLength = Magnitude(b);
    if (aLength < Vector3f::epsilon || bLength < Vector3f::epsilon)
        return a * (1.0f - t) + b * t;

    const float cosine = Dot(a, b) / (aLength * bLength);
    if (cosine > 0.99999f)
        return a * (1.0f - t) + b * t;

    const float length = bLength * t + (1.0f - t) * aLength;
    const Vector3f aNormal = a / aLength;

    Matrix3x3f rotation;
    if (cosine < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVectorFast(aNormal), t * 3.1415927f);
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), std::acos(cosine) * t);
    return rotation.MultiplyVector3(aNormal) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength, float epsilon)
{
    float components[3];
    for (int i = 0; i < 3; ++i)
        components[i] = Abs(v[i]) <= epsilon ? 0.0f : v[i];

    const float ax = Abs(components[0]), ay = Abs(components[1]), az = Abs(components[2]);
    int largest = 0;
    if (ax < ay && az <= ay)
        largest = 1;
    else if (az > (ax >= ay ? ax : ay))
        largest = 2;

    const float largestAbs = Abs(components[largest]);
    if (largestAbs == 0.0f)
    {
        invLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // The other two divided by the largest lie in [-1, 1]; nothing can
    // overflow or underflow in the square root.
    const int other1 = (largest + 1) % 3;
    const int other2 = (largest + 2) % 3;
    const float o1 = components[other1] / largestAbs;
    const float o2 = components[other2] / largestAbs;
    const float s = static_cast<float>(1.0 / std::sqrt(static_cast<double>(o1) * o1 + static_cast<double>(o2) * o2 + 1.0));

    Vector3f result;
    result[other1] = o1 * s;
    result[other2] = o2 * s;
    result[largest] = components[largest] < 0.0f ? -s : s;
    invLength = s / largestAbs;
    return result;
}

UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const Vector3f& v)
{
    stream << "{x: " << v.x << ", y: " << v.y << ", z: " << v.z << "}";
    return stream;
}
