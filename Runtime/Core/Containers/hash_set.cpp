#include "Runtime/Core/Containers/hash_set.h"

namespace core
{
    namespace hash_set_detail
    {
        static uint32_t next_power_of_two(uint64_t value)
        {
            uint32_t result = 1;
            while (result < value)
                result <<= 1;
            return result;
        }

        uint32_t bucket_count_for(uint64_t elementCount)
        {
            return next_power_of_two((3 * elementCount + 1) >> 1);
        }

        uint32_t shrink_bucket_count(uint32_t elementCount, uint32_t currentBucketCount)
        {
            uint32_t needed = bucket_count_for(elementCount);
            if (needed < kMinimumBucketCount)
                needed = kMinimumBucketCount;
            if (needed == currentBucketCount)
                return 0;
            // A table that would be full at once is rebuilt at the next insert.
            if (elementCount == grow_threshold(needed))
                needed *= 2;
            return needed;
        }
    }
}
