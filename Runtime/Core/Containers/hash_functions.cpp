#include "Runtime/Core/Containers/hash_functions.h"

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
