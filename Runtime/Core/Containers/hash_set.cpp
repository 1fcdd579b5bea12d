#include "Runtime/Core/Containers/hash_set.h"

#include "Runtime/Utilities/BitUtility.h"

namespace core
{
    namespace hash_set_detail
    {
        uint32_t bucket_count_for(uint64_t elementCount)
        {
            // At least one bucket; a count past 2^31 buckets could never be
            // allocated, and stays the largest 32-bit power of two.
            const uint64_t wanted = (3 * elementCount + 1) >> 1;
            if (wanted <= 1)
                return 1;
            return wanted > (uint64_t(1) << 31) ? uint32_t(1) << 31 : uint32_t(NextPowerOfTwo64(wanted));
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
