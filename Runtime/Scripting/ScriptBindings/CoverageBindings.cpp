#include "Runtime/Scripting/ScriptBindings/CoverageBindings.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingCoverage.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

#include <stdint.h>

namespace
{
    // The managed structures' layouts (OzmarEngine.TestTools in the core
    // module), written in place.
    struct ManagedSequencePoint
    {
        void* method;
        uint32_t ilOffset;
        uint32_t hitCount;
        void* fileName;
        uint32_t line;
        uint32_t column;
    };
    static_assert(sizeof(ManagedSequencePoint) == 32, "the managed CoveredSequencePoint is 32 bytes");

    struct ManagedMethodStats
    {
        void* method;
        uint32_t totalSequencePoints;
        uint32_t uncoveredSequencePoints;
    };
    static_assert(sizeof(ManagedMethodStats) == 16, "the managed CoveredMethodStats is 16 bytes");

    const char kCoreModuleAssembly[] = "OzmarEngine.CoreModule.dll";

    void* ReflectionObjectOf(ScriptingMethodPtr method)
    {
        if (method == nullptr)
            return nullptr;
        return mono_method_get_object(mono_domain_get(), method, mono_method_get_class(method));
    }

    // The exception is stored for the caller to raise once it built its result.
    bool CheckEnabled(ScriptingExceptionPtr& exception)
    {
        if (ScriptingCoverage::GetEnabled())
            return true;
        exception = Scripting::CreateInvalidOperationException("Coverage is not enabled.");
        return false;
    }

    // The method check first, then whether coverage is on.
    ScriptingMethodPtr ResolveAndCheck(_MonoObject* methodObject, ScriptingExceptionPtr& exception)
    {
        ScriptingMethodPtr const method = scripting_method_get_from_reflection(ScriptingObjectPtr(methodObject));
        if (method == nullptr)
        {
            exception = Scripting::CreateArgumentException("Invalid MethodInfo object.");
            return nullptr;
        }
        return CheckEnabled(exception) ? method : nullptr;
    }

    void RaiseIfSet(const ScriptingExceptionPtr& exception)
    {
        if (!exception.IsNull())
            scripting_raise_exception(exception);
    }

    // The element class, or the unmarshalling exception raised at once.
    // Looked up before anything is collected: raising leaves nothing held.
    ScriptingClassPtr ElementClass(const char* name)
    {
        ScriptingClassPtr const klass = OptionalType(kCoreModuleAssembly, "OzmarEngine.TestTools", name);
        if (klass == nullptr)
            Scripting::RaiseArgumentException("Cannot unmarshal. No scripting class type for element!");
        return klass;
    }

    void WriteStats(const CoveredMethodStats& stats, ManagedMethodStats& element)
    {
        Scripting::StoreReferenceWithWriteBarrier(&element.method, ReflectionObjectOf(stats.method));
        element.totalSequencePoints = stats.totalSequencePoints;
        element.uncoveredSequencePoints = stats.uncoveredSequencePoints;
    }

    void WritePoint(const CoveredSequencePoint& point, ManagedSequencePoint& element)
    {
        Scripting::StoreReferenceWithWriteBarrier(&element.method, ReflectionObjectOf(point.method));
        element.ilOffset = point.ilOffset;
        element.hitCount = point.hitCount;
        ScriptingStringPtr const fileName = scripting_string_new(point.fileName.c_str(), int(point.fileName.size()));
        Scripting::StoreReferenceWithWriteBarrier(&element.fileName, fileName.GetBackendPointer());
        element.line = point.line;
        element.column = point.column;
    }

    // The records the collection gives, one managed element each; an
    // exception the collection stored is raised once the array exists.
    template<class TNative, class TManaged, class Collect>
    _MonoArray* CollectIntoManagedArray(const char* elementName, Collect collect, void (*write)(const TNative&, TManaged&))
    {
        ScriptingClassPtr const klass = ElementClass(elementName);
        if (klass == nullptr)
            return nullptr;
        ScriptingExceptionPtr exception;
        _MonoArray* result = nullptr;
        {
            dynamic_array<TNative> records(kMemTempAlloc);
            collect(records, exception);
            ScriptingArrayPtr const array = scripting_array_new(klass, int(sizeof(TManaged)), uint32_t(records.size()));
            for (size_t i = 0; i < records.size() && !array.IsNull(); ++i)
                write(records[i], *static_cast<TManaged*>(scripting_array_element_ptr(array, int32_t(i), int(sizeof(TManaged)))));
            result = array.GetBackendPointer();
        }
        RaiseIfSet(exception);
        return result;
    }

    bool Coverage_CUSTOM_get_enabled()
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("get_enabled"))
            return false;
        return ScriptingCoverage::GetEnabled();
    }

    _MonoArray* Coverage_CUSTOM_GetSequencePointsFor_Internal(_MonoObject* methodObject)
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("GetSequencePointsFor_Internal"))
            return nullptr;
        return CollectIntoManagedArray<CoveredSequencePoint, ManagedSequencePoint>("CoveredSequencePoint",
            [methodObject](dynamic_array<CoveredSequencePoint>& points, ScriptingExceptionPtr& exception) {
                if (ScriptingMethodPtr const method = ResolveAndCheck(methodObject, exception))
                    ScriptingCoverage::GetSequencePointsFor(method, points);
            },
            &WritePoint);
    }

    void Coverage_CUSTOM_ResetFor_Internal(_MonoObject* methodObject)
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("ResetFor_Internal"))
            return;
        ScriptingExceptionPtr exception;
        if (ScriptingMethodPtr const method = ResolveAndCheck(methodObject, exception))
            ScriptingCoverage::ResetFor(method);
        RaiseIfSet(exception);
    }

    // On failure the caller's structure keeps what it held.
    void Coverage_CUSTOM_GetStatsFor_Internal_Injected(_MonoObject* methodObject, ManagedMethodStats* result)
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("GetStatsFor_Internal"))
            return;
        ScriptingExceptionPtr exception;
        ScriptingMethodPtr const method = ResolveAndCheck(methodObject, exception);
        RaiseIfSet(exception);
        if (method != nullptr && result != nullptr)
            WriteStats(ScriptingCoverage::GetStatsFor(method), *result);
    }

    _MonoArray* Coverage_CUSTOM_GetStatsForAllCoveredMethods()
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("GetStatsForAllCoveredMethods"))
            return nullptr;
        return CollectIntoManagedArray<CoveredMethodStats, ManagedMethodStats>("CoveredMethodStats",
            [](dynamic_array<CoveredMethodStats>& stats, ScriptingExceptionPtr& exception) {
                if (CheckEnabled(exception))
                    ScriptingCoverage::GetStatsForAllCoveredMethodsInCurrentDomain(stats);
            },
            &WriteStats);
    }

    void Coverage_CUSTOM_ResetAll()
    {
        if (!ThreadAndSerializationSafeCheck::MayCallFromHere("ResetAll"))
            return;
        ScriptingExceptionPtr exception;
        if (CheckEnabled(exception))
            ScriptingCoverage::ResetAll();
        RaiseIfSet(exception);
    }
}

void ExportCoverageBindingsNew()
{
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::get_enabled", reinterpret_cast<const void*>(&Coverage_CUSTOM_get_enabled));
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::GetSequencePointsFor_Internal",
        reinterpret_cast<const void*>(&Coverage_CUSTOM_GetSequencePointsFor_Internal));
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::ResetFor_Internal", reinterpret_cast<const void*>(&Coverage_CUSTOM_ResetFor_Internal));
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::GetStatsFor_Internal_Injected",
        reinterpret_cast<const void*>(&Coverage_CUSTOM_GetStatsFor_Internal_Injected));
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::GetStatsForAllCoveredMethods",
        reinterpret_cast<const void*>(&Coverage_CUSTOM_GetStatsForAllCoveredMethods));
    scripting_add_internal_call("OzmarEngine.TestTools.Coverage::ResetAll", reinterpret_cast<const void*>(&Coverage_CUSTOM_ResetAll));
}
