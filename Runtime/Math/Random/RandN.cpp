#include "Runtime/Math/Random/RandN.h"

namespace
{
    // sin(2 pi o) for o in [-0.25, 0.25], odd polynomial.
    math::float4 TurnSine(const math::float4& o)
    {
        const math::float4 r = o * o;
        return o * (math::float4(6.283185f) + r * (math::float4(-41.34166f) + r * (math::float4(81.60182f) +
            r * (math::float4(-76.56862f) + r * math::float4(39.657032f)))));
    }
}

math::floatNx3 RandomUnitVectorWithAngle(const math::float4& angle, const math::float4& u)
{
    // The angle in turns; 0.25 minus the distance to the nearest whole turn
    // is the argument whose sine is the cosine.
    const math::float4 s = angle * math::float4(0.15915494f);
    const math::float4 quarter(0.25f);
    const math::float4 cosine = TurnSine(quarter - math::abs(s - math::round(s)));
    const math::float4 shifted = s - quarter;
    const math::float4 sine = TurnSine(quarter - math::abs(shifted - math::round(shifted)));

    const math::float4 z = u * math::float4(2.0f) - math::float4(1.0f);
    const math::float4 r = math::sqrt(math::float4(1.0f) - z * z);
    return math::floatNx3(cosine * r, sine * r, z);
}
