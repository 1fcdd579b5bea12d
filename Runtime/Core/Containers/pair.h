#pragma once
// core::pair: the engine's two-member record, the element of the hash and
// flat maps. With WithLabel set (a member carries a memory label) a pair
// built from a label, by default construction (kMemPair) or from values
// with a label hands that label to both members; without one each member
// keeps its own. Assignment and swap move values only: every member keeps
// the label it was built with. Labels never take part in comparisons.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/LabelledConstruction.h"

#include <type_traits>
#include <utility>

namespace core
{
    namespace detail
    {
        // Selects the constructor of a map's new element: the key copied, the
        // value default-constructed.
        struct pair_default_second_tag
        {
        };
    }

    template<typename T1, typename T2, bool WithLabel = false>
    struct pair
    {
        typedef T1 first_type;
        typedef T2 second_type;

        T1 first;
        T2 second;

        pair() : first(member_default<T1>(kMemPair)), second(member_default<T2>(kMemPair)) {}

        template<bool L = WithLabel, typename std::enable_if<L, int>::type = 0>
        explicit pair(const MemLabelId& label) : first(detail::make_with_label<T1>(label)), second(detail::make_with_label<T2>(label))
        {
        }

        pair(const T1& a, const T2& b) : first(a), second(b) {}

        template<bool L = WithLabel, typename std::enable_if<L, int>::type = 0>
        pair(const T1& a, const T2& b, const MemLabelId& label) : first(detail::copy_with_label(a, label)), second(detail::copy_with_label(b, label))
        {
        }

        pair(const pair& other) = default;
        pair(pair&& other) = default;

        template<bool L = WithLabel, typename std::enable_if<L, int>::type = 0>
        pair(const pair& other, const MemLabelId& label)
            : first(detail::copy_with_label(other.first, label))
            , second(detail::copy_with_label(other.second, label))
        {
        }

        // The label is used only when the pair is labelled.
        pair(const T1& a, detail::pair_default_second_tag, const MemLabelId& label) : first(member_copy(a, label)), second(member_default<T2>(label)) {}
        pair(const T1& a, detail::pair_default_second_tag tag) : pair(a, tag, kMemPair) {}

        pair& operator=(const pair& other) = default;
        pair& operator=(pair&& other) = default;

        void swap(pair& other)
        {
            using std::swap;
            swap(first, other.first);
            swap(second, other.second);
        }

    private:
        template<typename U>
        static U member_default(const MemLabelId& label)
        {
            if constexpr (WithLabel)
                return detail::make_with_label<U>(label);
            else
            {
                (void)label;
                return U();
            }
        }

        template<typename U>
        static U member_copy(const U& value, const MemLabelId& label)
        {
            if constexpr (WithLabel)
                return detail::copy_with_label(value, label);
            else
            {
                (void)label;
                return U(value);
            }
        }
    };

    template<typename T1, typename T2, bool L>
    inline void swap(pair<T1, T2, L>& a, pair<T1, T2, L>& b)
    {
        a.swap(b);
    }

    template<typename T1, typename T2, bool L>
    inline bool operator==(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        return a.first == b.first && a.second == b.second;
    }

    template<typename T1, typename T2, bool L>
    inline bool operator!=(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        return !(a == b);
    }

    // Lexicographic, on the members' operator< alone.
    template<typename T1, typename T2, bool L>
    inline bool operator<(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        if (a.first < b.first)
            return true;
        if (b.first < a.first)
            return false;
        return a.second < b.second;
    }

    template<typename T1, typename T2, bool L>
    inline bool operator>(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        return b < a;
    }

    template<typename T1, typename T2, bool L>
    inline bool operator<=(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        return !(b < a);
    }

    template<typename T1, typename T2, bool L>
    inline bool operator>=(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b)
    {
        return !(a < b);
    }

    // Orders pairs, or a pair and a key, by the key alone.
    template<typename Compare>
    struct PairCompare
    {
        template<typename T1, typename T2, bool L>
        bool operator()(const pair<T1, T2, L>& a, const pair<T1, T2, L>& b) const
        {
            return Compare()(a.first, b.first);
        }

        template<typename T1, typename T2, bool L, typename Key>
        bool operator()(const pair<T1, T2, L>& a, const Key& key) const
        {
            return Compare()(a.first, key);
        }

        template<typename Key, typename T1, typename T2, bool L>
        bool operator()(const Key& key, const pair<T1, T2, L>& b) const
        {
            return Compare()(key, b.first);
        }
    };
}
