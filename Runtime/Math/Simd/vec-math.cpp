#include "Runtime/Math/Simd/vec-math.h"

namespace math
{
    // Measured on the running processor: vendors' estimates of 1/sqrt(1) differ.
    const _float4 rsqrte_magicnumber(_mm_div_ps(_mm_set1_ps(1.0f), _mm_rsqrt_ps(_mm_set1_ps(1.0f))));
}
