#pragma once
// SubMesh: one range of a mesh's index buffer, the topology of the range and
// the vertices it touches. Everything defaults to 0 (triangles, zero bounds).

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Geometry/AABB.h"

#include <stdint.h>

struct SubMesh
{
    // Triangle-list form of a strip or quad range in the index buffer given
    // to the device; not serialized.
    uint32_t triangleListFirstByte = 0;
    uint32_t triangleListIndexCount = 0;
    AABB localAABB = AABB(Vector3f::zero, Vector3f::zero);
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;

    static const char* GetTypeString() { return "SubMesh"; }

    // Version 2. Version 1 stored "isTriStrip" instead of the topology.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        if (transfer.IsOldVersion(1))
        {
            uint32_t isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
        }
        else
        {
            int32_t storedTopology = static_cast<int32_t>(topology);
            transfer.Transfer(storedTopology, "topology");
            topology = static_cast<GfxPrimitiveType>(storedTopology);
        }
        transfer.Transfer(baseVertex, "baseVertex");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};
