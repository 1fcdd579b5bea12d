#pragma once
// A name by its 32-bit identifier (PropertyNameFromString makes it from the
// text). Scripts hold the same four bytes, so their values are used in place.

#include <stdint.h>

struct PropertyName
{
    int32_t id;
};
