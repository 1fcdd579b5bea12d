#pragma once
// Binary search over a range sorted in ascending order by <.

#include <algorithm>

// The element equal to value, or null when the range holds none: the lower
// bound, kept when it lies inside the range and equals value.
template<typename T, typename Value>
T* BinarySearch(T* begin, T* end, const Value& value)
{
    T* const position = std::lower_bound(begin, end, value);
    return position != end && *position == value ? position : nullptr;
}
