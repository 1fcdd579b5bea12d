#pragma once
// The textual identity of a managed class that stored managed references
// carry: class name (nested classes as "Outer/Inner"), namespace (the
// outermost class's) and assembly name. The end-of-list handle that closes
// a reference registry's class list has an identity of its own.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializeReferenceLabels.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

// Never a real class: 64 bits of 0xFA.
inline ScriptingClassPtr EndOfTypeListClassHandle()
{
    return reinterpret_cast<ScriptingClassPtr>(uintptr_t(0xFAFAFAFAFAFAFAFAull));
}

struct ScriptingClassConverter
{
    core::string className;
    core::string namespaceName;
    core::string assemblyName;

    void ToNative(ScriptingClassPtr klass);
    // Null when the runtime finds no such class.
    ScriptingClassPtr ToManaged() const;
};
