#pragma once
// ThraxCompilerService: the player's side of the ahead-of-time job compiler.
// Script methods compiled ahead of time live in the native library
// "lib_thrax_generated", one exported function per method named by the hash
// of the method's signature. The service finds a method's compiled function
// and hands it back through a callback, and gives compiled code a lookup of
// engine functions (every registered internal call, by name) and of native
// plug-in functions. In the player requests resolve at once, on the calling
// thread.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"

#include <atomic>
#include <stdint.h>

enum ThraxLogType
{
    kThraxLogInfo = 0,
    kThraxLogWarning = 1,
    kThraxLogError = 2,
};

// The status of a compile callback that carries a function.
const int kThraxCompileSucceeded = 32;

typedef void (*ThraxCompileCallback)(void* userData, int status, void* functionPointer);
typedef void (*ThraxLogCallback)(void* userData, int kind, const char* message, const char* file, int line);
// What compiled code calls to resolve an external name.
typedef void* (*ThraxExternalFunctionLookup)(const char* name);

// Static-linkage hooks; the player carries weak defaults (dynamic linkage).
extern "C" {
extern int32_t thrax_enable_static_linkage;
void thrax_initialize(ThraxExternalFunctionLookup lookup);
void* ThraxStaticMethodLookup(const char* name);
}

class ThraxCompilerService
{
public:
    // The name the plug-in search resolves the compiled library from.
    static const char* const kCompiledLibraryName;

    explicit ThraxCompilerService(const MemLabelId& label);
    ~ThraxCompilerService();

    static ThraxCompilerService& Get();

    void RegisterInternalFunction(const char* name, void* function);

    void CompileAsync(ScriptingMethodPtr method, void* userData, int flags, ThraxCompileCallback callback, ThraxLogCallback logCallback,
        const char* options);
    void CompileAsync(ScriptingObjectPtr delegate, void* userData, int flags, ThraxCompileCallback callback, ThraxLogCallback logCallback,
        const char* options);
    void CompileAsync(ScriptingClassPtr klass, ScriptingObjectPtr delegate, void* userData, int flags, ThraxCompileCallback callback,
        ThraxLogCallback logCallback);

    // Empty for a null object or one that is not a reflection method.
    static core::string GetMethodSignature(ScriptingObjectPtr methodObject);
    // Declaring type's assembly-qualified name, "::", the name, and the
    // argument types' assembly-qualified names joined by "|" in brackets.
    static core::string EncodeMethodToString(ScriptingMethodPtr method);
    // The exported name of a method's compiled function: its signature's
    // 128-bit hash as 32 lower-case hexadecimal digits.
    static core::string CompiledFunctionName(const core::string& signature);

    core::string Initialize(const core::string& folder, ScriptingObjectPtr callback);
    core::string GetDisassembly(ScriptingObjectPtr delegate, const char* options);
    bool GetIsInitialized() const { return false; }
    bool IsUnavailable() const { return m_Unavailable.load(std::memory_order_acquire); }

    // Delegate cache: compiled delegates by request id.
    int CompileAsyncDelegateMethod(ScriptingObjectPtr delegate, const char* options);
    void* GetAsyncCompiledAsyncDelegateMethod(int id);
    void CleanupAllCachedDelegates();

    // The lookup handed to the compiled library; any thread. The service
    // it resolves against is the one that loaded the library.
    static void* NativeGetExternalFunctionPointerCallback(const char* name);
    void* GetExternalFunctionPointer(const char* name);

    static void DefaultThraxLogCallback(void* userData, int kind, const char* message, const char* file, int line);

    ThraxCompilerService(const ThraxCompilerService&) = delete;
    ThraxCompilerService& operator=(const ThraxCompilerService&) = delete;

private:
    // Loads and initialises the compiled library on the first request;
    // null once it is known to be unavailable.
    void* CompiledFunctionFor(const core::string& name);
    static void DelegateThraxCompileCallback(void* userData, int status, void* functionPointer);

    MemLabelId m_Label;
    core::hash_map<core::string, void*> m_InternalFunctions;
    // Filled by the lookup, which compiled code calls from any thread.
    ReadWriteSpinLock m_PluginsLock;
    core::hash_map<core::string, void*> m_LoadedPlugins;
    // The library's first load; requests on other threads wait for it.
    ReadWriteSpinLock m_LibraryLock;
    void* m_CompiledLibrary;
    std::atomic<bool> m_Unavailable;

    ReadWriteSpinLock m_DelegateCacheLock;
    core::hash_map<int, void*> m_DelegateCache;
    std::atomic<int> m_NextDelegateRequestId;
};

// The domain reload's clean-up of the process service's delegate cache.
void CleanupAllCachedDelegates();
