#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingManager.h"

MonoScriptCache::MonoScriptCache(ScriptingClassPtr klass)
    : m_Class(klass)
    , m_Key(KeyForClass(klass))
    , m_RefCount(1)
{
}

void MonoScriptCache::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterScriptCache(this);
}

void MonoScriptCache::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        MonoScriptCache* self = this;
        OZMAR_DELETE(self, kMemScriptManager);
        return;
    }
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->NotifyScriptCacheRelease(m_Key);
}

MonoScriptCache* NewMonoScriptCache(ScriptingClassPtr klass)
{
    return OZMAR_NEW(MonoScriptCache, kMemScriptManager)(klass);
}
