// A script host's stored form read by the streamed reader from outside data:
// the host's own field, the script reference, then the instance's fields.
// Whatever the bytes say, the read stays inside them, a script reference
// that names no script asset leaves the host without an instance, and the
// host writes back the reference it read.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/ObjectStoredSerializableManagedRef.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRefTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <string.h>

namespace ManagedReferenceFuzzTypes
{
    class FuzzScriptHost : public Object, public IManagedObjectHost
    {
        DECLARE_OBJECT_CLASS(FuzzScriptHost, Object)
        DECLARE_OBJECT_SERIALIZE()
    public:
        FuzzScriptHost(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

        SerializableManagedRef* GetManagedReference() override { return &reference; }
        void BackupAndDeflateManagedReferences(bool) override { reference.ReleaseMonoInstance(this); }
        bool IsAScriptedObject() override { return true; }
        void MainThreadCleanup() override { reference.MainThreadCleanup(this); }

        ObjectStoredSerializableManagedRef reference;
        int32_t value = 0;
    };

    template<typename TransferFunction>
    void FuzzScriptHost::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(value, "m_Value");
        SerializableManagedRefTransfer::Transfer(this, reference, transfer, true);
        SerializableManagedRefTransfer::Transfer(this, reference, transfer, false);
    }
}

using ManagedReferenceFuzzTypes::FuzzScriptHost;

OZMAR_CLASS_TRAITS(ManagedReferenceFuzzTypes::FuzzScriptHost, "ManagedReferenceFuzzTypes", "FuzzScriptHost", 990742, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(ManagedReferenceFuzzTypes::FuzzScriptHost)

namespace
{
    void RegisterFuzzScriptHost()
    {
        RegisterOzmarClass<FuzzScriptHost>("Core");
    }

    StaticClassRegistration gFuzzScriptHost(&RegisterFuzzScriptHost);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    FuzzScriptHost* host = static_cast<FuzzScriptHost*>(BaseObjectInternal::NewObject<FuzzScriptHost>(kMemBaseObject, kObjectCreationDefault));
    Object::AllocateAndAssignInstanceID(host);
    host->Reset();
    StreamedBinaryTestSupport::ObjectAsValue<FuzzScriptHost> of { *host };
    const size_t end = StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);

    FuzzCheck(end <= bytes.size(), "the read ends inside the input");
    // No script asset exists here, whatever the reference names.
    FuzzCheck(host->reference.IsNull(host), "no instance without a script asset");
    FuzzCheck(host->reference.GetClass() == nullptr, "no class without a script asset");

    if (bytes.size() >= 16)
    {
        // The host's field and the reference as read: in a memory pass the
        // identifier, then a 64-bit zero.
        dynamic_array<uint8_t> written = StreamedBinaryTestSupport::WriteObjectToBytes(*host);
        int32_t readID = 0;
        memcpy(&readID, bytes.data() + 4, 4);
        int32_t writtenID = 0;
        FuzzCheck(written.size() == 16, "the host writes its field and the reference only");
        memcpy(&writtenID, written.data() + 4, 4);
        FuzzCheck(writtenID == readID, "the reference read is the one written");
    }
    DestroySingleObject(host);
    return 0;
}
