#pragma once
// Bounds of renderers and of point arrays.
//
// The renderer forms are templates over the renderer type so that they need
// no include of the renderer components. They use, of a renderer r:
// r->GetWorldAABB(AABB&); r->GetTransformInfoAndUpdateSlow(), whose result
// holds worldMatrix (Matrix4x4f) and localAABB (AABB); and
// r->GetTransform().GetWorldToLocalMatrix().

#include "Runtime/Geometry/AABB.h"

// The box of the positions transformed as (x, y, z, 1) by m (no divide by w;
// taken as they are when m is the identity within Vector3f::epsilon). No
// positions give the infinite box: centre zero, extent infinity.
AABB CalculateAABBFromPositionArray(const Matrix4x4f& m, const Vector3f* positions, unsigned int count);

// A null renderer gives AABB::zero and false.
template<class RendererType>
bool CalculateWorldAABB(RendererType* renderer, AABB* out)
{
    if (renderer == nullptr)
    {
        *out = AABB::zero;
        return false;
    }
    renderer->GetWorldAABB(*out);
    return true;
}

template<class RendererType>
AABB CalculateWorldAABB(RendererType* renderer)
{
    AABB box;
    CalculateWorldAABB(renderer, &box);
    return box;
}

// The local bounds in the space of the renderer's transform. A null renderer,
// or local bounds of zero extent, give AABB::zero and false.
template<class RendererType>
bool CalculateLocalAABB(RendererType* renderer, AABB* out)
{
    if (renderer != nullptr)
    {
        const auto& info = renderer->GetTransformInfoAndUpdateSlow();
        const AABB& local = info.localAABB;
        if (local.m_Extent != Vector3f::zero)
        {
            Matrix4x4f toTransformSpace;
            const Matrix4x4f worldToLocal = renderer->GetTransform().GetWorldToLocalMatrix();
            MultiplyMatrices4x4(&worldToLocal, &info.worldMatrix, &toTransformSpace);
            TransformAABB(local, toTransformSpace, *out);
            return true;
        }
    }
    *out = AABB::zero;
    return false;
}
