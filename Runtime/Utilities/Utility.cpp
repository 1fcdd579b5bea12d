#include "Runtime/Utilities/Utility.h"

#include <emmintrin.h>

int FindIndexOfValueInArrayUnique(const int* values, int count, int value)
{
    int index = 0;
    const __m128i searched = _mm_set1_epi32(value);
    for (; index + 4 <= count; index += 4)
    {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + index));
        const int matches = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group, searched)));
        if (matches != 0)
            return index + __builtin_ctz(unsigned(matches));
    }
    for (; index < count; ++index)
    {
        if (values[index] == value)
            return index;
    }
    return -1;
}
