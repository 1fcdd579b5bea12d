#pragma once
// The executor of callback commands: a script object's OnBeforeSerialize
// before its fields are written (or its references visited), its
// OnAfterDeserialize after its fields were read (or its references remapped
// in place). The object-cloning pass silences both; type-tree generation
// runs neither. An exception a callback throws is logged and the transfer
// goes on.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction>
void InvokeMethod(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

// After a GUI style value was read: lets the managed style refresh what it
// derives from its fields. Nothing for a null style or without the GUI module.
void InitializeGUIStylePostDeserialize(ScriptingObjectPtr style);
