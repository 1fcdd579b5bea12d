#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCallbacks.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Scripting/ScriptingClassQueries.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
    bool CallbacksAllowed(const TransferBase& transfer)
    {
        return !transfer.HasFlag(kDontInvokeSerializationCallbacks);
    }

    struct CallbackRule
    {
        bool beforeSerialize;
        bool afterDeserialize;
    };

    CallbackRule RuleFor(const StreamedBinaryRead& transfer) { return { false, CallbacksAllowed(transfer) }; }
    CallbackRule RuleFor(const SafeBinaryRead& transfer) { return { false, CallbacksAllowed(transfer) }; }
    CallbackRule RuleFor(const JSONRead& transfer) { return { false, CallbacksAllowed(transfer) }; }
    CallbackRule RuleFor(const StreamedBinaryWrite& transfer) { return { CallbacksAllowed(transfer), false }; }
    CallbackRule RuleFor(const JSONWrite& transfer) { return { CallbacksAllowed(transfer), false }; }
    // The cloning pass writes remapped references back: the copy then
    // hears that it was deserialized, even with the other callbacks silenced.
    CallbackRule RuleFor(const RemapPPtrTransfer& transfer) { return { CallbacksAllowed(transfer), transfer.IsReadingPPtr() }; }
    CallbackRule RuleFor(const GenerateTypeTreeTransfer&) { return { false, false }; }
}

template<class TransferFunction>
void InvokeMethod(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    const CallbackRule rule = RuleFor(info.GetTransfer<TransferFunction>());
    const bool runs = (arguments.isBeforeSerializeCallback && rule.beforeSerialize) || (arguments.isAfterDeserializeCallback && rule.afterDeserialize);
    if (!runs || arguments.method == nullptr)
        return;

    ScriptingInvocation invocation(arguments.method);
    if (info.instance.isManagedObject)
        invocation.object = info.instance.object;
    else
        invocation.valueTypeTarget = reinterpret_cast<char*>(static_cast<_MonoObject*>(info.instance.object)) + info.instance.dataOffset;
    ScriptingExceptionPtr exception;
    invocation.Invoke<void>(&exception);
}

template void InvokeMethod<StreamedBinaryRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<StreamedBinaryWrite>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<SafeBinaryRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<GenerateTypeTreeTransfer>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<RemapPPtrTransfer>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<JSONRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void InvokeMethod<JSONWrite>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

void InitializeGUIStylePostDeserialize(ScriptingObjectPtr style)
{
    if (style.IsNull())
        return;
    IIMGUI* imgui = GetIIMGUI();
    ScriptingClassPtr styleClass = imgui != nullptr ? imgui->GetGUIStyleScriptingClass() : nullptr;
    ScriptingMethodPtr method = styleClass != nullptr
        ? Scripting::GetMethodWithSearchOptions(styleClass, "InternalOnAfterDeserialize", ScriptingMethodFiltering::kInstanceMethodsOnly)
        : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(style, method);
    ScriptingExceptionPtr exception;
    invocation.Invoke<void>(&exception);
}
