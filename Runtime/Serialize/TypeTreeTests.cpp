#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TypeTree)
{
    TEST(TypeTreeIterator_OnEmptyTypeTree_Works)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeIterator iter(&tree, tree.GetData(), 0);
        CHECK(!iter.IsNull());
        CHECK(iter.Type() == NULL);
        CHECK(iter.Name() == NULL);
        CHECK(iter.Father().IsNull());
        CHECK(iter.Children().IsNull());
        CHECK(iter.Next().IsNull());
        CHECK(iter.Last() == iter);
    }

    TEST(TypeTreeWithSharedData_AlteringSharedType_IsDenied)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK(!sharedData->IsShared());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK(sharedData->IsShared());
        }
        CHECK(!sharedData->IsShared());
        sharedData->Release();
    }

    TEST(TypeTreeSharingData_OnDestroy_CleansUpProperly)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK_EQUAL(1, sharedData->GetRefCount());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK_EQUAL(2, sharedData->GetRefCount());
        }
        CHECK_EQUAL(1, sharedData->GetRefCount());
        sharedData->Release();
    }

    TEST(TypeTreeWithPrivateAndSharedData_OnDestroy_CleansUpProperly)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK_EQUAL(1, sharedData->GetRefCount());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK(!tree.UsesPrivateData());
            CHECK_EQUAL(2, sharedData->GetRefCount());
        }
        CHECK_EQUAL(1, sharedData->GetRefCount());
        sharedData->Release();
    }
}

// Out of line and empty: hands a tree to code the compiler cannot see.
void TypeTreePerformanceTestTouchValue(void* value);

PERFORMANCE_TEST_SUITE(TypeTreePerformance)
{
    class TypeTreePerformanceTestFixture : public TestFixtureBase
    {
    public:
        TypeTreeIterator AddSimpleChild(TypeTree& tree, TypeTreeIterator& parent, const char* name, const char* type)
        {
            TypeTreeIterator child = tree.AddChildNode(parent);
            tree.AssignTypeString(child, type);
            tree.AssignNameString(child, name);
            tree.AssignByteOffset(child, 0);
            tree.GetNode(child).m_Version = 0;
            return child;
        }

        // Seven nodes per level below parent: five simple children, then two
        // bare ones that each carry the next level.
        void BuildTestTree(TypeTree& tree, TypeTreeIterator& parent, int depth, int maxDepth)
        {
            if (depth == maxDepth)
                return;
            static const char* const kTypes[5] = { "value1", "value2", "value3", "value4", "value5" };
            for (const char* type : kTypes)
                AddSimpleChild(tree, parent, "char", type);
            for (int i = 0; i < 2; ++i)
            {
                TypeTreeIterator bare = tree.AddChildNode(parent);
                if (depth + 1 != maxDepth)
                    BuildTestTree(tree, bare, depth + 1, maxDepth);
            }
        }
    };

    TEST_FIXTURE(TypeTreePerformanceTestFixture, BuidlTypeTreesWith3TrivialChildren)
    {
        for (int i = 0; i < 10000; ++i)
        {
            TypeTree tree(kMemTypeTree, false);
            TypeTreeIterator root = tree.Root();
            AddSimpleChild(tree, root, "char", "value1");
            AddSimpleChild(tree, root, "float", "value2");
            TypeTreeIterator third = AddSimpleChild(tree, root, "string", "value3");
            tree.GetNode(third).m_TypeFlags |= TypeTreeNode::kFlagIsArray;
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, BuidlTypeTreesWithADeepBranch)
    {
        static const char* const kTypes[5] = { "value1", "value2", "value3", "value4", "value5" };
        for (int i = 0; i < 10000; ++i)
        {
            TypeTree tree(kMemTypeTree, false);
            TypeTreeIterator current = tree.Root();
            for (int level = 0; level < 15; ++level)
            {
                for (const char* type : kTypes)
                    AddSimpleChild(tree, current, "char", type);
                current = tree.AddChildNode(current);
            }
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, BuidlTypeTreesOfFullTree)
    {
        for (int i = 0; i < 100; ++i)
        {
            TypeTree tree(kMemTypeTree, false);
            TypeTreeIterator root = tree.Root();
            BuildTestTree(tree, root, 0, 10);
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, GetWrittableOverHead)
    {
        TypeTree tree(kMemTypeTree, false);
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, IterateOverNodes)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeIterator root = tree.Root();
        BuildTestTree(tree, root, 0, 10);
        for (int i = 0; i < 10000; ++i)
        {
            for (TypeTreeIterator it = tree.Root(); !it.IsNull(); it = it.Next())
            {
            }
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, AllocatingTypeTrees)
    {
        for (int i = 0; i < 100000; ++i)
        {
            TypeTree tree(kMemTypeTree, false);
            TypeTreePerformanceTestTouchValue(&tree);
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, GettingRoots)
    {
        // Destroyed in reverse order of construction, as locals are.
        TypeTree t0(kMemTypeTree, false), t1(kMemTypeTree, false), t2(kMemTypeTree, false), t3(kMemTypeTree, false),
            t4(kMemTypeTree, false), t5(kMemTypeTree, false), t6(kMemTypeTree, false), t7(kMemTypeTree, false),
            t8(kMemTypeTree, false), t9(kMemTypeTree, false);
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, AddingChildren)
    {
        int count = 0;
        for (int i = 0; i < 1000; ++i)
        {
            TypeTree tree(kMemTypeTree, false);
            TypeTreeIterator root = tree.Root();
            for (int j = 0; j < 10000; ++j)
            {
                tree.AddChildNode(root);
                ++count;
            }
        }
        PreventOptimization(count);
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, WriteTypeTrees)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeIterator root = tree.Root();
        BuildTestTree(tree, root, 0, 3);
        for (int i = 0; i < 100000; ++i)
        {
            dynamic_array<uint8_t> bytes(kMemDynamicArray);
            TypeTreeIO::WriteTypeTree(tree, bytes, false);
        }
    }

    TEST_FIXTURE(TypeTreePerformanceTestFixture, ReadTypeTrees)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeIterator root = tree.Root();
        BuildTestTree(tree, root, 0, 3);
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        TypeTreeIO::WriteTypeTree(tree, bytes, false);
        for (int i = 0; i < 100000; ++i)
        {
            TypeTree read(kMemTypeTree, false);
            const uint8_t* cursor = bytes.data();
            TypeTreeIO::ReadTypeTree(read, cursor, bytes.data() + bytes.size(), GetCurrentSerializeVersion(), false);
        }
    }
}
