#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"

void CreateJSONTransferFunctionScriptingTraits()
{
    CreateAndAddScriptingTraitsToCacheFor<JSONRead>();
    CreateAndAddScriptingTraitsToCacheFor<JSONWrite>();
}

void WriteQueueForJSONTransferFunctionsIntoCache(ScriptingClassPtr klass, SerializationCache::Data& data, bool& depthWarned)
{
    SerializationCache::WriteQueueForTransferSignatureIntoCache(TransferRequestSignature::For<JSONRead>(kNoTransferInstructionFlags), klass, data, depthWarned);
    SerializationCache::WriteQueueForTransferSignatureIntoCache(TransferRequestSignature::For<JSONWrite>(kNoTransferInstructionFlags), klass, data, depthWarned);
}

void InternalInitializeModule_JSONSerialize()
{
    GlobalCallbacks::Get().registerTransferFunctionScriptingTraits.Register(&CreateJSONTransferFunctionScriptingTraits);
    SerializationCache::RegisterBuilder(&WriteQueueForJSONTransferFunctionsIntoCache);
}

void InternalCleanupModule_JSONSerialize()
{
    GlobalCallbacks::Get().registerTransferFunctionScriptingTraits.Unregister(&CreateJSONTransferFunctionScriptingTraits);
    SerializationCache::UnregisterBuilder(&WriteQueueForJSONTransferFunctionsIntoCache);
}
