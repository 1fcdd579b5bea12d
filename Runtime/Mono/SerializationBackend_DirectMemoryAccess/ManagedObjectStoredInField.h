#pragma once
// The class instances a transfer works on when a field or an array element
// holds none yet: a new instance whose default constructor has run (an
// exception it throws is logged and the instance used all the same), so a
// nested object always has its fields' initial values before they are
// transferred. References are stored through the runtime's write barrier.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

// Null when there is no class or the runtime cannot allocate.
ScriptingObjectPtr NewManagedObjectWithDefaultConstructor(ScriptingClassPtr klass);

// The instance held in the class-typed field of the container, with the
// field's declared class. A null field gets a new instance, stored into the
// field only when storeBack is set. A container without an object gives an
// instance without object or class.
GeneralMonoObject GetOrCreateObjectStoredInField(ScriptingFieldPtr field, const GeneralMonoObject& container, bool storeBack);

// The commands of a nested object or of one collection element: the next
// commandCount commands of the running queue (never past its end), which
// the running queue steps over, so they run only under the executor that
// took them.
inline SerializationCommandProvider TakeNestedCommands(SerializationCommandProvider& running, int32_t commandCount)
{
    const int32_t available = int32_t(running.end - running.current);
    const int32_t count = commandCount <= 0 ? 0 : (commandCount < available ? commandCount : available);
    SerializationCommandProvider nested;
    nested.begin = running.current;
    nested.current = running.current;
    nested.end = running.current + count;
    nested.remaining = count;
    nested.total = count;
    running.current += count;
    running.remaining = int32_t(running.end - running.current);
    return nested;
}
