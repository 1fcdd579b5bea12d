#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

template void InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryRead>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryWrite>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<SafeBinaryRead>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<GenerateTypeTreeTransfer>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<RemapPPtrTransfer>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<JSONWrite>(TransferFunctionScriptingTraits&);
template void InitializeTransferFunctionScriptingTraitsFor<JSONRead>(TransferFunctionScriptingTraits&);

void AddCommonTransferFunctionsToScriptingTraitsCache()
{
    CreateAndAddScriptingTraitsToCacheFor<StreamedBinaryRead>();
    CreateAndAddScriptingTraitsToCacheFor<StreamedBinaryWrite>();
    CreateAndAddScriptingTraitsToCacheFor<GenerateTypeTreeTransfer>();
    CreateAndAddScriptingTraitsToCacheFor<RemapPPtrTransfer>();
    CreateAndAddScriptingTraitsToCacheFor<SafeBinaryRead>();
}
