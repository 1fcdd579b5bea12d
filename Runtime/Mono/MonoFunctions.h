#pragma once
// One pointer per managed runtime entry point, named as the entry point and
// typed with its signature (MonoFunctions.def). Null until LoadMono binds
// them, and null again after a failed binding; written only on the main
// thread during start-up and read-only afterwards.

#include "Runtime/Mono/MonoTypes.h"

#include <stddef.h>

enum MonoFunctionRequirement
{
    kMonoRequired = 0,
    kMonoOptional = 1,
};

enum MonoFunctionFamily
{
    kMonoFamilyRuntime, // runtime life cycle, configuration and threads
    kMonoFamilyDomains,
    kMonoFamilyAssemblies, // assemblies and images
    kMonoFamilyClasses, // classes and types
    kMonoFamilyMethods, // methods, signatures, invocation and stack
    kMonoFamilyFields,
    kMonoFamilyObjects, // objects and boxing
    kMonoFamilyStrings,
    kMonoFamilyArrays,
    kMonoFamilyExceptions, // exceptions and errors
    kMonoFamilyGarbageCollector, // garbage collector, handles and write barriers
    kMonoFamilyDebugging, // debugging information
    kMonoFamilyCustomAttributes,
    kMonoFamilyLiveness, // object liveness and memory snapshots
    kMonoFamilyProfiler, // profiler and coverage
    kMonoFamilyCount
};

#define MONO_FUNCTION(name, requirement, returnType, parameters, arguments, family) extern returnType(*name) parameters;
#include "Runtime/Mono/MonoFunctions.def"
#undef MONO_FUNCTION

// A row of the table with access to its pointer.
struct MonoFunctionEntry
{
    const char* name;
    MonoFunctionRequirement requirement;
    MonoFunctionFamily family;
    void (*bind)(void* symbol);
    void* (*get)();
};

// The rows in table order.
const MonoFunctionEntry* GetMonoFunctionTable();
size_t GetMonoFunctionCount();

// Sets every pointer back to null.
void ClearMonoFunctions();
