#pragma once
// Euler rotation orders, named by the order in which the three axis rotations
// are applied to a vector: the first letter's rotation is applied first.

namespace math
{
    enum RotationOrder
    {
        kOrderXYZ = 0,
        kOrderXZY = 1,
        kOrderYZX = 2,
        kOrderYXZ = 3,
        kOrderZXY = 4,
        kOrderZYX = 5,
        kRotationOrderCount = 6
    };
}
