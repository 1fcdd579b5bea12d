#include "Runtime/Thrax/ThraxCompilerService.h"

#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobsDomainReload.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <string.h>

// Weak defaults: a statically linked compiled library defines them.
extern "C" {
__attribute__((weak)) int32_t thrax_enable_static_linkage = 0;
__attribute__((weak)) void thrax_initialize(ThraxExternalFunctionLookup) {}
__attribute__((weak)) void* ThraxStaticMethodLookup(const char*) { return nullptr; }
}

const char* const ThraxCompilerService::kCompiledLibraryName = "lib_thrax_generated";

namespace
{
    typedef void (*ThraxInitializeFunction)(ThraxExternalFunctionLookup lookup);

    const char kDllImportPrefix[] = "#dllimport:";
    // Marks the library as initialised under static linkage.
    void* const kStaticLibraryMarker = reinterpret_cast<void*>(1);

    RuntimeStatic<ThraxCompilerService, true> s_ThraxCompilerService(kMemManager, "Managers", "ThraxCompilerService");

    // The service whose library compiled code calls back into.
    std::atomic<ThraxCompilerService*> s_LookupService(nullptr);
    // The service whose delegate request is resolving on this thread; the
    // request's callback carries only the id.
    thread_local ThraxCompilerService* t_RequestingService = nullptr;

    void RegisterICallWithThrax(const char* name, const void* function)
    {
        ThraxCompilerService::Get().RegisterInternalFunction(name, const_cast<void*>(function));
    }

    void InitializeThraxCompilerServiceHooks(void*)
    {
        scripting_add_icall_registration_callback(&RegisterICallWithThrax);
        RegisterScriptJobsReloadCleanup(&CleanupAllCachedDelegates);
    }

    RegisterRuntimeInitializeAndCleanup gThraxCompilerServiceHooks(&InitializeThraxCompilerServiceHooks, nullptr, 0);

    void LogThraxError(const core::string& message, int line)
    {
        DebugStringToFile(message, __FILE__, line, -1, kError);
    }
}

ThraxCompilerService::ThraxCompilerService(const MemLabelId& label)
    : m_Label(label)
    , m_InternalFunctions(label)
    , m_LoadedPlugins(label)
    , m_CompiledLibrary(nullptr)
    , m_Unavailable(false)
    , m_DelegateCache(kMemHashMap)
    , m_NextDelegateRequestId(0)
{
    RegisterInternalFunction("thrax_abort", reinterpret_cast<void*>(&thrax_abort));
}

ThraxCompilerService::~ThraxCompilerService()
{
    ThraxCompilerService* self = this;
    s_LookupService.compare_exchange_strong(self, nullptr);
}

ThraxCompilerService& ThraxCompilerService::Get()
{
    return *s_ThraxCompilerService;
}

void ThraxCompilerService::RegisterInternalFunction(const char* name, void* function)
{
    if (name == nullptr)
        return;
    m_InternalFunctions[core::string(name, m_Label)] = function;
}

void* ThraxCompilerService::CompiledFunctionFor(const core::string& name)
{
    if (thrax_enable_static_linkage != 0)
    {
        m_LibraryLock.WriteLock();
        if (m_CompiledLibrary == nullptr)
        {
            // The linked library resolves names against this service, as
            // a loaded one does.
            s_LookupService.store(this);
            thrax_initialize(&NativeGetExternalFunctionPointerCallback);
            m_CompiledLibrary = kStaticLibraryMarker;
        }
        m_LibraryLock.WriteUnlock();
        return ThraxStaticMethodLookup(name.c_str());
    }

    m_LibraryLock.WriteLock();
    if (m_CompiledLibrary == nullptr && !IsUnavailable())
    {
        const core::string path = FindPluginExecutable(kCompiledLibraryName);
        void* const library = LoadPluginExecutable(path.c_str(), false);
        ThraxInitializeFunction initialize =
            library != nullptr ? reinterpret_cast<ThraxInitializeFunction>(LoadPluginFunction(library, "thrax.initialize")) : nullptr;
        if (initialize == nullptr)
            m_Unavailable.store(true, std::memory_order_release);
        else
        {
            s_LookupService.store(this);
            initialize(&NativeGetExternalFunctionPointerCallback);
            m_CompiledLibrary = library;
        }
    }
    void* const library = m_CompiledLibrary;
    m_LibraryLock.WriteUnlock();
    return library != nullptr ? LoadPluginFunction(library, name.c_str()) : nullptr;
}

void ThraxCompilerService::CompileAsync(ScriptingMethodPtr method, void* userData, int flags, ThraxCompileCallback callback,
    ThraxLogCallback logCallback, const char* options)
{
    (void)flags;
    (void)logCallback;
    (void)options;
    if (IsUnavailable() || method == nullptr)
        return;
    void* const function = CompiledFunctionFor(CompiledFunctionName(EncodeMethodToString(method)));
    if (function != nullptr && callback != nullptr)
        callback(userData, kThraxCompileSucceeded, function);
}

void ThraxCompilerService::CompileAsync(ScriptingObjectPtr delegate, void* userData, int flags, ThraxCompileCallback callback,
    ThraxLogCallback logCallback, const char* options)
{
    if (IsUnavailable())
        return;
    const ScriptingMethodPtr getMethod =
        delegate.IsNull() ? nullptr : scripting_class_get_method_from_name(scripting_object_get_class(delegate), "get_Method", -1);
    if (getMethod == nullptr)
    {
        if (logCallback != nullptr)
            logCallback(userData, kThraxLogError, "The passed object to ThraxCompilerService::CompileAsync is not a delegate", nullptr, 0);
        return;
    }
    ScriptingInvocation invocation(delegate, getMethod);
    invocation.logException = false;
    ScriptingExceptionPtr exception;
    const ScriptingObjectPtr methodObject = invocation.Invoke(&exception);
    if (!exception.IsNull() || methodObject.IsNull())
    {
        if (logCallback != nullptr)
            logCallback(userData, kThraxLogError, "Unable to get the target Method from the delegate Object in ThraxCompilerService::CompileAsync", nullptr, 0);
        return;
    }
    const ScriptingMethodPtr method = scripting_method_get_from_reflection(methodObject);
    if (method == nullptr)
        return;
    CompileAsync(method, userData, flags, callback, logCallback, options);
}

void ThraxCompilerService::CompileAsync(ScriptingClassPtr klass, ScriptingObjectPtr delegate, void* userData, int flags,
    ThraxCompileCallback callback, ThraxLogCallback logCallback)
{
    (void)klass;
    CompileAsync(delegate, userData, flags, callback, logCallback, nullptr);
}

core::string ThraxCompilerService::EncodeMethodToString(ScriptingMethodPtr method)
{
    core::string signature(kMemTempAlloc);
    const ScriptingClassPtr klass = scripting_method_get_class(method);
    signature += scripting_type_get_assembly_qualified_name(scripting_class_get_type(klass));
    signature += "::";
    signature += scripting_method_get_name(method);
    signature += "(";
    for (int i = 0;; ++i)
    {
        const ScriptingTypePtr argument = scripting_method_get_nth_argumenttype(method, i);
        if (argument == nullptr)
            break;
        if (i > 0)
            signature += "|";
        signature += scripting_type_get_assembly_qualified_name(argument);
    }
    signature += ")";
    return signature;
}

core::string ThraxCompilerService::CompiledFunctionName(const core::string& signature)
{
    Hash128 hash;
    ComputeHash128(signature.c_str(), signature.size(), hash);
    return Hash128ToString(hash);
}

core::string ThraxCompilerService::GetMethodSignature(ScriptingObjectPtr methodObject)
{
    const ScriptingMethodPtr method = methodObject.IsNull() ? nullptr : scripting_method_get_from_reflection(methodObject);
    if (method == nullptr)
        return core::string();
    return EncodeMethodToString(method);
}

core::string ThraxCompilerService::Initialize(const core::string& folder, ScriptingObjectPtr callback)
{
    (void)folder;
    (void)callback;
    return core::string();
}

core::string ThraxCompilerService::GetDisassembly(ScriptingObjectPtr delegate, const char* options)
{
    (void)delegate;
    (void)options;
    return core::string();
}

int ThraxCompilerService::CompileAsyncDelegateMethod(ScriptingObjectPtr delegate, const char* options)
{
    const int id = m_NextDelegateRequestId.fetch_add(1);
    m_DelegateCacheLock.WriteLock();
    m_DelegateCache[id] = nullptr;
    m_DelegateCacheLock.WriteUnlock();
    ThraxCompilerService* const outer = t_RequestingService;
    t_RequestingService = this;
    CompileAsync(delegate, reinterpret_cast<void*>(intptr_t(id)), kThraxCompileSucceeded, &DelegateThraxCompileCallback,
        &DefaultThraxLogCallback, options);
    t_RequestingService = outer;
    return id;
}

void ThraxCompilerService::DelegateThraxCompileCallback(void* userData, int status, void* functionPointer)
{
    if (status != kThraxCompileSucceeded)
        return;
    ThraxCompilerService* const service = t_RequestingService != nullptr ? t_RequestingService : &Get();
    const int id = int(intptr_t(userData));
    service->m_DelegateCacheLock.WriteLock();
    auto entry = service->m_DelegateCache.find(id);
    if (entry != service->m_DelegateCache.end())
        entry->second = functionPointer;
    service->m_DelegateCacheLock.WriteUnlock();
}

void* ThraxCompilerService::GetAsyncCompiledAsyncDelegateMethod(int id)
{
    m_DelegateCacheLock.ReadLock();
    auto entry = m_DelegateCache.find(id);
    void* const function = entry != m_DelegateCache.end() ? entry->second : nullptr;
    m_DelegateCacheLock.ReadUnlock();
    return function;
}

void ThraxCompilerService::CleanupAllCachedDelegates()
{
    m_DelegateCacheLock.WriteLock();
    m_DelegateCache.clear_dealloc();
    m_DelegateCacheLock.WriteUnlock();
}

void* ThraxCompilerService::NativeGetExternalFunctionPointerCallback(const char* name)
{
    ThraxCompilerService* service = s_LookupService.load();
    if (service == nullptr)
        service = &Get();
    return service->GetExternalFunctionPointer(name);
}

void* ThraxCompilerService::GetExternalFunctionPointer(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t prefixLength = sizeof(kDllImportPrefix) - 1;
    if (strncmp(name, kDllImportPrefix, prefixLength) == 0)
    {
        const char* const rest = name + prefixLength;
        const char* const bar = strchr(rest, '|');
        const core::string pluginName = bar != nullptr ? core::string(rest, size_t(bar - rest), m_Label) : core::string(rest, m_Label);
        const core::string functionName = bar != nullptr ? core::string(bar + 1, m_Label) : core::string(m_Label);

        void* library = nullptr;
        m_PluginsLock.ReadLock();
        auto loaded = m_LoadedPlugins.find(pluginName);
        if (loaded != m_LoadedPlugins.end())
            library = loaded->second;
        m_PluginsLock.ReadUnlock();
        if (library == nullptr)
        {
            // Loaded under the write lock: the plug-in search keeps caches
            // of its own without a lock, and a second thread must find the
            // first one's handle instead of loading again.
            m_PluginsLock.WriteLock();
            auto again = m_LoadedPlugins.find(pluginName);
            if (again != m_LoadedPlugins.end())
                library = again->second;
            else
            {
                FindAndLoadOzmarPlugin(pluginName.c_str(), &library);
                if (library != nullptr)
                    m_LoadedPlugins.insert(pluginName, library);
            }
            m_PluginsLock.WriteUnlock();
        }
        if (library == nullptr)
        {
            LogThraxError(Format("Unable to load plugin `%s`", pluginName.c_str()), __LINE__);
            return nullptr;
        }
        void* const function = LoadPluginFunction(library, functionName.c_str());
        if (function == nullptr)
            LogThraxError(Format("Unable to load function `%s` from plugin `%s`", functionName.c_str(), pluginName.c_str()), __LINE__);
        return function;
    }

    // Registered on the main thread while the runtime starts, before any
    // compiled code runs.
    auto entry = m_InternalFunctions.find(core::string(name, kMemTempAlloc));
    if (entry == m_InternalFunctions.end())
    {
        LogThraxError(Format("Unable to find internal function `%s`", name), __LINE__);
        return nullptr;
    }
    return entry->second;
}

void ThraxCompilerService::DefaultThraxLogCallback(void* userData, int kind, const char* message, const char* file, int line)
{
    (void)userData;
    const bool hasFile = file != nullptr;
    int mode;
    switch (kind)
    {
        case kThraxLogInfo: mode = 0x40400; break;
        case kThraxLogWarning: mode = hasFile ? 0x41000 : 0x40200; break;
        case kThraxLogError: mode = hasFile ? 0x40800 : 0x40100; break;
        default: mode = 0x40000; break;
    }
    DebugStringToFile(message != nullptr ? message : "", hasFile ? file : "", line, -1, LogMessageFlags(mode));
}

void CleanupAllCachedDelegates()
{
    ThraxCompilerService::Get().CleanupAllCachedDelegates();
}
