#pragma once
// A nested script object as a value a text writer transfers under a name:
// its fields are its commands run over its instance, so they become the
// members of the node the writer made for it.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

struct ManagedObjectTransferer
{
    ManagedObjectTransferer(SerializationCommandProvider& nestedCommands, const GeneralMonoObject& nestedInstance)
        : commands(&nestedCommands)
        , instance(nestedInstance)
    {
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ExecuteSerializationCommands(*commands, transfer, instance);
    }

    SerializationCommandProvider* commands;
    GeneralMonoObject instance;
};
