#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

#include <string>
#include <utility>

UNIT_TEST_SUITE(TypeTreeCache)
{
    void AllTransferInstructionFlags(Testing::TestCaseEmitter<TransferInstructionFlags>& emitter)
    {
        const uint32_t values[] = { 0x0, 0x1, 0x2, 0x4, 0x20, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x800000, 0x1000000,
            0x2000000, 0x4000000, 0x8000000, 0x10000000, 0x20000000, 0x40000000, 0x80000000 };
        // Each case is named after its value as a signed number.
        for (uint32_t value : values)
            emitter.WithName(std::to_string(static_cast<int32_t>(value)).c_str()).WithValues(static_cast<TransferInstructionFlags>(value));
    }

    bool SameText(const char* a, const char* b)
    {
        return a == b || (a != nullptr && b != nullptr && strcmp(a, b) == 0);
    }

    PARAMETRIC_TEST_WITH_ATTRIBUTES(TypeTree_FromCache_SameAsManuallyGeneratedTypeTree, AllTransferInstructionFlags,
        (TestAttributes::ExternalCSharpResource("TypeTreeCacheTests.Resources_cs"),
            TestAttributes::ExternalCSharpResource("../Testing/ScriptWithManagedRefTestFixture.Resources_cs")),
        TransferInstructionFlags flags)
    {
        GameObject* gameObject = CreateObjectFromCode<GameObject>(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);

        TypeTree cachedTree(kMemTypeTree, false);
        TypeTreeCache::GetTypeTree(gameObject, flags, cachedTree);

        TypeTree localTree(kMemTypeTree, false);
        {
            GenerateTypeTreeTransfer generate(localTree, flags, gameObject, TypeOf<GameObject>()->GetSize());
            gameObject->VirtualRedirectTransfer(generate);
        }

        dynamic_array<std::pair<TypeTreeIterator, TypeTreeIterator> > stack(kMemDynamicArray);
        stack.push_back(std::make_pair(localTree.Root(), cachedTree.Root()));
        while (!stack.empty())
        {
            const TypeTreeIterator localItr = stack.back().first;
            const TypeTreeIterator cachedItr = stack.back().second;
            stack.resize_uninitialized(stack.size() - 1);

            CHECK(!localItr.IsNull());
            CHECK(!cachedItr.IsNull());
            if (localItr.IsNull() || cachedItr.IsNull())
                continue;

            const TypeTreeNode& local = *localItr.GetNode();
            const TypeTreeNode& cached = *cachedItr.GetNode();
            CHECK(SameText(localItr.Name(), cachedItr.Name()));
            CHECK(SameText(localItr.Type(), cachedItr.Type()));
            CHECK_EQUAL(local.m_ByteSize, cached.m_ByteSize);
            CHECK_EQUAL(local.m_Index, cached.m_Index);
            CHECK_EQUAL(local.IsArray(), cached.IsArray());
            CHECK_EQUAL(local.m_Level, cached.m_Level);
            CHECK_EQUAL(local.m_MetaFlag, cached.m_MetaFlag);
            CHECK_EQUAL(local.m_TypeFlags, cached.m_TypeFlags);
            CHECK_EQUAL(local.m_Version, cached.m_Version);

            if (!localItr.Next().IsNull())
            {
                CHECK(!cachedItr.Next().IsNull());
                stack.push_back(std::make_pair(localItr.Next(), cachedItr.Next()));
            }
            else
            {
                CHECK(cachedItr.Next().IsNull());
            }

            if (!localItr.Children().IsNull())
            {
                CHECK(!cachedItr.Children().IsNull());
                stack.push_back(std::make_pair(localItr.Children(), cachedItr.Children()));
            }
            else
            {
                CHECK(cachedItr.Children().IsNull());
            }
        }

        DestroySingleObject(gameObject);
    }
}
