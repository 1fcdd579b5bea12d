// Object references under the streamed reader and writer, against
// hand-built bytes: the in-memory form (identifier, 8 zero bytes), the file
// form through the persistent manager's interface (none installed, or a
// double with a table of external files), and immediate pointers that
// resolve only to objects of their class.

#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerTestDouble.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Testing.h"

using namespace StreamedBinaryTestSupport;
using namespace ObjectProduceTestTypes;

namespace
{
    template<class T>
    std::string WriteHex(T& value, TransferInstructionFlags flags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(flags, BuildTargetSelection::NoTarget());
        cache.InitWrite(memoryCache);
        SerializeTraits<T>::Transfer(value, writer);
        cache.CompleteWriting();
        return HexFromBytes(bytes);
    }

    // The identifier a file-pass read gives for the stored pair.
    int ReadFilePair(const char* hex)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(hex);
        PPtr<Object> reference(77);
        ReadTypeFromBytes(reference, bytes, SIZE_MAX, kReadWriteFromSerializedFile);
        return reference.GetInstanceID();
    }

    template<class T>
    T* ProduceRuntime()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        return static_cast<T*>(object);
    }

    // The in-memory form of an object's identifier.
    dynamic_array<uint8_t> InMemoryBytesOf(int instanceID)
    {
        PPtr<Object> reference(instanceID);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(reference, &bytes);
        return bytes;
    }
}

UNIT_TEST_SUITE(TransferPPtr)
{
    TEST(InMemoryWrite_OfMinus14_IsTheIdentifierThenEightZeroBytes)
    {
        PPtr<Object> reference(-14);
        CHECK_EQUAL("F2FFFFFF0000000000000000", WriteHex(reference, kNoTransferInstructionFlags));
    }

    TEST(InMemoryRead_Consumes12Bytes_KeepsTheIdentifier_AndIgnoresThePathIdentifier)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("F2FFFFFF 0102030405060708 AB");
        PPtr<Object> reference;
        CHECK_EQUAL(size_t(12), ReadTypeFromBytes(reference, bytes));
        CHECK_EQUAL(-14, reference.GetInstanceID());
    }

    TEST(TypeString_NamesTheReferencedClass)
    {
        CHECK_EQUAL("PPtr<Object>", SerializeTraits<PPtr<Object> >::GetTypeString());
        CHECK_EQUAL("PPtr<Derived>", SerializeTraits<ImmediatePtr<Derived> >::GetTypeString());
    }

    TEST(FilePass_WithoutAPersistentManager_WritesNullAndReadsNull)
    {
        Derived* runtimeObject = ProduceRuntime<Derived>();
        PPtr<Derived> reference(runtimeObject);
        CHECK_EQUAL("000000000000000000000000", WriteHex(reference, kReadWriteFromSerializedFile));
        CHECK_EQUAL(0, ReadFilePair("01000000 0500000000000000"));
        DestroySingleObject(runtimeObject);
    }

    TEST(FilePass_RuntimeObject_IsWrittenAsNull_AndReadsBackNull)
    {
        PersistentManagerTestDouble manager(2, TypeOf<Derived>());
        Derived* runtimeObject = ProduceRuntime<Derived>();
        PPtr<Derived> reference(runtimeObject);
        CHECK_EQUAL("000000000000000000000000", WriteHex(reference, kReadWriteFromSerializedFile));
        CHECK_EQUAL(0, ReadFilePair("000000000000000000000000"));
        DestroySingleObject(runtimeObject);
    }

    TEST(FilePass_ObjectOfAFile_IsWrittenAsItsFileAndPathIdentifiers)
    {
        PersistentManagerTestDouble manager(2, TypeOf<Derived>());
        PPtr<Object> reference(PersistentManagerTestDouble::InstanceIDOf(2, 7));
        CHECK_EQUAL("020000000700000000000000", WriteHex(reference, kReadWriteFromSerializedFile));
    }

    TEST(FilePass_Read_GoesThroughTheFilesTable)
    {
        PersistentManagerTestDouble manager(2, TypeOf<Derived>());
        struct Case
        {
            const char* bytes;
            int expected;
        };
        const Case cases[] = {
            { "00000000 0500000000000000", PersistentManagerTestDouble::InstanceIDOf(0, 5) },
            { "02000000 0900000000000000", PersistentManagerTestDouble::InstanceIDOf(2, 9) },
            { "03000000 0000000000000000", 0 }, // no path identifier
            { "03000000 0500000000000000", 0 }, // past the external table
        };
        for (const Case& each : cases)
            CHECK_EQUAL(each.expected, ReadFilePair(each.bytes));
        CHECK_EQUAL(0, manager.readCalls);
    }

    TEST(ImmediatePtr_IsWrittenAsTheTargetsIdentifier_AndNullAsZero)
    {
        Derived* target = ProduceRuntime<Derived>();
        ImmediatePtr<Derived> pointer(target);
        ImmediatePtr<Derived> none;
        CHECK_EQUAL(HexFromBytes(InMemoryBytesOf(target->GetInstanceID())), WriteHex(pointer, kNoTransferInstructionFlags));
        CHECK_EQUAL("000000000000000000000000", WriteHex(none, kNoTransferInstructionFlags));
        DestroySingleObject(target);
    }

    TEST(ImmediatePtr_Read_KeepsOnlyObjectsOfItsClass)
    {
        Derived* derived = ProduceRuntime<Derived>();
        SubDerived* subDerived = ProduceRuntime<SubDerived>();
        SiblingDerived* sibling = ProduceRuntime<SiblingDerived>();

        ImmediatePtr<Derived> pointer;
        dynamic_array<uint8_t> bytes = InMemoryBytesOf(derived->GetInstanceID());
        CHECK_EQUAL(size_t(12), ReadTypeFromBytes(pointer, bytes));
        CHECK(pointer.Get() == derived);

        bytes = InMemoryBytesOf(subDerived->GetInstanceID());
        ReadTypeFromBytes(pointer, bytes);
        CHECK(pointer.Get() == subDerived);

        bytes = InMemoryBytesOf(sibling->GetInstanceID());
        ReadTypeFromBytes(pointer, bytes);
        CHECK(pointer.IsNull());

        pointer = derived;
        bytes = InMemoryBytesOf(0);
        ReadTypeFromBytes(pointer, bytes);
        CHECK(pointer.IsNull());

        DestroySingleObject(sibling);
        DestroySingleObject(subDerived);
        DestroySingleObject(derived);
    }

    TEST(ImmediatePtr_FilePassRead_LoadsTheObjectOfTheFile_WhenItIsOfItsClass)
    {
        PersistentManagerTestDouble manager(1, TypeOf<SiblingDerived>());
        ImmediatePtr<Object> anyObject;
        dynamic_array<uint8_t> bytes = BytesFromHex("01000000 0300000000000000");
        ReadTypeFromBytes(anyObject, bytes, SIZE_MAX, kReadWriteFromSerializedFile);
        CHECK_NOT_NULL(anyObject.Get());
        CHECK_EQUAL(1, manager.readCalls);
        if (anyObject.Get() != nullptr)
            CHECK_EQUAL(PersistentManagerTestDouble::InstanceIDOf(1, 3), anyObject->GetInstanceID());

        ImmediatePtr<Derived> derivedOnly;
        ReadTypeFromBytes(derivedOnly, bytes, SIZE_MAX, kReadWriteFromSerializedFile);
        CHECK(derivedOnly.IsNull());
        DestroySingleObject(anyObject.Get());
    }
}
