#include "Runtime/Geometry/BoundsInt.h"

const BoundsInt BoundsInt::zero(math::int3(0, 0, 0), math::int3(0, 0, 0));

namespace
{
    math::int3_storage Store(const math::int3& v)
    {
        alignas(16) int lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v.p);
        return math::int3_storage{ lanes[0], lanes[1], lanes[2] };
    }

    // Sums wrap like the 32-bit lanes they stand for instead of overflowing.
    int Add(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    int Subtract(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    int Multiply(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

    // 64-bit, so a corner near the integer limit compares correctly.
    long long FarCorner(int position, int size) { return static_cast<long long>(position) + size; }
}

void BoundsInt::SetPosition(const math::int3& position)
{
    m_Position = Store(position);
}

void BoundsInt::SetSize(const math::int3& size)
{
    m_Size = Store(size);
}

void BoundsInt::Encapsulate(const math::int3& point)
{
    const math::int3_storage p = Store(point);
    int* position = &m_Position.x;
    int* size = &m_Size.x;
    const int* q = &p.x;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int far = Add(position[axis], size[axis]);
        const int newPosition = q[axis] < position[axis] ? q[axis] : position[axis];
        const int newFar = q[axis] > far ? q[axis] : far;
        position[axis] = newPosition;
        size[axis] = Subtract(newFar, newPosition);
    }
}

void BoundsInt::Expand(const math::int3& amount)
{
    const math::int3_storage a = Store(amount);
    m_Size = math::int3_storage{ Add(m_Size.x, a.x), Add(m_Size.y, a.y), Add(m_Size.z, a.z) };
}

void BoundsInt::Scale(const math::int3& factor)
{
    const math::int3_storage f = Store(factor);
    m_Position = math::int3_storage{ Multiply(m_Position.x, f.x), Multiply(m_Position.y, f.y), Multiply(m_Position.z, f.z) };
    m_Size = math::int3_storage{ Multiply(m_Size.x, f.x), Multiply(m_Size.y, f.y), Multiply(m_Size.z, f.z) };
}

void BoundsInt::Offset(const math::int3& amount)
{
    const math::int3_storage a = Store(amount);
    m_Position = math::int3_storage{ Add(m_Position.x, a.x), Add(m_Position.y, a.y), Add(m_Position.z, a.z) };
}

bool BoundsInt::IsInside(const math::int3& point) const
{
    const math::int3_storage p = Store(point);
    const int* position = &m_Position.x;
    const int* size = &m_Size.x;
    const int* q = &p.x;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (q[axis] < position[axis] || q[axis] > FarCorner(position[axis], size[axis]))
            return false;
    }
    return true;
}

bool IsContainedInBoundsInt(const BoundsInt& inner, const BoundsInt& outer)
{
    const int* innerPosition = &inner.m_Position.x;
    const int* innerSize = &inner.m_Size.x;
    const int* outerPosition = &outer.m_Position.x;
    const int* outerSize = &outer.m_Size.x;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (outerPosition[axis] > innerPosition[axis])
            return false;
        if (FarCorner(innerPosition[axis], innerSize[axis]) > FarCorner(outerPosition[axis], outerSize[axis]))
            return false;
    }
    return true;
}
