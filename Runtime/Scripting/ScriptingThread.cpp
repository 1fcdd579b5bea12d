#include "Runtime/Scripting/ScriptingThread.h"

#include "Runtime/Mono/MonoFunctions.h"

MonoThread* scripting_thread_current()
{
    // The runtime's current-thread query aborts on a thread it does not
    // know; an attached thread always has a current domain.
    if (mono_domain_get == nullptr || mono_domain_get() == nullptr)
        return nullptr;
    return mono_thread_current();
}
