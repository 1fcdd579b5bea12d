// Named objects: the empty name of a new object, SetName's copy, and the
// stored form of "m_Name" through the object's serialization entries
// (count, bytes, padding to 4 only when needed).

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Testing.h"

namespace NamedObjectTestTypes
{
    // A concrete named object that adds nothing to the stored form.
    class PlainNamedObject : public NamedObject
    {
        DECLARE_OBJECT_CLASS(PlainNamedObject, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        PlainNamedObject(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    };

    template<typename TransferFunction>
    void PlainNamedObject::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
}

OZMAR_CLASS_TRAITS(NamedObjectTestTypes::PlainNamedObject, "NamedObjectTestTypes", "PlainNamedObject", 990301, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(NamedObjectTestTypes::PlainNamedObject)

namespace
{
    using namespace NamedObjectTestTypes;
    using namespace StreamedBinaryTestSupport;

    void RegisterNamedObjectTestTypes()
    {
        RegisterOzmarClass<PlainNamedObject>("Core");
    }

    StaticClassRegistration gNamedObjectTestTypes(&RegisterNamedObjectTestTypes);

    struct NamedObjectFixture
    {
        NamedObjectFixture()
            : object(static_cast<PlainNamedObject*>(
                Object::Produce(TypeOf<Object>(), TypeOf<PlainNamedObject>(), 0, kMemBaseObject, kObjectCreationDefault)))
        {
            object->Reset();
        }
        ~NamedObjectFixture() { DestroySingleObject(object); }

        std::string WrittenHex()
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToVector(*object, bytes, kNoTransferInstructionFlags);
            return HexFromBytes(bytes);
        }

        PlainNamedObject* object;
    };

    class CountingFunctor : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            ++calls;
            return oldInstanceID;
        }
        int calls = 0;
    };
}

UNIT_TEST_SUITE(NamedObject)
{
    TEST_FIXTURE(NamedObjectFixture, NewObject_HasTheEmptyName_AndSettingTheSameTextKeepsItsCopy)
    {
        CHECK_EQUAL("", object->GetName());
        object->SetName("Crate");
        const char* copy = object->GetName();
        CHECK_EQUAL("Crate", copy);
        object->SetName("Crate");
        CHECK(object->GetName() == copy);
        object->SetName("Barrel");
        CHECK_EQUAL("Barrel", object->GetName());
    }

    TEST_FIXTURE(NamedObjectFixture, Name_IsStoredAsCountAndBytes_PaddedToFourOnlyWhenNeeded)
    {
        struct Case
        {
            const char* name;
            const char* hex;
        };
        const Case cases[] = {
            { "", "00000000" },
            { "abcde", "05000000" "6162636465" "000000" },
            { "abcdefgh", "08000000" "6162636465666768" },
        };
        for (const Case& each : cases)
        {
            object->SetName(each.name);
            CHECK_EQUAL(each.hex, WrittenHex());
        }
    }

    TEST_FIXTURE(NamedObjectFixture, StreamedRead_AssignsTheStoredName)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("03000000 78797A 00");
        ReadObjectFromVector(*object, bytes, kNoTransferInstructionFlags);
        CHECK_EQUAL("xyz", object->GetName());
    }

    TEST_FIXTURE(NamedObjectFixture, RemapPass_FindsNoReferenceInTheName)
    {
        object->SetName("Crate");
        CountingFunctor functor;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&functor);
        object->VirtualRedirectTransfer(remap);
        CHECK_EQUAL(0, functor.calls);
        CHECK_EQUAL("Crate", object->GetName());
    }
}
