#pragma once
// Test support only: a class's command queue as the built-in executor table
// of a transfer function makes it for the given instruction flags.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <vector>

namespace SerializationTesting
{
    template<class TransferFunction>
    std::vector<SerializationCommand> BuiltQueue(ScriptingClassPtr klass, TransferInstructionFlags flags)
    {
        TransferFunctionScriptingTraits traits;
        InitializeTransferFunctionScriptingTraitsFor<TransferFunction>(traits);
        BuildSerializationCommandQueueArgs args;
        args.klass = klass;
        args.coreClasses = &GetCoreScriptingClasses();
        args.signature = TransferRequestSignature::For<TransferFunction>(flags);
        args.traits = &traits;
        SerializationCommandQueueBuilder builder(false);
        BuildSerializationCommandQueueFor(args, builder, nullptr, false, nullptr);
        return std::vector<SerializationCommand>(builder.commands.begin(), builder.commands.end());
    }
}
