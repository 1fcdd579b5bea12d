#include "Runtime/Misc/PlayerLoopBindings.h"

#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
    const char* const kLowLevelNamespace = "OzmarEngine.Experimental.LowLevel";

    PlayerLoopSystemInternal* Records(ScriptingArrayPtr array)
    {
        return static_cast<PlayerLoopSystemInternal*>(scripting_array_element_ptr(array, 0, sizeof(PlayerLoopSystemInternal)));
    }

    void StoreReference(_MonoObject** slot, _MonoObject* value)
    {
        Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(slot), value);
    }

    // The entries of the records, their delegates held strongly.
    void ReadLoop(ScriptingArrayPtr array, NativePlayerLoopSystems& systems)
    {
        const intptr_t count = scripting_array_length_safe(array);
        systems.resize_initialized(size_t(count));
        const PlayerLoopSystemInternal* const records = count > 0 ? Records(array) : nullptr;
        for (intptr_t i = 0; i < count; ++i)
        {
            const PlayerLoopSystemInternal& record = records[i];
            NativePlayerLoopSystem& entry = systems[size_t(i)];
            if (record.type != nullptr)
            {
                const ScriptingClassPtr klass =
                    scripting_class_from_systemtypeinstance(reinterpret_cast<_MonoReflectionType*>(record.type));
                if (const char* const name = klass != nullptr ? scripting_class_get_name(klass) : nullptr)
                    entry.name = name;
            }
            if (record.updateDelegate != nullptr)
            {
                entry.updateDelegate.AcquireStrong(record.updateDelegate);
                entry.updateMethod = scripting_class_get_method_from_name(scripting_object_get_class(record.updateDelegate), "Invoke", -1);
            }
            entry.updateFunction = reinterpret_cast<NativePlayerLoopSystem::UpdateFunction*>(record.updateFunction);
            entry.loopConditionFunction = reinterpret_cast<NativePlayerLoopSystem::LoopConditionFunction>(record.loopConditionFunction);
            entry.numSubSystems = uint64_t(int64_t(record.numSubSystems));
        }
    }
}

_MonoArray* PlayerLoop_CUSTOM_GetDefaultPlayerLoopInternal()
{
    const NativePlayerLoopSystems& loop = GetDefaultPlayerLoopInternal();
    const ScriptingClassPtr recordClass = scripting_class_from_fullname("OzmarEngine.CoreModule.dll", kLowLevelNamespace, "PlayerLoopSystemInternal");
    if (recordClass == nullptr)
        return nullptr;
    const ScriptingArrayPtr array = scripting_array_new(recordClass, sizeof(PlayerLoopSystemInternal), uint32_t(loop.size()));
    if (array.IsNull())
        return nullptr;
    PlayerLoopSystemInternal* const records = Records(array);
    for (size_t i = 0; i < loop.size(); ++i)
    {
        const NativePlayerLoopSystem& entry = loop[i];
        PlayerLoopSystemInternal& record = records[i];
        StoreReference(&record.type, reinterpret_cast<_MonoObject*>(scripting_class_get_object(entry.type).GetBackendPointer()));
        StoreReference(&record.updateDelegate, nullptr);
        record.updateFunction = reinterpret_cast<intptr_t>(entry.updateFunction);
        record.loopConditionFunction = reinterpret_cast<intptr_t>(entry.loopConditionFunction);
        record.numSubSystems = int32_t(entry.numSubSystems);
    }
    return array;
}

void PlayerLoop_CUSTOM_SetPlayerLoopInternal(_MonoArray* loop)
{
    ScriptingExceptionPtr exception;
    {
        // Gone before a raise, which skips this frame's destructors.
        NativePlayerLoopSystems systems(kMemDefault);
        ReadLoop(loop, systems);
        SetPlayerLoopInternal(systems, &exception);
    }
    if (!exception.IsNull())
        scripting_raise_exception(exception);
}

void RegisterPlayerLoopBindings()
{
    mono_add_internal_call("OzmarEngine.Experimental.LowLevel.PlayerLoop::GetDefaultPlayerLoopInternal",
        reinterpret_cast<const void*>(&PlayerLoop_CUSTOM_GetDefaultPlayerLoopInternal));
    mono_add_internal_call("OzmarEngine.Experimental.LowLevel.PlayerLoop::SetPlayerLoopInternal",
        reinterpret_cast<const void*>(&PlayerLoop_CUSTOM_SetPlayerLoopInternal));
}
