// Collecting strong references, and copying an object's serialized state
// into another object, on registered test classes.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Testing.h"

#include <set>
#include <vector>

namespace TransferUtilityTestTypes
{
    class LinkNode : public NamedObject
    {
        DECLARE_OBJECT_CLASS(LinkNode, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        LinkNode(MemLabelId label, ObjectCreationMode mode)
            : NamedObject(label, mode)
        {
        }

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            ++m_AwakeCount;
        }

        int32_t m_Value = 0;
        PPtr<Object> m_Strong;
        PPtr<Object> m_Weak;
        int m_AwakeCount = 0;
    };

    template<typename TransferFunction>
    void LinkNode::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Value);
        TRANSFER_WITH_FLAGS(m_Strong, kStrongPPtrMask);
        TRANSFER(m_Weak);
    }
}

OZMAR_CLASS_TRAITS(TransferUtilityTestTypes::LinkNode, "TransferUtilityTestTypes", "LinkNode", 995701, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(TransferUtilityTestTypes::LinkNode)

namespace
{
    using TransferUtilityTestTypes::LinkNode;

    void RegisterTransferUtilityTestTypes()
    {
        RegisterOzmarClass<LinkNode>("Core");
    }

    StaticClassRegistration gTransferUtilityTestTypes(&RegisterTransferUtilityTestTypes);

    template<typename T>
    T* ProduceResetObject()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        return static_cast<T*>(object);
    }

    struct NodesFixture
    {
        ~NodesFixture()
        {
            for (Object* object : objects)
                DestroySingleObject(object);
        }

        LinkNode* MakeNode()
        {
            LinkNode* node = ProduceResetObject<LinkNode>();
            objects.push_back(node);
            return node;
        }

        std::vector<Object*> objects;
    };
}

UNIT_TEST_SUITE(CollectPPtrs)
{
    TEST_FIXTURE(NodesFixture, TwoObjectsReferencingEachOtherStrongly_EndWithBoth_AndAWeakTargetIsLeftOut)
    {
        LinkNode* a = MakeNode();
        LinkNode* b = MakeNode();
        LinkNode* weaklyReached = MakeNode();
        a->m_Strong = b;
        b->m_Strong = a;
        a->m_Weak = weaklyReached;
        std::set<int> collected;
        CollectPPtrs(*a, collected);
        CHECK_EQUAL(size_t(2), collected.size());
        CHECK(collected.count(a->GetInstanceID()) == 1);
        CHECK(collected.count(b->GetInstanceID()) == 1);
        CHECK(collected.count(weaklyReached->GetInstanceID()) == 0);
    }

    TEST_FIXTURE(NodesFixture, AStrongReferenceToNothing_AndAnObjectAlreadyCollected_AddNothing)
    {
        LinkNode* a = MakeNode();
        a->m_Strong = PPtr<Object>(InstanceID_Make(-999998));
        std::set<int> collected;
        collected.insert(a->GetInstanceID());
        CollectPPtrs(*a, collected);
        CHECK_EQUAL(size_t(1), collected.size());
        collected.clear();
        CollectPPtrs(*a, collected);
        CHECK_EQUAL(size_t(1), collected.size());
    }

    TEST_FIXTURE(NodesFixture, AChainOfAHundredThousandObjects_IsCollectedWhole)
    {
        const int kLength = 100000;
        objects.reserve(kLength);
        LinkNode* previous = nullptr;
        for (int i = 0; i < kLength; ++i)
        {
            LinkNode* node = MakeNode();
            if (previous != nullptr)
                previous->m_Strong = node;
            previous = node;
        }
        std::set<int> collected;
        CollectPPtrs(*objects.front(), collected);
        CHECK_EQUAL(size_t(kLength), collected.size());
        CHECK(collected.count(objects.back()->GetInstanceID()) == 1);
    }
}

UNIT_TEST_SUITE(CopySerialized)
{
    TEST_FIXTURE(NodesFixture, BetweenTwoObjectsOfOneType_CopiesTheFields_AndAwakensTheDestination)
    {
        LinkNode* source = MakeNode();
        LinkNode* destination = MakeNode();
        LinkNode* target = MakeNode();
        source->SetName("Source");
        source->m_Value = 77;
        source->m_Strong = target;
        CopySerialized(*source, *destination);
        CHECK_EQUAL("Source", destination->GetName());
        CHECK_EQUAL(77, destination->m_Value);
        CHECK_EQUAL(target->GetInstanceID(), destination->m_Strong.GetInstanceID());
        CHECK_EQUAL(1, destination->m_AwakeCount);
        CHECK_EQUAL(0, source->m_AwakeCount);
    }

    TEST_FIXTURE(NodesFixture, BetweenDifferentTypes_IsRefused_AndLeavesTheDestination)
    {
        LinkNode* destination = MakeNode();
        destination->m_Value = 5;
        EmptyObject* source = ProduceResetObject<EmptyObject>();
        objects.push_back(source);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Source and Destination Types do not match");
        CopySerialized(*source, *destination);
        CHECK_EQUAL(5, destination->m_Value);
        CHECK_EQUAL(0, destination->m_AwakeCount);
    }
}
