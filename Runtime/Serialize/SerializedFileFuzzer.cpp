// Serialized files from outside data: the input is the whole file, opened
// over a memory cache reader; every object it lists is then read into an
// object of a class with a number, a text and an array, through whichever
// reader the file's records ask for.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace SerializedFileFuzzTypes
{
    class FuzzObject : public Object
    {
        DECLARE_OBJECT_CLASS(FuzzObject, Object)
        DECLARE_OBJECT_SERIALIZE()
    public:
        FuzzObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode), m_Value(0), m_Numbers(label) {}

        int32_t m_Value;
        core::string m_Text;
        dynamic_array<int32_t> m_Numbers;
    };

    template<typename TransferFunction>
    void FuzzObject::Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Value);
        TRANSFER(m_Text);
        transfer.Align();
        TRANSFER(m_Numbers);
    }
}

OZMAR_CLASS_TRAITS(SerializedFileFuzzTypes::FuzzObject, "SerializedFileFuzzTypes", "FuzzObject", 30392, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(SerializedFileFuzzTypes::FuzzObject)

namespace
{
    void RegisterFuzzTypes()
    {
        RegisterOzmarClass<SerializedFileFuzzTypes::FuzzObject>("Core");
    }

    StaticClassRegistration gFuzzTypes(&RegisterFuzzTypes);

    // The classes are registered once per process, as at start-up.
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    // Exactly the input's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(size);
    if (size != 0)
        memcpy(bytes.data(), data, size);
    MemoryCacheReader reader(bytes);

    SerializedFile* file = OZMAR_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
    file->SetCacheReader(&reader);
    if (file->FinalizeInit(kNoTransferInstructionFlags) == kSerializedFileLoadError_None)
    {
        const SerializedFile::ObjectMap& objects = file->GetObjects();
        for (size_t i = 1; i < objects.size(); ++i)
            FuzzCheck(objects[i - 1].localIdentifier < objects[i].localIdentifier, "object identifiers ascend");
        for (const SerializedFile::ObjectEntry& entry : objects)
        {
            FuzzCheck(entry.info.typeID < file->GetTypes().size(), "type index inside the type table");
            Object* object = Object::Produce(TypeOf<Object>(), TypeOf<SerializedFileFuzzTypes::FuzzObject>(), 0, kMemBaseObject, kObjectCreationDefault);
            bool safe = false;
            const TypeTree* stored = nullptr;
            file->ReadObject(entry.localIdentifier, kObjectCreationDefault, true, &stored, &safe, *object);
            DestroySingleObject(object);
        }
        FuzzCheck(reader.GetLockCount() == 0, "every locked block unlocked");
    }
    file->SetCacheReader(nullptr);
    file->Release();
    return 0;
}
