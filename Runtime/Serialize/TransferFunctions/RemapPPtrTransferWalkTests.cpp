// The reference walk of an object through its fifth serialization entry:
// every reference reaches the functor with the meta flags in force (those of
// the arrays and fields around it included), in code order; with write-back
// the answers are stored, immediate pointers only when they resolve to their
// class; values, texts and names are never touched.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"

#include <map>
#include <utility>
#include <vector>

namespace RemapWalkTestTypes
{
    using ObjectProduceTestTypes::Derived;

    const TransferMetaFlags kListFlag = TransferMetaFlags(0x10);
    const TransferMetaFlags kSlotTargetFlag = TransferMetaFlags(0x100);
    const TransferMetaFlags kMapFlag = TransferMetaFlags(0x20);

    struct Slot
    {
        DECLARE_SERIALIZE(Slot)

        PPtr<Object> target;
        int32_t weight = 0;
    };

    template<typename TransferFunction>
    void Slot::Transfer(TransferFunction& transfer)
    {
        TRANSFER_WITH_FLAGS(target, kSlotTargetFlag);
        TRANSFER(weight);
    }

    class ReferenceHolder : public NamedObject
    {
        DECLARE_OBJECT_CLASS(ReferenceHolder, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        ReferenceHolder(MemLabelId label, ObjectCreationMode mode)
            : NamedObject(label, mode)
            , m_Count(0)
            , m_List(label)
        {
        }

        int32_t m_Count;
        PPtr<Object> m_Plain;
        PPtr<Object> m_Strong;
        dynamic_array<PPtr<Object> > m_List;
        std::vector<Slot> m_Slots;
        core::hash_map<int32_t, PPtr<Object> > m_ByKey;
        core::string m_Text;
        ImmediatePtr<Derived> m_Immediate;
    };

    template<typename TransferFunction>
    void ReferenceHolder::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Count);
        TRANSFER(m_Plain);
        TRANSFER_WITH_FLAGS(m_Strong, kStrongPPtrMask);
        TRANSFER_WITH_FLAGS(m_List, kListFlag);
        TRANSFER_WITH_FLAGS(m_Slots, kStrongPPtrMask);
        TRANSFER_WITH_FLAGS(m_ByKey, kMapFlag);
        TRANSFER(m_Text);
        TRANSFER(m_Immediate);
    }
}

OZMAR_CLASS_TRAITS(RemapWalkTestTypes::ReferenceHolder, "RemapWalkTestTypes", "ReferenceHolder", 990401, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(RemapWalkTestTypes::ReferenceHolder)

namespace
{
    using namespace RemapWalkTestTypes;
    using namespace ObjectProduceTestTypes;

    void RegisterRemapWalkTestTypes()
    {
        RegisterOzmarClass<ReferenceHolder>("Core");
    }

    StaticClassRegistration gRemapWalkTestTypes(&RegisterRemapWalkTestTypes);

    // Records each visit and answers from its table (unknown identifiers
    // are answered unchanged).
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags flags) override
        {
            visits.push_back(std::make_pair(oldInstanceID, uint32_t(flags)));
            std::map<int, int>::const_iterator found = answers.find(oldInstanceID);
            return found != answers.end() ? found->second : oldInstanceID;
        }

        std::vector<std::pair<int, uint32_t> > visits;
        std::map<int, int> answers;
    };

    template<typename T>
    T* ProduceReset()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        return static_cast<T*>(object);
    }

    struct ReferenceHolderFixture
    {
        ReferenceHolderFixture()
            : holder(ProduceReset<ReferenceHolder>())
            , target(ProduceReset<Derived>())
            , otherTarget(ProduceReset<Derived>())
            , sibling(ProduceReset<SiblingDerived>())
        {
            holder->SetName("Holder");
            holder->m_Count = 5;
            holder->m_Plain = PPtr<Object>(11);
            holder->m_Strong = PPtr<Object>(12);
            holder->m_List.push_back(PPtr<Object>(13));
            holder->m_List.push_back(PPtr<Object>(14));
            Slot slot;
            slot.target = PPtr<Object>(15);
            slot.weight = 3;
            holder->m_Slots.push_back(slot);
            holder->m_ByKey.insert(7, PPtr<Object>(16));
            holder->m_Text = "text";
            holder->m_Immediate = target;
        }
        ~ReferenceHolderFixture()
        {
            DestroySingleObject(sibling);
            DestroySingleObject(otherTarget);
            DestroySingleObject(target);
            DestroySingleObject(holder);
        }

        void Walk(bool writeBack)
        {
            RemapPPtrTransfer remap(kNoTransferInstructionFlags, writeBack);
            remap.SetGenerateIDFunctor(&functor);
            holder->VirtualRedirectTransfer(remap);
            flagsAfterWalk = remap.GetMetaFlags();
        }

        void CheckValuesUntouched()
        {
            CHECK_EQUAL("Holder", holder->GetName());
            CHECK_EQUAL(5, holder->m_Count);
            CHECK_EQUAL(3, holder->m_Slots[0].weight);
            CHECK_EQUAL("text", holder->m_Text.c_str());
            CHECK_EQUAL(size_t(2), holder->m_List.size());
            CHECK_EQUAL(size_t(1), holder->m_ByKey.size());
        }

        ReferenceHolder* holder;
        Derived* target;
        Derived* otherTarget;
        SiblingDerived* sibling;
        RecordingFunctor functor;
        uint32_t flagsAfterWalk = 0xFFFFFFFF;
    };
}

UNIT_TEST_SUITE(RemapPPtrTransferWalk)
{
    TEST_FIXTURE(ReferenceHolderFixture, Walk_VisitsEveryReferenceInCodeOrder_WithTheFlagsAroundIt)
    {
        Walk(false);
        const std::pair<int, uint32_t> expected[] = {
            { 11, 0u },
            { 12, 0x40u },
            { 13, 0x10u },
            { 14, 0x10u },
            { 15, 0x140u }, // the array's flags with the element field's own
            { 16, 0x20u },
            { target->GetInstanceID(), 0u },
        };
        const size_t expectedCount = sizeof(expected) / sizeof(expected[0]);
        CHECK_EQUAL(expectedCount, functor.visits.size());
        for (size_t i = 0; i < expectedCount && i < functor.visits.size(); ++i)
        {
            CHECK_EQUAL(expected[i].first, functor.visits[i].first);
            CHECK_EQUAL(expected[i].second, functor.visits[i].second);
        }
        CHECK_EQUAL(0u, flagsAfterWalk);
    }

    TEST_FIXTURE(ReferenceHolderFixture, WriteBack_StoresTheAnswers_AndTouchesNoValue)
    {
        for (int id = 11; id <= 16; ++id)
            functor.answers[id] = id + 100;
        functor.answers[target->GetInstanceID()] = otherTarget->GetInstanceID();
        Walk(true);
        CHECK_EQUAL(111, holder->m_Plain.GetInstanceID());
        CHECK_EQUAL(112, holder->m_Strong.GetInstanceID());
        CHECK_EQUAL(113, holder->m_List[0].GetInstanceID());
        CHECK_EQUAL(114, holder->m_List[1].GetInstanceID());
        CHECK_EQUAL(115, holder->m_Slots[0].target.GetInstanceID());
        CHECK_EQUAL(116, holder->m_ByKey[7].GetInstanceID());
        CHECK(holder->m_Immediate.Get() == otherTarget);
        CheckValuesUntouched();
    }

    TEST_FIXTURE(ReferenceHolderFixture, WriteBack_OfAnImmediatePtr_KeepsOnlyObjectsOfItsClass)
    {
        functor.answers[target->GetInstanceID()] = sibling->GetInstanceID();
        Walk(true);
        CHECK(holder->m_Immediate.IsNull());
    }

    TEST_FIXTURE(ReferenceHolderFixture, WithoutWriteBack_TheObjectKeepsItsReferences)
    {
        for (int id = 11; id <= 16; ++id)
            functor.answers[id] = 0;
        functor.answers[target->GetInstanceID()] = 0;
        Walk(false);
        CHECK_EQUAL(size_t(7), functor.visits.size());
        CHECK_EQUAL(11, holder->m_Plain.GetInstanceID());
        CHECK_EQUAL(16, holder->m_ByKey[7].GetInstanceID());
        CHECK(holder->m_Immediate.Get() == target);
        CheckValuesUntouched();
    }

    TEST(AScriptReference_ReachesTheFunctorWithItsFlags_AndTakesTheAnswerOnlyWithWriteBack)
    {
        RecordingFunctor functor;
        functor.answers[21] = 42;
        MonoPPtr script;
        script.m_InstanceID = 21;
        {
            RemapPPtrTransfer remap(kNoTransferInstructionFlags, false);
            remap.SetGenerateIDFunctor(&functor);
            remap.Transfer(script, "m_Script", kStrongPPtrMask);
            CHECK_EQUAL(0u, uint32_t(remap.GetMetaFlags()));
        }
        CHECK_EQUAL(21, script.m_InstanceID);
        {
            RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
            remap.SetGenerateIDFunctor(&functor);
            remap.Transfer(script, "m_Script");
        }
        CHECK_EQUAL(42, script.m_InstanceID);
        CHECK_EQUAL(size_t(2), functor.visits.size());
        CHECK_EQUAL(0x40u, functor.visits[0].second);
    }

    TEST(MetaFlags_AccumulateOnPush_AndComeBackOnPop)
    {
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, false);
        CHECK_EQUAL(0u, uint32_t(remap.GetMetaFlags()));
        remap.PushMetaFlag(kStrongPPtrMask);
        remap.PushMetaFlag(TransferMetaFlags(0x10));
        CHECK_EQUAL(0x50u, uint32_t(remap.GetMetaFlags()));
        remap.PopMetaFlag();
        CHECK_EQUAL(0x40u, uint32_t(remap.GetMetaFlags()));
        remap.PopMetaFlag();
        CHECK_EQUAL(0u, uint32_t(remap.GetMetaFlags()));
        CHECK(remap.DidReadLastPPtrProperty());
    }

    TEST_FIXTURE(ReferenceHolderFixture, ANullReference_StillReachesTheFunctor_WhichDecidesWhatItHolds)
    {
        holder->m_Plain = PPtr<Object>();
        functor.answers[0] = 77;
        Walk(true);
        CHECK(!functor.visits.empty() && functor.visits[0] == std::make_pair(0, 0u));
        CHECK_EQUAL(77, holder->m_Plain.GetInstanceID());
    }

    TEST(AnImmediateTransformPointer_KeepsAnAnswerThatIsATransform_AndBecomesNullForAnyOther)
    {
        Transform* held = ProduceReset<Transform>();
        Transform* other = ProduceReset<Transform>();
        UI::RectTransform* derived = ProduceReset<UI::RectTransform>();
        Derived* notATransform = ProduceReset<Derived>();
        struct Case
        {
            Object* answer;
            Object* expected;
        };
        const Case cases[] = { { other, other }, { derived, derived }, { notATransform, nullptr } };
        for (const Case& entry : cases)
        {
            ImmediatePtr<Transform> pointer;
            pointer = held;
            RecordingFunctor functor;
            functor.answers[held->GetInstanceID()] = entry.answer->GetInstanceID();
            RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
            remap.SetGenerateIDFunctor(&functor);
            remap.Transfer(pointer, "m_Father");
            CHECK(pointer.Get() == entry.expected);
        }
        DestroySingleObject(notATransform);
        DestroySingleObject(derived);
        DestroySingleObject(other);
        DestroySingleObject(held);
    }
}
