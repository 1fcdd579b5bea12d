#pragma once
// core::order_preserving_vector_set_hashed: the order-preserving vector set
// with a core::hash_set of the same elements beside the array, so that
// membership costs a hash lookup. Positions are still found by a linear
// search of the array.

#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Core/Containers/vector_set_storage.h"

#include <stddef.h>

namespace core
{
    template<typename T, size_t Align = 0>
    class order_preserving_vector_set_hashed : public detail::vector_set_storage<T, Align>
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

        order_preserving_vector_set_hashed() : storage(kMemDynamicArray), m_Set(kMemHashMap) {}
        explicit order_preserving_vector_set_hashed(const MemLabelId& label) : storage(label), m_Set(label) {}
        order_preserving_vector_set_hashed(const MemLabelId& label, size_t capacity) : storage(label, capacity), m_Set(label) {}
        order_preserving_vector_set_hashed(const order_preserving_vector_set_hashed& other) = default;
        order_preserving_vector_set_hashed(const order_preserving_vector_set_hashed& other, const MemLabelId& label)
            : storage(other, label)
            , m_Set(other.m_Set, label)
        {
        }
        order_preserving_vector_set_hashed& operator=(const order_preserving_vector_set_hashed& other) = default;

        // Appends the value unless it is held.
        void insert(const T& value)
        {
            if (m_Set.count(value) != 0)
                return;
            m_Data.push_back(value);
            m_Set.insert(value);
        }

        // Answered by the hash set alone.
        bool exists(const T& value) const { return m_Set.count(value) != 0; }
        bool does_not_exist(const T& value) const { return !exists(value); }

        iterator find(const T& value) { return const_cast<T*>(static_cast<const order_preserving_vector_set_hashed*>(this)->find(value)); }

        const_iterator find(const T& value) const
        {
            if (m_Set.count(value) == 0)
                return end();
            return this->find_linear(value);
        }

        // The position the element had, now the next one; end() when absent.
        iterator erase(const T& value)
        {
            if (m_Set.erase(value) == 0)
                return end();
            return m_Data.erase(const_cast<T*>(this->find_linear(value)));
        }

        iterator erase(const_iterator first, const_iterator last)
        {
            for (const T* it = first; it != last; ++it)
                m_Set.erase(*it);
            return m_Data.erase(const_cast<T*>(first), const_cast<T*>(last));
        }

        friend bool operator==(const order_preserving_vector_set_hashed& a, const order_preserving_vector_set_hashed& b)
        {
            return a.has_same_elements(b);
        }

        friend bool operator!=(const order_preserving_vector_set_hashed& a, const order_preserving_vector_set_hashed& b) { return !(a == b); }

    private:
        hash_set<T> m_Set;
    };
}
