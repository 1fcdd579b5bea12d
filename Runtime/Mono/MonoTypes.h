#pragma once
// The managed runtime's types as the engine sees them through its entry
// points: handles to runtime records the engine never looks inside, the
// scalar types of the embedding interface and its callback signatures. The
// `mono_ozmar_` and `ozmar_mono_` extensions use the same types.

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

extern "C" {

typedef int32_t mono_bool;
typedef uint8_t mono_byte;
typedef uint16_t mono_unichar2;

// Records owned by the runtime, only ever handled through pointers.
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoAssembly MonoAssembly;
typedef struct _MonoAssemblyName MonoAssemblyName;
typedef struct _MonoImage MonoImage;
typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoType MonoType;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoMethodSignature MonoMethodSignature;
typedef struct _MonoProperty MonoProperty;
typedef struct _MonoVTable MonoVTable;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoException MonoException;
typedef struct _MonoThread MonoThread;
typedef struct _MonoJitInfo MonoJitInfo;
typedef struct _MonoCustomAttrInfo MonoCustomAttrInfo;
typedef struct _MonoReflectionType MonoReflectionType;
typedef struct _MonoReflectionMethod MonoReflectionMethod;
typedef struct _MonoReflectionAssembly MonoReflectionAssembly;
typedef struct _MonoError MonoError;
typedef struct _MonoDebugSourceLocation MonoDebugSourceLocation;
typedef struct _MonoDebugMethodJitInfo MonoDebugMethodJitInfo;
typedef struct _MonoDlFallbackHandler MonoDlFallbackHandler;
typedef struct _MonoProfiler MonoProfiler;
typedef struct _MonoProfilerDesc* MonoProfilerHandle;
typedef struct _MonoProfilerCallContext MonoProfilerCallContext;
typedef struct _MonoProfilerCoverageData MonoProfilerCoverageData;

// Enumerations of the interface, passed as their int values.
typedef int MonoImageOpenStatus;
typedef int MonoDebugFormat;
typedef int MonoProfilerCallInstrumentationFlags;
typedef int MonoProfilerCodeBufferType;

typedef void (*MonoFunc)(void* data, void* userData);
typedef mono_bool (*MonoStackWalk)(MonoMethod* method, int32_t nativeOffset, int32_t ilOffset, mono_bool managed, void* data);
typedef void* (*MonoDlFallbackLoad)(const char* name, int flags, char** error, void* userData);
typedef void* (*MonoDlFallbackSymbol)(void* handle, const char* name, char** error, void* userData);
typedef void* (*MonoDlFallbackClose)(void* handle, void* userData);

// The current profiler interface.
typedef mono_bool (*MonoProfilerCoverageFilterCallback)(MonoProfiler* profiler, MonoMethod* method);
typedef void (*MonoProfilerCoverageCallback)(MonoProfiler* profiler, const MonoProfilerCoverageData* data);
typedef MonoProfilerCallInstrumentationFlags (*MonoProfilerCallInstrumentationFilterCallback)(MonoProfiler* profiler, MonoMethod* method);
typedef void (*MonoProfilerThreadNameCallback)(MonoProfiler* profiler, uintptr_t threadId, const char* name);
typedef void (*MonoProfilerGCAllocationCallback)(MonoProfiler* profiler, MonoObject* object);
typedef void (*MonoProfilerGCFinalizingCallback)(MonoProfiler* profiler);
typedef void (*MonoProfilerGCFinalizedCallback)(MonoProfiler* profiler);
typedef void (*MonoProfilerGCFinalizingObjectCallback)(MonoProfiler* profiler, MonoObject* object);
typedef void (*MonoProfilerGCFinalizedObjectCallback)(MonoProfiler* profiler, MonoObject* object);
typedef void (*MonoProfilerJitBeginCallback)(MonoProfiler* profiler, MonoMethod* method);
typedef void (*MonoProfilerJitFailedCallback)(MonoProfiler* profiler, MonoMethod* method);
typedef void (*MonoProfilerJitDoneCallback)(MonoProfiler* profiler, MonoMethod* method, MonoJitInfo* jitInfo);
typedef void (*MonoProfilerJitCodeBufferCallback)(MonoProfiler* profiler, const mono_byte* buffer, uint64_t size, MonoProfilerCodeBufferType type, const void* data);
typedef void (*MonoProfilerMethodEnterCallback)(MonoProfiler* profiler, MonoMethod* method, MonoProfilerCallContext* context);
typedef void (*MonoProfilerMethodLeaveCallback)(MonoProfiler* profiler, MonoMethod* method, MonoProfilerCallContext* context);
typedef void (*MonoProfilerMethodTailCallCallback)(MonoProfiler* profiler, MonoMethod* method, MonoMethod* target);
typedef void (*MonoProfilerMethodExceptionLeaveCallback)(MonoProfiler* profiler, MonoMethod* method, MonoObject* exception);
typedef void (*MonoProfilerDomainUnloadingCallback)(MonoProfiler* profiler, MonoDomain* domain);
typedef void (*MonoProfilerDomainUnloadedCallback)(MonoProfiler* profiler, MonoDomain* domain);

// The legacy profiler interface.
typedef void (*MonoLegacyProfileFunc)(MonoProfiler* profiler);
typedef void (*MonoLegacyProfileGCFunc)(MonoProfiler* profiler, int event, int generation);
typedef void (*MonoLegacyProfileGCResizeFunc)(MonoProfiler* profiler, int64_t newSize);
typedef void (*MonoLegacyProfileMethodFunc)(MonoProfiler* profiler, MonoMethod* method);
typedef void (*MonoLegacyProfileAllocFunc)(MonoProfiler* profiler, MonoObject* object, MonoClass* klass);
typedef void (*MonoLegacyProfileJitResult)(MonoProfiler* profiler, MonoMethod* method, MonoJitInfo* jitInfo, int result);
typedef void (*MonoLegacyProfileThreadFunc)(MonoProfiler* profiler, uintptr_t threadId);

// The engine's extensions: the plug-in finder answers a library path for a
// name (null: none), the print hook receives the runtime's console text, and
// the liveness walk reports found objects in batches.
typedef const char* (*MonoFindPluginCallback)(const char* name);
typedef int (*MonoVPrintfFunc)(const char* format, va_list arguments);
typedef void (*MonoLivenessObjectsCallback)(MonoObject** objects, int count, void* userData);
typedef void (*MonoLivenessWorldCallback)(void);

}
