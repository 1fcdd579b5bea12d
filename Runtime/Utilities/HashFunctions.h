#pragma once
// The engine's generic hashes of raw bytes, one per width: XXH32, CityHash64
// with a seed and SpookyHash V2 128-bit. Callers that need one of them by its
// algorithm's name include the library header instead.

#include "External/CityHash/CityHash.h"
#include "External/SpookyHash/SpookyHash.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Utilities/Hash128.h"

#include <stddef.h>
#include <stdint.h>
#include <xxhash.h>

inline uint32_t ComputeHash32(const void* data, size_t length, uint32_t seed = core::detail::kStringHashSeed)
{
    return XXH32(data, length, seed);
}

inline uint64_t ComputeHash64(const void* data, size_t length, uint64_t seed)
{
    return CityHash64WithSeed(static_cast<const char*>(data), length, seed);
}

// The two halves of the hash are the seeds and receive the result.
inline void ComputeHash128(const void* data, size_t length, Hash128& hash)
{
    SpookyHash::Hash128(data, length, &hash.hashData.u64[0], &hash.hashData.u64[1]);
}
