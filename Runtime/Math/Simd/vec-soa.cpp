#include "Runtime/Math/Simd/vec-soa.h"

namespace math
{
    void eulerToMatrix(const floatNx3& angles, floatNx3 (&matrix)[3])
    {
        floatN sx, cx, sy, cy, sz, cz;
        sincos(angles.x, sx, cx);
        sincos(angles.y, sy, cy);
        sincos(angles.z, sz, cz);

        // m = Ry(y) Rx(x) Rz(z).
        matrix[0] = floatNx3(cy * cz + sx * sy * sz, cx * sz, sx * cy * sz - sy * cz);
        matrix[1] = floatNx3(sx * sy * cz - cy * sz, cx * cz, sy * sz + sx * cy * cz);
        matrix[2] = floatNx3(cx * sy, -sx, cx * cy);
    }
}
