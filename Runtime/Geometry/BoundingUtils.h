#pragma once
// Bounding volumes of view volumes for shadow-map preparation and light
// culling: frustum corners from a clip matrix and depth slices of them, the
// clip-space bounds of a convex hull, bounding spheres of frusta and spot
// lights, and the focused light hull. Fixed stack storage only.
//
// Corner arrays hold eight points: near (-x,-y), (+x,-y), (+x,+y), (-x,+y),
// then the far corners in the same order (MinMaxAABB::CalculateVertices).

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

// The light position, then the far corners (-w,-w), (+w,-w), (+w,+w),
// (-w,+w) of the square around the cone at the range.
struct SpotLightBounds
{
    Vector3f points[5];
};

// The eight clip-space corners (+-1) through the matrix; a corner whose |w|
// is 0.0000001 or less becomes (0, 0, 0).
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f* corners8);
// The slice between the depth fractions nearFraction and farFraction.
void GetFrustumPortion(const Vector3f* corners8, float nearFraction, float farFraction, Vector3f* out8);

// One step of the hull clipping: keeps the part of a convex polygon on the
// inside of the plane (on the plane counts as inside) and appends every
// crossing to the cap points. Returns whether anything is left; fewer than
// three vertices give nothing.
bool ClipPolysByPlane(unsigned char count, const Vector3f* polygon, const Plane& plane,
    unsigned char* outCount, Vector3f* outPolygon, unsigned char* capCount, Vector3f* capPoints);

// The extent of the hull in normalised device coordinates, clamped to
// [-1, 1]; the empty box when nothing of it is in view. Polygons are packed
// one after another; at most 8 polygons and 64 points per clipping stage.
void CalcHullBounds(const Vector3f* points, const unsigned char* counts, unsigned char polygonCount,
    const Matrix4x4f& worldToClip, MinMaxAABB& out);

// The sphere through four points; coplanar points give a non-finite result.
void CalculateSphereFrom4Points(const Vector3f* points4, Vector3f& centre, float& radius);
// From corners 0, 3, 5 and 7: a diagonal sphere when it holds the other two,
// else the sphere through the four.
void CalculateBoundingSphereFromFrustumPoints(const Vector3f* corners8, Vector3f& centre, float& radius);

void CalculateSpotLightBounds(float range, float cotHalfAngle, const Matrix4x4f& lightToWorld, SpotLightBounds& out);
// The sphere through the apex and the rim of the cone at the range.
void CalculateSpotLightMinSphere(float range, float cotHalfAngle, const Matrix4x4f& lightToWorld, Sphere& out);

// The part of the scene bounds that can cast shadows into the frustum slice:
// the slice clipped by the bounds, each of its points followed by where the
// ray towards the light leaves the bounds. outPoints is appended to, and left
// as it was when the slice misses the bounds.
void CalculateFocusedLightHull(const Vector3f* corners8, const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
    dynamic_array<Vector3f>& outPoints);
