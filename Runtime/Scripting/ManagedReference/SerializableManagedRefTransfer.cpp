#include "Runtime/Scripting/ManagedReference/SerializableManagedRefTransfer.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
    const char* const kScriptFieldName = "m_Script";
    const char* const kScriptTypeName = "PPtr<MonoScript>";
}

template<class TransferFunction>
void SerializableManagedRefTransfer::TransferInstance(Object* host, SerializableManagedRef& reference, TransferFunction& transfer)
{
    if (reference.IsNotNull(host))
        TransferScriptingObject(transfer, reference.GetInstance(host), reference.GetClass(), reference.m_ScriptCache);
}

void SerializableManagedRefTransfer::Transfer(Object* host, SerializableManagedRef& reference, StreamedBinaryWrite& transfer, bool scriptReference)
{
    if (!scriptReference)
    {
        TransferInstance(host, reference, transfer);
        return;
    }
    int instanceID = reference.m_Script.GetInstanceID();
    TransferPPtr(instanceID, transfer);
}

void SerializableManagedRefTransfer::Transfer(Object* host, SerializableManagedRef& reference, StreamedBinaryRead& transfer, bool scriptReference)
{
    if (!scriptReference)
    {
        TransferInstance(host, reference, transfer);
        return;
    }
    int instanceID = reference.m_Script.GetInstanceID();
    TransferPPtr(instanceID, transfer);
    reference.SetScript(host, PPtr<MonoScript>(instanceID), ScriptingObjectPtr());
}

void SerializableManagedRefTransfer::Transfer(Object* host, SerializableManagedRef& reference, SafeBinaryRead& transfer, bool scriptReference)
{
    if (!scriptReference)
    {
        if (!reference.IsNotNull(host))
            return;
        transfer.OverrideRootTypeName(scripting_class_get_name(reference.GetClass()));
        TransferInstance(host, reference, transfer);
        return;
    }
    // An absent node leaves the identifier held, so the script stays as it is.
    int instanceID = reference.m_Script.GetInstanceID();
    ConversionFunction* converter = nullptr;
    const int found = transfer.BeginTransfer(kScriptFieldName, kScriptTypeName, &converter, true);
    if (found > 0)
        TransferPPtr(instanceID, transfer);
    else if (found < 0 && converter != nullptr)
        converter(&instanceID, transfer);
    if (found != SafeBinaryRead::kNotFound)
        transfer.EndTransfer();
    reference.SetScript(host, PPtr<MonoScript>(instanceID), ScriptingObjectPtr());
}

void SerializableManagedRefTransfer::Transfer(Object* host, SerializableManagedRef& reference, GenerateTypeTreeTransfer& transfer, bool scriptReference)
{
    if (!scriptReference)
    {
        TransferInstance(host, reference, transfer);
        return;
    }
    int instanceID = reference.m_Script.GetInstanceID();
    transfer.BeginTransfer(kScriptFieldName, kScriptTypeName, reinterpret_cast<char*>(&instanceID), kNoTransferFlags);
    TransferPPtr(instanceID, transfer);
    transfer.EndTransfer();
}

void SerializableManagedRefTransfer::Transfer(Object* host, SerializableManagedRef& reference, RemapPPtrTransfer& transfer, bool scriptReference)
{
    if (!scriptReference)
    {
        TransferInstance(host, reference, transfer);
        return;
    }
    const int answer = transfer.GetGenerateIDFunctor()->GenerateInstanceID(reference.m_Script.GetInstanceID(), transfer.GetMetaFlags());
    if (transfer.IsReadingPPtr())
        reference.SetScript(host, PPtr<MonoScript>(answer), ScriptingObjectPtr());
}
