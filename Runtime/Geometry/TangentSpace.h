#pragma once
// Per-vertex tangent frames for normal mapping. The mesh tangent generator
// zeroes one TangentInfo per vertex, adds the three results of
// ComputeTriangleTangentBasis of every triangle to its three vertices, and
// turns each sum into a vertex tangent with OrthogonalizeTangent. The sums run
// in double precision so many small triangles each keep their contribution.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <math.h>

struct TangentInfo
{
    struct Vector3d
    {
        double x, y, z;

        static double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        static double Magnitude(const Vector3d& v) { return sqrt(Dot(v, v)); }
        // The zero vector when the magnitude is 1e-10 or less.
        static Vector3d Normalize(const Vector3d& v, double magnitude)
        {
            if (magnitude > 1e-10)
                return Vector3d{ v.x / magnitude, v.y / magnitude, v.z / magnitude };
            return Vector3d{ 0.0, 0.0, 0.0 };
        }
        static Vector3d Normalize(const Vector3d& v) { return Normalize(v, Magnitude(v)); }
    };

    Vector3d tangent;
    Vector3d binormal;
};

// Writes (does not add to) one TangentInfo per corner: the triangle's
// direction of increasing u and v, weighted by its area in texture space and
// by the corner angle. Texture coordinates of no area contribute nothing.
void ComputeTriangleTangentBasis(const Vector3f* positions3, const Vector2f* uvs3, TangentInfo* out3);

// The unit tangent perpendicular to the normal in x, y, z and the handedness
// (1 or -1) in w. A degenerate mapping gets a frame from the coordinate axes.
void OrthogonalizeTangent(TangentInfo& info, Vector3f normal, Vector4f& outTangent);
