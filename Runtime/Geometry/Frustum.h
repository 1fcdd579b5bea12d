#pragma once
// A symmetric pyramidal view volume for shadow and light culling: an apex,
// a rotation whose columns are the right, up and forward axes (unit and
// orthogonal), the half-width and half-height at the far distance, and the
// near and far distances along forward. A near distance of 0 or less means
// the pyramid reaches the apex; the near extents are the far ones times
// near / far. Works in its own frame, so any placement gives the same answers.

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Sphere;

class Frustum
{
public:
    Frustum() = default;
    Frustum(const Vector3f& origin, const Matrix3x3f& rotation, float rightExtent, float upExtent, float nearDistance, float farDistance)
        : m_Origin(origin), m_Rotation(rotation), m_RightExtent(rightExtent), m_UpExtent(upExtent), m_Near(nearDistance), m_Far(farDistance)
    {
    }

    // Appends (does not clear): per right sign -1, +1 and up sign -1, +1 the
    // far corner, followed by its near corner when near > 0; when near <= 0
    // the apex follows the four far corners.
    void ComputePoints(dynamic_array<Vector3f>& out) const;

    // 0 inside or on the surface.
    float SqrDistanceToPoint(const Vector3f& p) const;
    // A sphere that only touches is outside.
    bool Intersect(const Sphere& sphere) const;
    // Separating planes over the faces of both and the cross products of
    // their edges; frusta that only touch on a face count as separate.
    bool Intersect(const Frustum& other) const;

    // 12 edges when near > 0, else 8.
    int GetEdgeCount() const { return m_Near > 0.0f ? 12 : 8; }

    Vector3f m_Origin;
    Matrix3x3f m_Rotation;
    float m_RightExtent;
    float m_UpExtent;
    float m_Near;
    float m_Far;

private:
    // Eight corners, or the four far corners and the apex.
    enum { kMaxPoints = 8 };

    // ComputePoints into a buffer of kMaxPoints; returns the count.
    int ComputeCorners(Vector3f* out) const;
};

// Edge i of 0 to 3 runs from the apex to far corner i (given by that far
// corner and the direction from the apex), 4 to 7 along the far face and 8 to
// 11 along the near face.
void GetFrustumEdge(const Frustum& frustum, int index, Vector3f& point, Vector3f& direction);
