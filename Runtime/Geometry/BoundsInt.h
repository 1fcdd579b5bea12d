#pragma once
// The integer box of grids and tile maps: a corner and a size, both ends
// inclusive, so a box at 1 of size 3 spans 1 to 4.

#include "Runtime/Math/Simd/vec-types.h"

class BoundsInt
{
public:
    math::int3_storage m_Position;
    math::int3_storage m_Size;

    BoundsInt() = default;
    BoundsInt(const math::int3& position, const math::int3& size) { SetPosition(position); SetSize(size); }

    math::int3 GetPosition() const { return math::int3(m_Position.x, m_Position.y, m_Position.z); }
    math::int3 GetSize() const { return math::int3(m_Size.x, m_Size.y, m_Size.z); }
    void SetPosition(const math::int3& position);
    void SetSize(const math::int3& size);

    // Moves the position down to the point where it is lower and keeps the
    // far corner (position + size) unless the point lies beyond it.
    void Encapsulate(const math::int3& point);
    // Adds to the size; the position stays.
    void Expand(const math::int3& amount);
    // Multiplies position and size component by component.
    void Scale(const math::int3& factor);
    // Adds to the position; the size stays.
    void Offset(const math::int3& amount);

    // position <= p <= position + size on every axis.
    bool IsInside(const math::int3& p) const;

    static const char* GetTypeString() { return "BoundsInt"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Size, "m_Size");
    }

    static const BoundsInt zero;
};

bool IsContainedInBoundsInt(const BoundsInt& inner, const BoundsInt& outer);
