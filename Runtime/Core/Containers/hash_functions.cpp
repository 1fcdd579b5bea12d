#include "Runtime/Core/Containers/hash_functions.h"

// Compiled into this function rather than called through the shared
// library: every text-keyed lookup hashes its key, and the library's call
// costs as much as hashing a short name. Same algorithm, same values.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace core
{
    namespace detail
    {
        uint32_t hash_bytes(const void* data, size_t size)
        {
            return XXH32(data, size, kStringHashSeed);
        }
    }
}
