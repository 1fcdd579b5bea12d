// Sub-meshes and bone weights as array elements under the type-tree-driven
// reader, against hand-built trees and bytes.

#include "Runtime/Graphics/Mesh/BoneWeights.h"
#include "Runtime/Graphics/Mesh/SubMesh.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    using namespace SafeBinaryReadTestSupport;

    void AddVector3(StoredObject& object, const TypeTreeIterator& parent, const char* name)
    {
        const TypeTreeIterator vector = object.Add(parent, "Vector3f", name, 12, 0x200000);
        object.Add(vector, "float", "x", 4, 0x200000);
        object.Add(vector, "float", "y", 4, 0x200000);
        object.Add(vector, "float", "z", 4, 0x200000);
    }

    // A "vector" field "m_SubMeshes" of "SubMesh" elements of the given
    // version: version 1 stores "isTriStrip" where version 2 stores "topology".
    void AddSubMeshes(StoredObject& object, int16_t version)
    {
        const TypeTreeIterator list = object.Add(object.root, "vector", "m_SubMeshes", -1);
        const TypeTreeIterator element = object.AddArray(list, "SubMesh", 48);
        object.tree.GetNode(element).m_Version = version;
        object.Add(element, "unsigned int", "firstByte", 4);
        object.Add(element, "unsigned int", "indexCount", 4);
        if (version == 1)
            object.Add(element, "unsigned int", "isTriStrip", 4);
        else
            object.Add(element, "int", "topology", 4);
        object.Add(element, "unsigned int", "baseVertex", 4);
        object.Add(element, "unsigned int", "firstVertex", 4);
        object.Add(element, "unsigned int", "vertexCount", 4);
        const TypeTreeIterator bounds = object.Add(element, "AABB", "localAABB", 24);
        AddVector3(object, bounds, "m_Center");
        AddVector3(object, bounds, "m_Extent");
    }

    void StoreSubMesh(StoredObject& object, uint32_t first, uint32_t topologyOrStrip)
    {
        object.bytes.U32(first).U32(first + 1).U32(topologyOrStrip).U32(first + 2).U32(first + 3).U32(first + 4);
        for (int i = 0; i < 6; ++i)
            object.bytes.U32(BitsOf(static_cast<float>(first) + 0.5f * static_cast<float>(i)));
    }
}

UNIT_TEST_SUITE(MeshElementSafeRead)
{
    TEST(SubMeshArrays_OfBothVersions_ReadEveryStoredField)
    {
        struct Case
        {
            int16_t version;
            uint32_t storedTopologies[2];
            GfxPrimitiveType expected[2];
        };
        const Case cases[] = {
            { 2, { kPrimitiveLines, kPrimitiveQuads }, { kPrimitiveLines, kPrimitiveQuads } },
            { 1, { 1, 0 }, { kPrimitiveTriangleStrip, kPrimitiveTriangles } },
        };
        for (const Case& testCase : cases)
        {
            StoredObject object("Holder");
            AddSubMeshes(object, testCase.version);
            object.bytes.U32(2);
            StoreSubMesh(object, 10, testCase.storedTopologies[0]);
            StoreSubMesh(object, 20, testCase.storedTopologies[1]);

            dynamic_array<SubMesh> subMeshes(kMemTempAlloc);
            subMeshes.resize_initialized(3);
            subMeshes[0].triangleListIndexCount = 99;
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(subMeshes, "m_SubMeshes"); });
            CHECK_EQUAL(2u, subMeshes.size());
            if (subMeshes.size() != 2)
                continue;
            for (int i = 0; i < 2; ++i)
            {
                const uint32_t first = 10u * static_cast<uint32_t>(i + 1);
                CHECK_EQUAL(first, subMeshes[i].firstByte);
                CHECK_EQUAL(first + 1, subMeshes[i].indexCount);
                CHECK_EQUAL(testCase.expected[i], subMeshes[i].topology);
                CHECK_EQUAL(first + 2, subMeshes[i].baseVertex);
                CHECK_EQUAL(first + 3, subMeshes[i].firstVertex);
                CHECK_EQUAL(first + 4, subMeshes[i].vertexCount);
                CHECK_EQUAL(static_cast<float>(first), subMeshes[i].localAABB.GetCenter().x);
                CHECK_EQUAL(static_cast<float>(first) + 2.5f, subMeshes[i].localAABB.GetExtent().z);
            }
            // Not stored: what the element held stays.
            CHECK_EQUAL(99u, subMeshes[0].triangleListIndexCount);
        }
    }

    TEST(BoneWeightArrays_ReadWeightsThenBones_InBothByteOrders)
    {
        const bool orders[] = { false, true };
        for (bool bigEndian : orders)
        {
            StoredObject object("Holder", bigEndian);
            const TypeTreeIterator list = object.Add(object.root, "vector", "m_Skin", -1);
            const TypeTreeIterator element = object.AddArray(list, "BoneWeights4", 32);
            for (int i = 0; i < 4; ++i)
                object.Add(element, "float", (std::string("weight[") + std::to_string(i) + "]").c_str(), 4);
            for (int i = 0; i < 4; ++i)
                object.Add(element, "int", (std::string("boneIndex[") + std::to_string(i) + "]").c_str(), 4);
            object.bytes.U32(2);
            for (int e = 0; e < 2; ++e)
            {
                for (int i = 0; i < 4; ++i)
                    object.bytes.U32(BitsOf(0.125f * static_cast<float>(e * 4 + i)));
                for (int i = 0; i < 4; ++i)
                    object.bytes.U32(static_cast<uint32_t>(e * 100 + i - 1));
            }

            dynamic_array<BoneWeights4> weights(kMemTempAlloc);
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(weights, "m_Skin"); },
                bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
            CHECK_EQUAL(2u, weights.size());
            if (weights.size() != 2)
                continue;
            CHECK_EQUAL(0.0f, weights[0].weight[0]);
            CHECK_EQUAL(0.375f, weights[0].weight[3]);
            CHECK_EQUAL(0.875f, weights[1].weight[3]);
            CHECK_EQUAL(-1, weights[0].boneIndex[0]);
            CHECK_EQUAL(102, weights[1].boneIndex[3]);
        }
    }
}
