#include "Runtime/Scripting/ScriptingThread.h"

#include "Runtime/Mono/MonoFunctions.h"

MonoDomain* scripting_domain_get()
{
    return mono_domain_get();
}

MonoDomain* scripting_get_root_domain()
{
    return mono_get_root_domain();
}

bool scripting_thread_is_attached()
{
    return mono_domain_get() != nullptr;
}

MonoThread* scripting_thread_attach(MonoDomain* domain)
{
    return mono_thread_attach(domain);
}

MonoThread* scripting_thread_current()
{
    // The runtime's current-thread query aborts on a thread it does not
    // know; an attached thread always has a current domain.
    if (mono_domain_get == nullptr || mono_domain_get() == nullptr)
        return nullptr;
    return mono_thread_current();
}
