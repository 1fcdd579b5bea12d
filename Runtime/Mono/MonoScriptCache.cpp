#include "Runtime/Mono/MonoScriptCache.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/MonoScriptMethodChecks.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Mutex.h"

#include <string.h>

namespace
{
    struct MethodName
    {
        const char* name;
        size_t length;
    };

#define SCRIPT_METHOD_NAME(text) { text, sizeof(text) - 1 }
    // Slots 21 to 27 are named by the modules that claim them.
    MethodName s_MethodNames[kFixedScriptMethodCount] = {
        SCRIPT_METHOD_NAME("Update"),
        SCRIPT_METHOD_NAME("LateUpdate"),
        SCRIPT_METHOD_NAME("FixedUpdate"),
        SCRIPT_METHOD_NAME("Awake"),
        SCRIPT_METHOD_NAME("__internalAwake"),
        SCRIPT_METHOD_NAME("Start"),
        SCRIPT_METHOD_NAME("Main"),
        SCRIPT_METHOD_NAME("OnRenderObject"),
        SCRIPT_METHOD_NAME("OnEnable"),
        SCRIPT_METHOD_NAME("OnEnableINTERNAL"),
        SCRIPT_METHOD_NAME("OnDisable"),
        SCRIPT_METHOD_NAME("OnDisableINTERNAL"),
        SCRIPT_METHOD_NAME("Start"),
        SCRIPT_METHOD_NAME("Main"),
        SCRIPT_METHOD_NAME("OnRenderImage"),
        SCRIPT_METHOD_NAME("OnDrawGizmos"),
        SCRIPT_METHOD_NAME("OnGUI"),
        SCRIPT_METHOD_NAME("OnValidate"),
        SCRIPT_METHOD_NAME("OnDestroy"),
        SCRIPT_METHOD_NAME("OnAudioFilterRead"),
        SCRIPT_METHOD_NAME("OnDidApplyAnimationProperties"),
    };
#undef SCRIPT_METHOD_NAME

    ValidateMethodCallback gValidateMethodCallbacks[kFixedScriptMethodCount] = {};

    // Main-thread registration at start-up; caches read them under the lock.
    struct BuiltinValidationCallbacks
    {
        BuiltinValidationCallbacks()
        {
            gValidateMethodCallbacks[kScriptMethodRenderImageFilter] = &RenderImageFilterValidateCallback;
            gValidateMethodCallbacks[kScriptMethodAudioFilterRead] = &AudioFilterReadValidateCallback;
        }
    };
    BuiltinValidationCallbacks gBuiltinValidationCallbacks;

    Mutex& ScriptCacheMutex()
    {
        static Mutex mutex;
        return mutex;
    }

    profiling::Marker gPopulateMethodsMarker(profiling::kScripts, "MonoScript.PopulateMethods", 0);

    typedef core::hash_map<core::string_ref, ScriptingMethodPtr> MethodsByName;

    // Up to and including the managed Object class; System.Object is not visited.
    void CollectMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& methods)
    {
        const ScriptingClassPtr engineObject = GetCoreScriptingClasses().Object;
        const ScriptingClassPtr systemObject = GetCommonScriptingClasses().systemObject;
        for (; klass != nullptr && klass != systemObject; klass = scripting_class_get_parent(klass))
        {
            scripting_class_get_methods(klass, methods);
            if (klass == engineObject)
                break;
        }
    }

    // From the base-most method to the first collected one, so that a derived
    // class's method hides its bases' and the first of overloads declared in
    // one class wins.
    void BuildNameTable(const dynamic_array<ScriptingMethodPtr>& methods, MethodsByName& byName)
    {
        for (size_t i = methods.size(); i-- > 0;)
        {
            const ScriptingMethodPtr method = methods[i];
            if (method == nullptr || !scripting_method_is_instance(method))
                continue;
            const char* const name = scripting_method_get_name(method);
            byName[core::string_ref(name, strlen(name))] = method;
        }
    }

    ScriptingMethodPtr FindByName(const MethodsByName& byName, const char* name, size_t length)
    {
        MethodsByName::const_iterator found = byName.find(core::string_ref(name, length));
        return found != byName.end() ? found->second : nullptr;
    }

    ScriptingMethodPtr CheckFixedSlotMethod(int slot, ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
    {
        if (gValidateMethodCallbacks[slot] != nullptr)
            return gValidateMethodCallbacks[slot](method, klass, context);
        const char* const name = s_MethodNames[slot].name;
        if (scripting_method_get_argument_count(method) != 0)
        {
            LogScriptMethodError(Format("Script error (%s): %s() can not take parameters.", scripting_class_get_name(klass), name), context);
            return nullptr;
        }
        if (!IsCoroutine(method, GetCommonScriptingClasses()))
            return method;
        // Start and Main may be coroutines: only the delayed start calls them.
        if (slot == kScriptMethodStart || slot == kScriptMethodMain)
            return nullptr;
        if (slot == kScriptMethodCoroutineStart || slot == kScriptMethodCoroutineMain)
            return method;
        LogScriptMethodError(Format("Script error (%s): %s() can not be a coroutine.", scripting_class_get_name(klass), name), context);
        return nullptr;
    }

    void PopulateMethods(dynamic_array<ScriptingMethodPtr>& table, ScriptingClassPtr klass, Object* context, MessageIdentifier* const* messages,
        size_t messageCount)
    {
        PROFILER_AUTO(gPopulateMethodsMarker);
        table.resize_initialized(kFixedScriptMethodCount + messageCount, ScriptingMethodPtr(nullptr));

        dynamic_array<ScriptingMethodPtr> methods(kMemTempAlloc);
        CollectMethods(klass, methods);
        MethodsByName byName(kMemTempAlloc);
        BuildNameTable(methods, byName);

        for (int slot = 0; slot < kFixedScriptMethodCount; ++slot)
        {
            const MethodName& name = s_MethodNames[slot];
            if (name.length == 0)
                continue;
            if (ScriptingMethodPtr method = FindByName(byName, name.name, name.length))
                table[slot] = CheckFixedSlotMethod(slot, method, klass, context);
        }

        for (size_t i = 0; i < messageCount; ++i)
        {
            const MessageIdentifier& message = *messages[i];
            if (!message.HasOption(MessageIdentifier::kSendToScripts))
                continue;
            ScriptingMethodPtr method = FindByName(byName, message.GetName(), strlen(message.GetName()));
            if (method != nullptr && IsValidScriptMessageMethod(method, message, klass, context))
                table[kFixedScriptMethodCount + i] = method;
        }
    }

    MonoScriptType ScriptTypeOfClass(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return kScriptTypeNothing;
        if (scripting_class_is_abstract(klass))
            return kScriptTypeClassIsAbstract;
        if (scripting_class_is_generic(klass) || scripting_class_is_inflated(klass))
            return kScriptTypeClassIsGeneric;
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        if (core.MonoBehaviour != nullptr && scripting_class_is_subclass_of(klass, core.MonoBehaviour))
            return kScriptTypeMonoBehaviourDerived;
        if (core.ScriptableObject != nullptr && scripting_class_is_subclass_of(klass, core.ScriptableObject))
            return kScriptTypeScriptableObjectDerived;
        return kScriptTypeClassNotDerivedFromMonoBehaviour;
    }
}

MonoScriptCacheLock::MonoScriptCacheLock()
{
    ScriptCacheMutex().Lock();
}

MonoScriptCacheLock::~MonoScriptCacheLock()
{
    ScriptCacheMutex().Unlock();
}

MonoScriptCache::MonoScriptCache(ScriptingClassPtr klass)
    : m_RefCount(1)
    , m_Class(klass)
    , m_Methods(kMemDynamicArray)
    , m_ScriptType(kScriptTypeNotInitialized)
    , m_Key(KeyForClass(klass))
    , m_IsStateMachineBehaviour(false)
    , m_IsSharedBetweenAnimators(false)
    , m_ExecutionOrder(0)
    , m_SerializationData(nullptr)
{
}

void MonoScriptCache::Retain()
{
    MonoScriptCacheLock lock;
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterScriptCache(this);
}

void MonoScriptCache::Release()
{
    MonoScriptCacheLock lock;
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        MonoScriptCache* self = this;
        OZMAR_DELETE(self, kMemScriptManager);
        return;
    }
    // May free this cache: nothing of it is touched afterwards.
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->NotifyScriptCacheRelease(m_Key);
}

MonoScriptCache* FindOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int executionOrder)
{
    MonoScriptCacheLock lock;
    if (ScriptingManager* manager = GetScriptingManagerPtr())
    {
        if (MonoScriptCache* cache = manager->GetMonoScriptCache(MonoScriptCache::KeyForClass(klass)))
        {
            if (executionOrder != 0)
                cache->SetExecutionOrder(executionOrder);
            return cache;
        }
    }
    return CreateMonoScriptCache(klass, context, executionOrder);
}

MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int executionOrder)
{
    dynamic_array<MessageIdentifier*, 0>* messages = MessageIdentifier::GetRegisteredMessages();
    size_t count = MessageHandler::Get().GetMessageCount();
    if (messages == nullptr)
        count = 0;
    else if (count > messages->size())
        count = messages->size();
    return CreateMonoScriptCacheForMessages(klass, context, executionOrder, count != 0 ? messages->data() : nullptr, count);
}

MonoScriptCache* CreateMonoScriptCacheForMessages(ScriptingClassPtr klass, Object* context, int executionOrder, MessageIdentifier* const* messages,
    size_t messageCount)
{
    MonoScriptCacheLock lock;
    MonoScriptCache* cache = NewMonoScriptCache(klass);
    cache->m_ExecutionOrder = executionOrder;
    cache->m_ScriptType = ScriptTypeOfClass(klass);
    if (!IsValidScriptType(cache->m_ScriptType))
        return cache;
    PopulateMethods(cache->m_Methods, klass, context, messages, messageCount);
    if (cache->m_ExecutionOrder == 0)
    {
        if (ManagedAttributeManager* attributes = GetManagedAttributeManager())
            cache->m_ExecutionOrder = attributes->GetDefaultExecutionOrder(klass);
    }
    INVOKE_GLOBAL_CALLBACK(createMonoScriptCache, cache);
    return cache;
}

MonoScriptCache* NewMonoScriptCache(ScriptingClassPtr klass)
{
    return OZMAR_NEW(MonoScriptCache, kMemScriptManager)(klass);
}

bool IsCoroutine(ScriptingMethodPtr method, const CommonScriptingClasses& commonClasses)
{
    const ScriptingTypePtr returnType = scripting_method_get_returntype(method);
    return returnType != nullptr && commonClasses.iEnumerator != nullptr && scripting_class_from_type(returnType) == commonClasses.iEnumerator;
}

void RegisterValidateMethodCallback(int slot, ValidateMethodCallback callback, const char* name)
{
    if (slot < 0 || slot >= kFixedScriptMethodCount)
        return;
    MonoScriptCacheLock lock;
    gValidateMethodCallbacks[slot] = callback;
    s_MethodNames[slot].name = name != nullptr ? name : "";
    s_MethodNames[slot].length = name != nullptr ? strlen(name) : 0;
}

const char* GetScriptMethodName(int slot)
{
    if (slot < 0 || slot >= kFixedScriptMethodCount || s_MethodNames[slot].name == nullptr)
        return "";
    return s_MethodNames[slot].name;
}
