#pragma once
// How containers hand their memory label to the elements they build: a type
// that can be constructed from a MemLabelId (engine strings, arrays, nested
// containers, labelled records) is made under the container's label; any
// other type is made as usual.

#include "Runtime/Allocator/MemLabelId.h"

#include <type_traits>

namespace core
{
    template<typename T>
    struct is_label_aware
        : std::integral_constant<bool, std::is_constructible<T, const MemLabelId&>::value
              && !std::is_same<typename std::remove_cv<T>::type, MemLabelId>::value>
    {
    };

    namespace detail
    {
        // Both return a prvalue, so they construct straight into the member or
        // slot they initialise.
        template<typename T>
        T make_with_label(const MemLabelId& label)
        {
            if constexpr (is_label_aware<T>::value)
                return T(label);
            else
                return T();
        }

        // A type whose label is fixed by the type itself (it has no labelled
        // constructor at all) keeps that label.
        template<typename T>
        T copy_with_label(const T& value, const MemLabelId& label)
        {
            if constexpr (std::is_constructible<T, const T&, const MemLabelId&>::value)
                return T(value, label);
            else if constexpr (is_label_aware<T>::value && std::is_copy_assignable<T>::value)
            {
                // The copy of a labelled object keeps that object's label.
                T result(label);
                result = value;
                return result;
            }
            else
            {
                (void)label;
                return T(value);
            }
        }
    }
}
