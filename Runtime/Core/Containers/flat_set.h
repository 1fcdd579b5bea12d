#pragma once
// core::flat_set: distinct elements kept in comparator order in one
// dynamic_array under the set's label, found by binary search. Elements that
// arrive in order are appended without a search; bulk loads append with
// emplace_back_unsorted and restore order once with
// sort_and_remove_duplicates. The sorted flag says whether the array is
// known to be in order; insert neither reads nor changes it. Elements move
// as bytes. The comparator is stateless.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/pair.h"
#include "Runtime/Core/Containers/vector_set_storage.h"
#include "Runtime/Utilities/algorithm_utility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <string.h>
#include <functional>
#include <new>
#include <type_traits>

namespace core
{
    namespace flat_set_detail
    {
        // Scratch below this many bytes lives on the stack.
        const size_t kStackScratchBytes = 2000;

        // A stable merge sort that relocates elements by copying their bytes,
        // like every engine container; equal elements keep their order.
        template<typename T, typename Less>
        void insertion_sort_bytes(T* data, size_t count, Less less)
        {
            alignas(T) unsigned char held[sizeof(T)];
            for (size_t i = 1; i < count; ++i)
            {
                if (!less(data[i], data[i - 1]))
                    continue;
                memcpy(static_cast<void*>(held), static_cast<const void*>(data + i), sizeof(T));
                const T& value = *reinterpret_cast<const T*>(held);
                size_t j = i;
                while (j > 0 && less(value, data[j - 1]))
                    --j;
                memmove(static_cast<void*>(data + j + 1), static_cast<const void*>(data + j), (i - j) * sizeof(T));
                memcpy(static_cast<void*>(data + j), static_cast<const void*>(held), sizeof(T));
            }
        }

        template<typename T, typename Less>
        void merge_bytes(const T* left, const T* middle, const T* right, T* destination, Less less)
        {
            const T* a = left;
            const T* b = middle;
            while (a != middle && b != right)
            {
                // Ties take the left run first.
                const T* taken = less(*b, *a) ? b++ : a++;
                memcpy(static_cast<void*>(destination++), static_cast<const void*>(taken), sizeof(T));
            }
            if (a != middle)
                memcpy(static_cast<void*>(destination), static_cast<const void*>(a), size_t(middle - a) * sizeof(T));
            if (b != right)
                memcpy(static_cast<void*>(destination), static_cast<const void*>(b), size_t(right - b) * sizeof(T));
        }

        template<typename T, typename Less>
        void stable_sort_bytes(T* data, size_t count, Less less)
        {
            const size_t kRun = 16;
            for (size_t start = 0; start < count; start += kRun)
                insertion_sort_bytes(data + start, count - start < kRun ? count - start : kRun, less);
            if (count <= kRun)
                return;

            alignas(16) unsigned char stackScratch[kStackScratchBytes];
            const size_t bytes = count * sizeof(T);
            const bool onStack = bytes < kStackScratchBytes && alignof(T) <= 16;
            T* const scratch = static_cast<T*>(onStack ? static_cast<void*>(stackScratch)
                                                       : malloc_internal(bytes, alignof(T), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            T* from = data;
            T* to = scratch;
            for (size_t width = kRun; width < count; width *= 2)
            {
                for (size_t low = 0; low < count; low += 2 * width)
                {
                    const size_t middle = low + width < count ? low + width : count;
                    const size_t high = low + 2 * width < count ? low + 2 * width : count;
                    merge_bytes(from + low, from + middle, from + high, to + low, less);
                }
                T* const swapped = from;
                from = to;
                to = swapped;
            }
            if (from != data)
                memcpy(static_cast<void*>(data), static_cast<const void*>(from), bytes);
            if (!onStack)
                free_alloc_internal(scratch, kMemTempAlloc);
        }
    }

    template<typename T, typename Compare = std::less<T>, size_t Align = 0>
    class flat_set : public detail::vector_set_storage<T, Align>
    {
        typedef detail::vector_set_storage<T, Align> storage;

    protected:
        using storage::m_Data;

    public:
        using storage::begin;
        using storage::end;
        using storage::size;

        typedef T value_type;
        typedef T key_type;
        typedef Compare key_compare;
        typedef size_t size_type;
        typedef T* iterator;
        typedef const T* const_iterator;
        typedef core::pair<iterator, bool> insert_result;

        explicit flat_set(const MemLabelId& label) : storage(label), m_Sorted(true) {}
        flat_set(const MemLabelId& label, size_t capacity) : storage(label, capacity), m_Sorted(true) {}
        flat_set(const flat_set& other) = default;
        flat_set(const flat_set& other, const MemLabelId& label) : storage(other, label), m_Sorted(other.m_Sorted) {}
        flat_set& operator=(const flat_set& other) = default;

        bool sorted() const { return m_Sorted; }

        // An equivalent element is returned untouched with inserted = false.
        insert_result insert(const T& value)
        {
            if (m_Data.empty() || Compare()(m_Data.back(), value))
            {
                m_Data.push_back(value);
                return insert_result(end() - 1, true);
            }
            T* const position = lower_bound(value);
            if (!Compare()(value, *position))
                return insert_result(position, false);
            return insert_result(m_Data.insert(position, value), true);
        }

        // The first element not ordered before key.
        template<typename Key>
        iterator lower_bound(const Key& key) { return const_cast<T*>(static_cast<const flat_set*>(this)->lower_bound(key)); }

        template<typename Key>
        const_iterator lower_bound(const Key& key) const
        {
            return LowerBound(m_Data.begin(), m_Data.size(), key, Compare());
        }

        template<typename Key>
        iterator find(const Key& key) { return const_cast<T*>(static_cast<const flat_set*>(this)->find(key)); }

        template<typename Key>
        const_iterator find(const Key& key) const
        {
            const T* const position = lower_bound(key);
            return position != end() && !Compare()(key, *position) ? position : end();
        }

        template<typename Key>
        size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }

        // The iterator that followed the erased element; end() when absent.
        template<typename Key>
        iterator erase(const Key& key)
        {
            T* const position = find(key);
            if (position == end())
                return end();
            return m_Data.erase(position);
        }

        iterator erase(iterator position) { return m_Data.erase(position); }
        iterator erase(const_iterator position) { return m_Data.erase(const_cast<T*>(position)); }
        iterator erase(const_iterator first, const_iterator last) { return m_Data.erase(const_cast<T*>(first), const_cast<T*>(last)); }

        // Appends without searching; the order is no longer known.
        template<typename... Args>
        void emplace_back_unsorted(Args&&... args)
        {
            m_Data.emplace_back(std::forward<Args>(args)...);
            m_Sorted = false;
        }

        // Stable, so of equivalent elements the last in the array survives:
        // a later entry of a bulk load overrides an earlier one.
        void sort_and_remove_duplicates()
        {
            if (!m_Sorted && m_Data.size() > 1)
            {
                flat_set_detail::stable_sort_bytes(m_Data.data(), m_Data.size(), Compare());
                remove_sorted_duplicates();
            }
            m_Sorted = true;
        }

        // Copies under this set's label, then sorted with duplicates removed.
        template<typename InputIt>
        void assign(InputIt first, InputIt last)
        {
            if constexpr (std::is_convertible<InputIt, const T*>::value)
            {
                m_Data.assign(first, last);
            }
            else
            {
                m_Data.resize_initialized(0);
                for (; first != last; ++first)
                    m_Data.push_back(*first);
            }
            m_Sorted = false;
            sort_and_remove_duplicates();
        }

        void reserve(size_t count) { m_Data.reserve(count); }
        void shrink_to_fit()
        {
            if (m_Data.capacity() != m_Data.size())
                m_Data.resize_buffer_nocheck(m_Data.size(), kResizePolicyExact);
        }

        friend bool operator==(const flat_set& a, const flat_set& b) { return a.m_Sorted == b.m_Sorted && a.has_same_elements(b); }
        friend bool operator!=(const flat_set& a, const flat_set& b) { return !(a == b); }

    protected:
        // For the map's index operator: the new element is built at the end
        // and its bytes rotated into place.
        template<typename... Args>
        T& emplace_at(iterator position, Args&&... args)
        {
            const size_t index = size_t(position - begin());
            m_Data.emplace_back(std::forward<Args>(args)...);
            const size_t last = m_Data.size() - 1;
            if (index != last)
            {
                alignas(T) unsigned char held[sizeof(T)];
                T* const data = m_Data.data();
                memcpy(static_cast<void*>(held), static_cast<const void*>(data + last), sizeof(T));
                memmove(static_cast<void*>(data + index + 1), static_cast<const void*>(data + index), (last - index) * sizeof(T));
                memcpy(static_cast<void*>(data + index), static_cast<const void*>(held), sizeof(T));
            }
            return m_Data[index];
        }

    private:
        // Keeps the last of each run of equivalent elements; the dropped
        // ones are destroyed in ascending order.
        void remove_sorted_duplicates()
        {
            T* const data = m_Data.data();
            const size_t count = m_Data.size();
            size_t kept = 0;
            for (size_t i = 1; i < count; ++i)
            {
                if (Compare()(data[kept], data[i]))
                    ++kept;
                else
                    data[kept].~T();
                if (kept != i)
                    memcpy(static_cast<void*>(data + kept), static_cast<const void*>(data + i), sizeof(T));
            }
            m_Data.resize_uninitialized(kept + 1);
        }

        bool m_Sorted;
    };
}
