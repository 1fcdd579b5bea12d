#pragma once
// core::order_preserving_vector_set: distinct elements in the order they
// were first inserted, in one dynamic_array, found by a linear search with
// the element's ==. For small sets that are iterated far more often than
// searched.

#include "Runtime/Core/Containers/pair.h"
#include "Runtime/Core/Containers/vector_set_storage.h"

#include <stddef.h>

namespace core
{
    template<typename T, size_t Align = 0>
    class order_preserving_vector_set : public detail::vector_set_storage<T, Align>
    {
        typedef detail::vector_set_storage<T, Align> storage;
        using storage::m_Data;

    public:
        using storage::begin;
        using storage::end;

        typedef T value_type;
        typedef size_t size_type;
        typedef T* iterator;
        typedef const T* const_iterator;
        typedef core::pair<iterator, bool> insert_result;

        order_preserving_vector_set() : storage(kMemDynamicArray) {}
        explicit order_preserving_vector_set(const MemLabelId& label) : storage(label) {}
        order_preserving_vector_set(const MemLabelId& label, size_t capacity) : storage(label, capacity) {}
        order_preserving_vector_set(const order_preserving_vector_set& other) = default;
        order_preserving_vector_set(const order_preserving_vector_set& other, const MemLabelId& label) : storage(other, label) {}
        order_preserving_vector_set& operator=(const order_preserving_vector_set& other) = default;

        // Appends the value unless an equal element is held.
        insert_result insert(const T& value)
        {
            T* const found = find(value);
            if (found != end())
                return insert_result(found, false);
            m_Data.push_back(value);
            return insert_result(end() - 1, true);
        }

        iterator find(const T& value) { return const_cast<T*>(static_cast<const order_preserving_vector_set*>(this)->find(value)); }

        const_iterator find(const T& value) const { return this->find_linear(value); }

        // The position the element had, now the next one; end() when absent.
        iterator erase(const T& value)
        {
            T* const found = find(value);
            if (found == end())
                return end();
            return m_Data.erase(found);
        }

        iterator erase(const_iterator first, const_iterator last) { return m_Data.erase(const_cast<T*>(first), const_cast<T*>(last)); }

        friend bool operator==(const order_preserving_vector_set& a, const order_preserving_vector_set& b) { return a.has_same_elements(b); }
        friend bool operator!=(const order_preserving_vector_set& a, const order_preserving_vector_set& b) { return !(a == b); }
    };
}
