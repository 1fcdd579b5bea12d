#pragma once
// One element of a class's command queue: an executor and the constant
// arguments queue building gave it. Executors take the arguments and the
// run-time information of the queue that runs them; a null executor means
// the class has no such form.

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>

struct RuntimeSerializationCommandInfo;
struct SerializationCommandArguments;

typedef void (*SerializationCommandExecutor)(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

// The field a command serves; zero in callback commands.
struct StaticTransferFieldInfo
{
    ScriptingFieldPtr field;
    const char* name;     // the runtime's text
    const char* typeName; // the declared class's name
    ScriptingClassPtr klass;
    int32_t scriptingType;
    int32_t offset; // header included
    bool isManagedReference;
    TransferMetaFlags metaFlags;
    ScriptingClassPtr elementClass;
};

struct SerializationCommandArguments
{
    StaticTransferFieldInfo staticTransferFieldInfo;
    int32_t elementScriptingType;
    const char* elementTypeName;
    SerializationCommandExecutor elementExecutor;
    int32_t commandCount; // commands after this one that belong to it
    bool isValueType;
    ScriptingMethodPtr method;
    bool isBeforeSerializeCallback;
    bool isAfterDeserializeCallback;
};

struct SerializationCommand
{
    SerializationCommandExecutor execute;
    SerializationCommandArguments arguments;
};
