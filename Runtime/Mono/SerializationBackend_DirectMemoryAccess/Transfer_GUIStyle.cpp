#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_GUIStyle.h"

#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCallbacks.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_NonArray.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
    template<class TransferFunction>
    bool ReadAndStored(TransferFunction& transfer)
    {
        if constexpr (SimpleNativeClassTransfer::IsRemap<TransferFunction>() || SimpleNativeClassTransfer::IsTypeTree<TransferFunction>())
            return false;
        else
            return transfer.IsReading() && transfer.DidReadLastProperty();
    }

    // A style that got no value (it has none) is not refreshed.
    void RefreshStyle(const ScriptingObjectPtr& style)
    {
        if (GetNativeValueOfWrapper<GUIStyle>(style) != nullptr)
            InitializeGUIStylePostDeserialize(style);
    }
}

template<class TransferFunction, bool isArray>
void Transfer_GUIStyle(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    if constexpr (isArray)
    {
        TransferField_SimpleNativeClassArray<TransferFunction, GUIStyle>(field, info);
        if (info.arrayInfo == nullptr || !ReadAndStored(transfer))
            return;
        const ArrayInfo& arrayInfo = *info.arrayInfo;
        const int32_t count = CollectionElementCount(arrayInfo);
        for (int32_t i = 0; i < count; ++i)
            RefreshStyle(ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(arrayInfo.array, i)));
    }
    else
    {
        TransferField_NonArray<TransferFunction>(field, info, Converter_SimpleNativeClass<GUIStyle>(field.elementClass));
        if (ReadAndStored(transfer))
            RefreshStyle(ScriptingObjectPtr(LoadManagedReference<MonoObject>(GetFieldAddress(info.instance, field.offset))));
    }
}

#define INSTANTIATE_TRANSFER_GUI_STYLE(TransferFunction)                                                                          \
    template void Transfer_GUIStyle<TransferFunction, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_GUIStyle<TransferFunction, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

INSTANTIATE_TRANSFER_GUI_STYLE(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_GUI_STYLE(StreamedBinaryRead)
INSTANTIATE_TRANSFER_GUI_STYLE(SafeBinaryRead)
INSTANTIATE_TRANSFER_GUI_STYLE(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_GUI_STYLE(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_GUI_STYLE(JSONWrite)
INSTANTIATE_TRANSFER_GUI_STYLE(JSONRead)

#undef INSTANTIATE_TRANSFER_GUI_STYLE

