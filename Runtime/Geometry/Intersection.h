#pragma once
// Overlap, ray and distance tests between the geometric primitives. Every
// test is a pure function: no allocation, no shared state, any thread.
//
// Index: rays; segments and 2D lines; spheres, boxes and capsules; plane sets
// (frustum culling, once per object per camera, light and shadow split, so
// branch-light); triangles.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Capsule.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

// Rays. Out values are written only on a hit.

// Two-sided; hits on edges and at t = 0 count.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// A unit direction. An origin inside always hits, t0 is then negative.
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere);
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere, float* t0, float* t1);
// Slab method; tEnter is negative when the origin is inside.
bool IntersectRayAABB(const Ray& ray, const AABB& box);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit);
// t is written unless the ray is parallel; the result is t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t);
// Only planes whose normal faces the ray.
bool IntersectRayPlaneOriented(const Ray& ray, const Plane& plane, float* t);
// The nearest facing plane's distance and index (the earlier plane wins a
// tie), or -1 and -1.
float RayDistanceToFrustumOriented(const Ray& ray, const Plane* planes, int count, int& planeIndex);

// Segments and lines.

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f* hit);
// Segment a-b against the infinite line through c and d; parallel and
// collinear input gives false.
bool IntersectLineSegmentWithLine(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d, Vector2f& hit);

// Spheres, boxes and capsules. Which tests count touching shapes as
// overlapping is part of each contract.

bool IntersectSphereSphere(const Sphere& a, const Sphere& b);           // touching: no
bool IntersectSphereSphereInclusive(const Sphere& a, const Sphere& b);  // touching: yes
bool IntersectAABBAABB(const AABB& a, const AABB& b);                   // touching: no
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);          // touching: yes
bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b);       // touching: yes
// The overlap box; out is left alone when the boxes do not overlap.
bool IntersectionAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);        // touching: no
// The per-object light test: the box in its own space, the sphere in world
// space. A skewed basis is tested per slab and may report overlap near the
// edges.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, TransformType type, const Sphere& worldSphere);
bool IntersectCapsuleCapsule(const Capsule& a, const Capsule& b);      // touching: yes
bool IntersectCapsuleSphere(const Capsule& capsule, const Sphere& sphere);  // touching: yes
// Cheap: adds the squares instead of squaring the sum, so a capsule near the
// surface may count as inside.
bool IsCapsuleInsideSphere(const Capsule& capsule, const Sphere& sphere);
// 0 when numerator <= 0, 1 when numerator >= denominator, else the ratio.
float SafeClampRatio(float numerator, float denominator);
bool IntersectSphereTriangle(const Sphere& sphere, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2);  // touching: yes

// Plane sets. A box is outside a plane when even its most inside corner is
// behind it.

// Plane i for every set bit i of the mask.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned int planeMask);
// All count planes; true for count < 1.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustumFull(const AABB& box, const Plane* planes);
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);

// Blocks of four planes in structure-of-arrays form: normal x of the four
// planes, then y, z and the distances. A group that runs past count repeats
// the last plane, so padding lanes reject nothing the real planes pass.
// Returns the padded count (a multiple of four; 0 for count <= 0); out needs
// room for that many / 4 * 4 values.
int PrepareOptimizedPlanes(const Plane* planes, int count, math::float4* out);
int PrepareOptimizedPlanes(const Plane* planes, int count, math::float4* out, int ignored);
// count is the plane count; true for count <= 0.
bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const math::float4* blocks, int count);
// The sphere as (centre.x, centre.y, centre.z, radius).
bool IntersectSpherePlaneBoundsOptimized(const math::float4& sphere, const math::float4* blocks, int count);

// The smallest amount by which the point (x, y, z) violates any plane it is
// behind; 0 when it is behind none.
float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int count);

// Triangles.

// For crossing triangles the segment where they cross; coplanar triangles
// leave the segment unwritten.
bool IntersectTriTri(const Vector3f& a0, const Vector3f& a1, const Vector3f& a2,
    const Vector3f& b0, const Vector3f& b1, const Vector3f& b2,
    Vector3f* segmentStart, Vector3f* segmentEnd, bool* coplanar);
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
