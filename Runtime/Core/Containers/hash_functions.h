#pragma once
// core::hash: the default 32-bit hashers of the engine's hash containers.
// Integers use Robert Jenkins' 32-bit mix (64-bit values mix both halves),
// pointers a multiplicative hash, strings and string views xxHash32, so a
// container keyed by strings can be searched with a view of the same text.
// Types not listed here get their hasher from the subsystem that owns them.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>

namespace core
{
    namespace detail
    {
        inline uint32_t hash_jenkins32(uint32_t a)
        {
            a = (a + 0x7ED55D16u) + (a << 12);
            a = (a ^ 0xC761C23Cu) ^ (a >> 19);
            a = (a + 0x165667B1u) + (a << 5);
            a = (a + 0xD3A2646Cu) ^ (a << 9);
            a = (a + 0xFD7046C5u) + (a << 3);
            a = (a ^ 0xB55A4F09u) ^ (a >> 16);
            return a;
        }

        // The engine's standard seed of the text hash.
        const uint32_t kStringHashSeed = 0x8F37154Bu;

        // XXH32 of the bytes with the engine's standard seed; the one hash of
        // every text key, also outside the containers (Bloom filters, the
        // 32-bit string hash).
        uint32_t hash_bytes(const void* data, size_t size);

        // The memory profiler calls the 64-bit form directly.
        template<typename T, bool Is64Bit = sizeof(T) == 8>
        struct hash_integral
        {
            uint32_t operator()(T value) const { return hash_jenkins32(static_cast<uint32_t>(value)); }
        };

        template<typename T>
        struct hash_integral<T, true>
        {
            uint32_t operator()(T value) const
            {
                const uint64_t bits = static_cast<uint64_t>(value);
                return hash_jenkins32(static_cast<uint32_t>(bits)) ^ hash_jenkins32(static_cast<uint32_t>(bits >> 32));
            }
        };
    }

    template<typename T>
    struct hash;

    template<>
    struct hash<int> : detail::hash_integral<int>
    {
    };

    template<>
    struct hash<unsigned int> : detail::hash_integral<unsigned int>
    {
    };

    template<>
    struct hash<long> : detail::hash_integral<long>
    {
    };

    template<>
    struct hash<unsigned long> : detail::hash_integral<unsigned long>
    {
    };

    template<typename T>
    struct hash<T*>
    {
        uint32_t operator()(const T* pointer) const
        {
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer) * 0x106689D45497FDB5ull);
        }
    };

    // Templates, so that the string headers are needed only where a string
    // is actually hashed.
    template<typename TStorage>
    struct hash<basic_string<char, TStorage> >
    {
        template<typename Text>
        uint32_t operator()(const Text& text) const { return detail::hash_bytes(text.data(), text.size()); }
    };

    template<>
    struct hash<basic_string_ref<char> >
    {
        template<typename Text>
        uint32_t operator()(const Text& text) const { return detail::hash_bytes(text.data(), text.size()); }
    };
}
