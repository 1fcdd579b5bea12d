// The runtime manager's stored form read by the streamed reader from outside
// data, as "globalgamemanagers" gives it. Whatever the bytes say, no list
// holds more entries than the input has bytes, the assembly masks have one
// bit per name without reading past the kinds, every path stays inside the
// assembly folder, and the manager writes and reads back alike.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <stdlib.h>

namespace
{
    // Never awoken: awaking loads assemblies.
    MonoManager* NewManager()
    {
        MonoManager* manager = static_cast<MonoManager*>(BaseObjectInternal::NewObject<MonoManager>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(manager);
        manager->Reset();
        return manager;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    MonoManager* manager = NewManager();
    StreamedBinaryTestSupport::ObjectAsValue<MonoManager> of { *manager };
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);

    const size_t count = manager->GetAssemblyCount();
    FuzzCheck(count <= bytes.size() / 4, "no more names than 4-byte lengths");
    FuzzCheck(manager->GetAssemblyTypes().size() <= bytes.size() / 4, "no more kinds than 4-byte values");
    // A reference has no fixed streamed size for the count check: one byte each at least.
    FuzzCheck(manager->GetScripts().size() <= bytes.size(), "no more scripts than bytes");

    manager->ResetAssemblySearch();
    dynamic_bitset mask(0, 0, kMemTempAlloc);
    manager->GetAvailableDllAssemblyMask(true, mask);
    FuzzCheck(mask.size() == count, "one engine bit per name");
    manager->GetAvailableDllAssemblyMask(false, mask);
    FuzzCheck(mask.size() == count, "one bit per name");
    for (size_t i = 0; i < count; ++i)
    {
        const core::string path = manager->GetAssemblyPath(int(i));
        FuzzCheck(path == "Managed" || path.find("Managed/") == 0, "every path is in the assembly folder");
        if (mask.test(i))
        {
            const core::string& name = manager->GetAssemblyNames()[i];
            FuzzCheck(name.find('/') == core::string::npos && name.find('\\') == core::string::npos && name != "..", "only plain names count as created");
        }
    }

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    MonoManager* copy = NewManager();
    StreamedBinaryTestSupport::ObjectAsValue<MonoManager> copyOf { *copy };
    StreamedBinaryTestSupport::ReadTypeFromBytes(copyOf, written);
    FuzzCheck(copy->GetAssemblyNames().size() == count, "the names read back");
    FuzzCheck(copy->GetAssemblyTypes().size() == manager->GetAssemblyTypes().size(), "the kinds read back");
    FuzzCheck(copy->GetScripts().size() == manager->GetScripts().size(), "the scripts read back");

    DestroySingleObject(copy);
    DestroySingleObject(manager);
    return 0;
}
