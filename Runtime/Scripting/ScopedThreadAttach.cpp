#include "Runtime/Scripting/ScopedThreadAttach.h"

#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Threads/CurrentThread.h"

ScopedThreadAttach::ScopedThreadAttach(MonoDomain* domain)
    : m_TempMemScope(false)
{
    if (CurrentThread::IsMainThread() || scripting_thread_is_attached())
        return;
    scripting_thread_attach(domain);
}
