#pragma once
// The entry through which every transfer function serializes one managed
// script object: the class's command queue for the transfer's signature
// (cached, or built for the call), run over the object, then the managed
// references its fields registered. Instantiated for the built-in transfer
// functions; the calling thread must be attached to the managed runtime.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

class MonoScriptCache;

// cacheData is the caller's slot for the class's cache record, filled on first use.
template<class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, SerializationCache::Data*& cacheData);

// Uses the script cache's slot; without a cache the record is fetched on every call.
template<class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, MonoScriptCache* scriptCache);

// The instance's class queue for the transfer's signature (cached, or built
// for this call) run over it, with the domain's allocation root current; the
// transfer's registry is left as it is, so references met go to the one in
// place (the entries of a registry run their classes' queues this way).
template<class TransferFunction>
void ExecuteClassSerializationCommands(TransferFunction& transfer, const GeneralMonoObject& instance, SerializationCache::Data*& cacheData);

template<class TransferFunction>
void ExecuteSerializationCommands(SerializationCommandProvider& provider, TransferFunction& transfer, const GeneralMonoObject& instance);

template<class TransferFunction>
void ExecuteSerializationCommands(const dynamic_array<SerializationCommand>& commands, TransferFunction& transfer, const GeneralMonoObject& instance);
