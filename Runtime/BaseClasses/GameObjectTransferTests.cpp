#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"

#include <string>
#include <vector>

namespace
{
    using namespace GameObjectTestTypes;
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;
    using StreamedBinaryTestSupport::WriteObjectAsHex;

    // An identifier as the stream stores it: four bytes, lowest first.
    std::string LittleEndianHex(int value)
    {
        const uint32_t bits = uint32_t(value);
        return Format("%02X%02X%02X%02X", bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, bits >> 24).c_str();
    }


    // Returns the position the read ended at; outOfBounds tells whether the
    // reader refused something.
    size_t ReadObject(Object& object, const std::string& hex, bool& outOfBounds, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(hex.c_str());
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(flags).InitRead(cache, 0, bytes.size());
        object.VirtualRedirectTransfer(read);
        outOfBounds = read.GetCachedReader().IsOutOfBounds();
        return read.GetCachedReader().End();
    }

    // The fields after the component list of a game object named "Cube" on
    // layer 0, untagged and active.
    const char kCubeFieldsHex[] = "00000000"
                                  "04000000"
                                  "43756265"
                                  "0000"
                                  "01";

    // Answers with a fixed mapping and records what it was asked.
    struct MappingFunctor : public GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override
        {
            asked.push_back(oldInstanceID);
            flags.push_back(uint32_t(metaFlags));
            for (const std::pair<int, int>& entry : mapping)
            {
                if (entry.first == oldInstanceID)
                    return entry.second;
            }
            return oldInstanceID;
        }

        std::vector<std::pair<int, int>> mapping;
        std::vector<int> asked;
        std::vector<uint32_t> flags;
    };

    struct TransferFixture : public GameObjectFixture
    {
        TransferFixture()
        {
            cube = NewTestObject<GameObject>();
            cube->SetName("Cube");
            component = AddComponent<RecordingComponent>(*cube);
            cube->Activate();
        }

        GameObject* cube;
        RecordingComponent* component;
    };
}

UNIT_TEST_SUITE(GameObjectTransfer)
{
    TEST_FIXTURE(TransferFixture, StreamedGameObject_IsTheHandBuiltBytes)
    {
        const std::string expected = "01000000" + LittleEndianHex(component->GetInstanceID()) + "0000000000000000" + kCubeFieldsHex;
        const std::string written = WriteObjectAsHex(*cube);
        CHECK_EQUAL(expected, written);
        CHECK_EQUAL(62u, written.size());
    }

    TEST_FIXTURE(GameObjectFixture, StreamedGameObject_WithComponentMinus14_Is31Bytes)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->SetName("Cube");
        gameObject->Activate();
        // Never registered, so that it can carry the identifier of the first
        // runtime object of a run.
        Object* constructed = BaseObjectInternal::NewObject<RecordingComponent>(kMemBaseObject, kObjectCreationDefault);
        RecordingComponent* component = static_cast<RecordingComponent*>(constructed);
        component->SetInstanceID(-14);
        GameObject::AddComponentInternal(*gameObject, *component);

        CHECK_EQUAL("01000000F2FFFFFF0000000000000000000000000400000043756265000001", WriteObjectAsHex(*gameObject));

        GameObject::RemoveComponentFromGameObjectInternal(*component);
        component->SetInstanceID(0);
        delete_object_internal_step2(component);
    }

    TEST_FIXTURE(TransferFixture, TypeTree_DescribesTheComponentList_AndACloningPassLeavesItOut)
    {
        TypeTree tree(kMemTypeTree);
        {
            GenerateTypeTreeTransfer generate(tree, kNoTransferInstructionFlags, cube, TypeOf<GameObject>()->GetSize());
            cube->VirtualRedirectTransfer(generate);
        }
        const TypeTreeIterator list = tree.Root().FindChild("m_Component");
        CHECK(!list.IsNull());
        if (!list.IsNull())
        {
            // The list's own flags, and the mark that its array aligns.
            CHECK_EQUAL(0x10000041u | kAnyChildUsesAlignBytesFlag, list.GetNode()->m_MetaFlag);
            const TypeTreeIterator element = list.Children().Children().Next();
            CHECK_EQUAL("ComponentPair", element.Type());
            CHECK_EQUAL("data", element.Name());
            const TypeTreeIterator reference = element.Children();
            CHECK_EQUAL("PPtr<Component>", reference.Type());
            CHECK_EQUAL("component", reference.Name());
        }

        TypeTree cloning(kMemTypeTree);
        {
            GenerateTypeTreeTransfer generate(cloning, kIsCloningObject, cube, TypeOf<GameObject>()->GetSize());
            cube->VirtualRedirectTransfer(generate);
        }
        CHECK(cloning.Root().FindChild("m_Component").IsNull());
        CHECK(!cloning.Root().FindChild("m_Name").IsNull());
    }

    TEST_FIXTURE(TransferFixture, Version4ComponentList_OfClassAndReferencePairs_IsReadByTheTypeTreeReader)
    {
        using namespace TypeTreeTestSupport;
        TypeTree tree(kMemTypeTree);
        const TypeTreeIterator root = SetRoot(tree, "GameObject", "Base", -1, kAnyChildUsesAlignBytesFlag);
        tree.GetNode(root).m_Version = 4;
        const TypeTreeIterator list = AddChild(tree, root, "vector", "m_Component", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = AddChild(tree, list, "Array", "Array", -1, kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        AddChild(tree, array, "int", "size", 4);
        const TypeTreeIterator pair = AddChild(tree, array, "pair", "data", 16);
        AddChild(tree, pair, "int", "first", 4);
        const TypeTreeIterator reference = AddChild(tree, pair, "PPtr<Component>", "second", 12);
        AddChild(tree, reference, "int", "m_FileID", 4);
        AddChild(tree, reference, "SInt64", "m_PathID", 8);
        // One entry: an old class identifier, then the component in memory form.
        const std::string hex = "01000000 72000000" + LittleEndianHex(component->GetInstanceID()) + "0000000000000000";
        dynamic_array<uint8_t> bytes = BytesFromHex(hex.c_str());

        GameObject* loaded = NewTestObject<GameObject>();
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, static_cast<int64_t>(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, bytes.size());
        loaded->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        CHECK_EQUAL(1, loaded->GetComponentCount());
        if (loaded->GetComponentCount() == 1)
            CHECK_EQUAL(static_cast<Ozmar::Component*>(component), loaded->GetComponentPtrAtIndex(0));
        loaded->GetComponentContainerInternal().clear_dealloc();
    }

    TEST_FIXTURE(TransferFixture, CloningPass_LeavesTheComponentListAndTheGameObjectReferenceOut)
    {
        CHECK_EQUAL(std::string(kCubeFieldsHex), WriteObjectAsHex(*cube, kIsCloningObject));
        CHECK_EQUAL(std::string(""), WriteObjectAsHex(*component, kIsCloningObject));
        CHECK_EQUAL(LittleEndianHex(cube->GetInstanceID()) + "0000000000000000", WriteObjectAsHex(*component));
    }

    TEST_FIXTURE(TransferFixture, Reading_ResolvesComponents_AndStoresOthersAsNullEntries)
    {
        GameObject* notAComponent = NewTestObject<GameObject>();
        GameObject* loaded = NewTestObject<GameObject>();
        const std::string hex = "03000000"
            + LittleEndianHex(component->GetInstanceID()) + "0000000000000000"
            + LittleEndianHex(notAComponent->GetInstanceID()) + "0000000000000000"
            + "00000000" + "0000000000000000"
            + "07000000"
            + "06000000" + "537068657265" + "0000"
            + "0300"
            + "01";
        bool outOfBounds = true;

        const size_t end = ReadObject(*loaded, hex, outOfBounds);

        CHECK(!outOfBounds);
        CHECK_EQUAL(hex.size() / 2, end);
        CHECK_EQUAL(3, loaded->GetComponentCount());
        CHECK(loaded->GetComponentPtrAtIndex(0) == component);
        CHECK_EQUAL(TypeOf<RecordingComponent>()->GetRuntimeTypeIndex(), loaded->GetComponentTypeIndexAtIndex(0));
        for (int i = 1; i < 3; ++i)
        {
            CHECK(loaded->GetComponentPtrAtIndex(i) == nullptr);
            CHECK_EQUAL(0u, loaded->GetComponentTypeIndexAtIndex(i));
        }
        CHECK_EQUAL(7, loaded->GetLayer());
        CHECK_EQUAL("Sphere", loaded->GetName());
        CHECK_EQUAL(3, loaded->GetTag());
        CHECK(loaded->IsSelfActive());
        // The reader only fills fields: nothing was awoken or attached.
        CHECK(component->GetGameObjectPtr() == cube);
    }

    TEST_FIXTURE(TransferFixture, WrittenBytes_ReadBackIntoAnotherGameObject)
    {
        GameObject* copy = NewTestObject<GameObject>();
        bool outOfBounds = true;
        ReadObject(*copy, WriteObjectAsHex(*cube), outOfBounds);
        CHECK(!outOfBounds);
        CHECK_EQUAL(1, copy->GetComponentCount());
        CHECK(copy->GetComponentPtrAtIndex(0) == component);
        CHECK_EQUAL("Cube", copy->GetName());
        CHECK(copy->IsSelfActive());
    }

    TEST_FIXTURE(TransferFixture, ReadingAShorterList_KeepsTheCapacity_AndALongerOneGrowsToExactlyTheCount)
    {
        GameObject* loaded = NewTestObject<GameObject>();
        const std::string entry = LittleEndianHex(component->GetInstanceID()) + "0000000000000000";
        bool outOfBounds = true;
        ReadObject(*loaded, "03000000" + entry + entry + entry + kCubeFieldsHex, outOfBounds);
        CHECK_EQUAL(3u, loaded->GetComponentContainerInternal().capacity());
        ReadObject(*loaded, "01000000" + entry + kCubeFieldsHex, outOfBounds);
        CHECK_EQUAL(1, loaded->GetComponentCount());
        CHECK_EQUAL(3u, loaded->GetComponentContainerInternal().capacity());
        CHECK(!outOfBounds);
    }

    // Stored counts that the object's bytes cannot hold are refused before
    // the list is sized.
    TEST_FIXTURE(TransferFixture, BadComponentCounts_LeaveTheListEmpty_AndReportTheDataOnce)
    {
        const char* counts[] = { "FFFFFFFF", "FFFFFF7F", "02000000" };
        for (const char* count : counts)
        {
            GameObject* loaded = NewTestObject<GameObject>();
            loaded->GetComponentContainerInternal().push_back(ComponentPair::FromComponent(component));
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "is corrupted! Remove it and launch ozmar again!");
            bool outOfBounds = false;
            // One stored entry where the count claims more.
            ReadObject(*loaded, std::string(count) + LittleEndianHex(component->GetInstanceID()) + "0000000000000000", outOfBounds);
            CHECK(outOfBounds);
            CHECK_EQUAL(0, loaded->GetComponentCount());
            CHECK(loaded->GetComponentContainerInternal().capacity() <= 1);
        }
    }

    TEST_FIXTURE(TransferFixture, ComponentReadingAGameObjectReference_KeepsOnlyGameObjects)
    {
        RecordingComponent* loaded = NewTestObject<RecordingComponent>();
        bool outOfBounds = true;
        ReadObject(*loaded, LittleEndianHex(cube->GetInstanceID()) + "0000000000000000", outOfBounds);
        CHECK(loaded->GetGameObjectPtr() == cube);
        ReadObject(*loaded, LittleEndianHex(component->GetInstanceID()) + "0000000000000000", outOfBounds);
        CHECK(loaded->GetGameObjectPtr() == nullptr);
        CHECK(!outOfBounds);
    }

    TEST_FIXTURE(TransferFixture, Remapping_VisitsEveryEntryWithTheListsFlags_AndResolvesTheAnswers)
    {
        RecordingComponent* replacement = NewTestObject<RecordingComponent>();
        HierarchyComponent* second = AddComponent<HierarchyComponent>(*cube);
        GameObject* notAComponent = NewTestObject<GameObject>();
        MappingFunctor functor;
        functor.mapping = { { component->GetInstanceID(), replacement->GetInstanceID() }, { second->GetInstanceID(), notAComponent->GetInstanceID() } };
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&functor);

        cube->VirtualRedirectTransfer(remap);

        CHECK(functor.asked == (std::vector<int>{ component->GetInstanceID(), second->GetInstanceID() }));
        CHECK(functor.flags == (std::vector<uint32_t>{ 0x10000041u, 0x10000041u }));
        CHECK(cube->GetComponentPtrAtIndex(0) == replacement);
        CHECK_EQUAL(TypeOf<RecordingComponent>()->GetRuntimeTypeIndex(), cube->GetComponentTypeIndexAtIndex(0));
        CHECK(cube->GetComponentPtrAtIndex(1) == nullptr);
        CHECK_EQUAL(0u, cube->GetComponentTypeIndexAtIndex(1));
        CHECK_EQUAL(0u, remap.GetMetaFlags());
        // The list is the test's to repair.
        cube->GetComponentContainerInternal().resize_uninitialized(0);
    }

    TEST_FIXTURE(TransferFixture, Remapping_WithoutWriteBack_OrInACloningPass_ChangesNothing)
    {
        MappingFunctor functor;
        functor.mapping = { { component->GetInstanceID(), 0 } };
        RemapPPtrTransfer look(kNoTransferInstructionFlags, false);
        look.SetGenerateIDFunctor(&functor);
        cube->VirtualRedirectTransfer(look);
        CHECK(cube->GetComponentPtrAtIndex(0) == component);
        CHECK_EQUAL(1u, functor.asked.size());

        RemapPPtrTransfer cloning(kIsCloningObject, true);
        cloning.SetGenerateIDFunctor(&functor);
        cube->VirtualRedirectTransfer(cloning);
        component->VirtualRedirectTransfer(cloning);
        CHECK_EQUAL(1u, functor.asked.size());
        CHECK(cube->GetComponentPtrAtIndex(0) == component);

        RemapPPtrTransfer componentRemap(kNoTransferInstructionFlags, false);
        componentRemap.SetGenerateIDFunctor(&functor);
        component->VirtualRedirectTransfer(componentRemap);
        CHECK(functor.asked.back() == cube->GetInstanceID());
        CHECK_EQUAL(0x41u, functor.flags.back());
    }
}
