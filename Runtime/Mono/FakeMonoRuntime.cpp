#include "Runtime/Mono/FakeMonoRuntime.h"

#include "Runtime/Mono/MonoFunctions.h"

#include <dlfcn.h>

ScopedFakeMonoRuntime::ScopedFakeMonoRuntime()
    : m_Library(dlopen(FAKE_MONO_LIBRARY, RTLD_NOW | RTLD_LOCAL))
{
    if (m_Library == nullptr)
        return;
    const MonoFunctionEntry* const table = GetMonoFunctionTable();
    for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
        table[i].bind(dlsym(m_Library, table[i].name));
    Reset();
}

ScopedFakeMonoRuntime::~ScopedFakeMonoRuntime()
{
    ClearMonoFunctions();
    if (m_Library != nullptr)
        dlclose(m_Library);
}

std::string ScopedFakeMonoRuntime::Log() const
{
    typedef const char* (*LogFunction)();
    LogFunction log = m_Library != nullptr ? reinterpret_cast<LogFunction>(dlsym(m_Library, "fakemono_log")) : nullptr;
    return log != nullptr ? log() : "<no test runtime>";
}

void ScopedFakeMonoRuntime::Reset(const char* nullNames)
{
    typedef void (*ResetFunction)(const char*);
    ResetFunction reset = m_Library != nullptr ? reinterpret_cast<ResetFunction>(dlsym(m_Library, "fakemono_reset")) : nullptr;
    if (reset != nullptr)
        reset(nullNames);
}

int ScopedFakeMonoRuntime::CountCalls(const char* name) const
{
    const std::string log = Log();
    const std::string prefix = std::string(name) + "(";
    int count = 0;
    for (size_t start = 0; start < log.size();)
    {
        if (log.compare(start, prefix.size(), prefix) == 0)
            ++count;
        const size_t end = log.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return count;
}
