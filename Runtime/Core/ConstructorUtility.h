#pragma once
// In-place construction and destruction: the trivial-constructor trait,
// construction through an allocator that hands its label to the types whose
// constructors take one, and construction and destruction of ranges.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <new>
#include <type_traits>
#include <utility>

// True when default construction runs no code.
template<typename T>
struct has_trivial_constructor : std::integral_constant<bool, std::is_trivially_default_constructible<T>::value>
{
};

namespace core
{
    // Construction through an allocator with a label (GetLabel()): T is
    // built with the arguments followed by that label when it has such a
    // constructor, else from the arguments alone.
    template<typename Allocator>
    struct allocator_traits
    {
        template<typename T, typename... Args>
        static void construct(Allocator& allocator, T* pointer, Args&&... args)
        {
            if constexpr (std::is_constructible<T, Args&&..., const MemLabelId&>::value)
                new (static_cast<void*>(pointer)) T(std::forward<Args>(args)..., allocator.GetLabel());
            else
                new (static_cast<void*>(pointer)) T(std::forward<Args>(args)...);
        }

        template<typename T>
        static void destroy(Allocator&, T* pointer)
        {
            pointer->~T();
        }
    };

    // Value-initialises count objects in place: zero for types without a
    // constructor.
    template<typename T>
    void uninitialized_value_construct_n(T* first, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            new (static_cast<void*>(first + i)) T();
    }

    // Runs every element's destructor; nothing at all for types whose
    // destructor does nothing.
    template<typename T>
    void destruct_n(T* first, size_t count)
    {
        if constexpr (!std::is_trivially_destructible<T>::value)
        {
            for (size_t i = 0; i < count; ++i)
                first[i].~T();
        }
    }
}
