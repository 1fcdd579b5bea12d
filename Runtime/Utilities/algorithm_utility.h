#pragma once
// Small algorithms on sorted ranges.

#include <stddef.h>
#include <utility>

// Removes the repeats of a range sorted by less, keeping the first of each
// run in order, and returns the new end. A range without repeats is
// returned untouched (last, nothing written).
template<typename ForwardIt, typename Less>
ForwardIt remove_duplicates(ForwardIt first, ForwardIt last, Less less)
{
    if (first == last)
        return last;
    ForwardIt kept = first;
    ForwardIt current = first;
    ++current;
    while (current != last && less(*kept, *current))
    {
        kept = current;
        ++current;
    }
    if (current == last)
        return last;

    // current is the first repeat: the write position.
    ForwardIt write = current;
    for (++current; current != last; ++current)
    {
        if (less(*kept, *current))
        {
            *write = std::move(*current);
            kept = write;
            ++write;
        }
    }
    return write;
}

// The first of count elements from first that is not ordered before key, by
// less(element, key): the binary search every sorted container shares.
template<typename Iterator, typename Key, typename Less>
inline Iterator LowerBound(Iterator first, size_t count, const Key& key, Less less)
{
    while (count > 0)
    {
        const size_t half = count / 2;
        if (less(first[half], key))
        {
            first += half + 1;
            count -= half + 1;
        }
        else
        {
            count = half;
        }
    }
    return first;
}
