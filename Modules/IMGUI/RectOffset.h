#pragma once
// Four integer insets of a rectangle (a style's border, margin, padding and
// overflow). A plain value: all zero by default, no object references.

#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"

#include <stdint.h>

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    RectOffset() = default;
    RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}

    bool operator==(const RectOffset& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
    bool operator!=(const RectOffset& other) const { return !(*this == other); }

    DECLARE_SERIALIZE_OPTIMIZE_TRANSFER(RectOffset)
};

template<class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(left, "m_Left");
    transfer.Transfer(right, "m_Right");
    transfer.Transfer(top, "m_Top");
    transfer.Transfer(bottom, "m_Bottom");
}
