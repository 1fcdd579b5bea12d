#pragma once
// core::order_preserving_vector_set: distinct elements in the order they
// were first inserted, in one dynamic_array, found by a linear search with
// the element's ==. For small sets that are iterated far more often than
// searched.

#include "Runtime/Core/Containers/pair.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

namespace core
{
    template<typename T, size_t Align = 0>
    class order_preserving_vector_set
    {
    public:
        typedef T value_type;
        typedef size_t size_type;
        typedef T* iterator;
        typedef const T* const_iterator;
        typedef core::pair<iterator, bool> insert_result;

        order_preserving_vector_set() : m_Data(kMemDynamicArray) {}
        explicit order_preserving_vector_set(const MemLabelId& label) : m_Data(label) {}
        order_preserving_vector_set(const MemLabelId& label, size_t capacity) : m_Data(label) { m_Data.reserve(capacity); }
        order_preserving_vector_set(const order_preserving_vector_set& other) : m_Data(other.m_Data) {}
        order_preserving_vector_set(const order_preserving_vector_set& other, const MemLabelId& label) : m_Data(label)
        {
            m_Data.assign(other.begin(), other.end());
        }

        // Elements are copied under this set's own label.
        order_preserving_vector_set& operator=(const order_preserving_vector_set& other)
        {
            m_Data = other.m_Data;
            return *this;
        }

        iterator begin() { return m_Data.begin(); }
        iterator end() { return m_Data.end(); }
        const_iterator begin() const { return m_Data.begin(); }
        const_iterator end() const { return m_Data.end(); }
        size_t size() const { return m_Data.size(); }
        bool empty() const { return m_Data.empty(); }
        size_t capacity() const { return m_Data.capacity(); }
        const MemLabelId& get_memory_label() const { return m_Data.get_memory_label(); }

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

        const_iterator find(const T& value) const
        {
            for (const T* it = begin(); it != end(); ++it)
            {
                if (*it == value)
                    return it;
            }
            return end();
        }

        // The position the element had, now the next one; end() when absent.
        iterator erase(const T& value)
        {
            T* const found = find(value);
            if (found == end())
                return end();
            return m_Data.erase(found);
        }

        iterator erase(const_iterator first, const_iterator last) { return m_Data.erase(const_cast<T*>(first), const_cast<T*>(last)); }

        friend bool operator==(const order_preserving_vector_set& a, const order_preserving_vector_set& b)
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
            {
                if (!(a.m_Data[i] == b.m_Data[i]))
                    return false;
            }
            return true;
        }

        friend bool operator!=(const order_preserving_vector_set& a, const order_preserving_vector_set& b) { return !(a == b); }

    private:
        dynamic_array<T, Align> m_Data;
    };
}
