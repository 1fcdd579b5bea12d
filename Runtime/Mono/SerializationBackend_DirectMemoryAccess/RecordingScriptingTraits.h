#pragma once
// Test support only: executor tables whose executors are distinct recording
// functions, so a built command queue reads back as rows (executor, field
// name, offset, meta flags, command count), installed for the five built-in
// transfer functions while a scope lives, with the serialization cache reset
// before and after.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string>

namespace SerializationTesting
{
    // A record over the loaded classes: Int32 (with a fixed-buffer
    // executor), Boolean (0x100), Int16, Single, String, Char (0x2000000),
    // Vector3, and the engine-object group holding references.
    TransferFunctionScriptingTraits* NewRecordingTraits();

    struct ScopedRecordingTraits
    {
        ScopedRecordingTraits();
        ~ScopedRecordingTraits();
    };

    // One line per command: "executor|name|offset|metaFlags hex|count";
    // callbacks "invoke|before" or "invoke|after".
    std::string DescribeQueue(const dynamic_array<SerializationCommand>& commands);
    // The name of a recording executor, "?" for another.
    const char* ExecutorName(SerializationCommandExecutor executor);
}
