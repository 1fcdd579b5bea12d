#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobsDomainReload.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Thrax/ThraxCompilerService.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/BatchAllocator.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

namespace
{
    // ECMA-335 element types and field attributes the walk tests.
    enum
    {
        kElementTypeBoolean = 2,
        kElementTypeI4 = 8,
        kElementTypeR8 = 13,
        kElementTypePointer = 15,
        kElementTypeValueType = 17,
        kElementTypeGenericInstance = 21,
    };
    const uint32_t kFieldAttributeStatic = 0x10;
    const uint32_t kFieldAttributeInitOnly = 0x20;
    // Runtime field offsets count from the start of a boxed object.
    const int kObjectHeaderSize = 16;

    const uint16_t kManagedJobsCategory = 2;
    const uint16_t kThraxJobsCategory = 3;

    // Readers are the compile callbacks of any thread; the main thread
    // writes.
    ReadWriteSpinLock gRegistryLock;
    dynamic_array<JobReflectionData*> gRegistry(kMemNativeArray);
    std::atomic<int64_t> gNextCompilationId(0);

    typedef dynamic_array<uint32_t> OffsetList;

    struct WalkState
    {
        OffsetList* lists;
        bool isParallelFor;
        const char* jobName;
        core::string* error;
    };

    bool Fail(const WalkState& state, const char* format)
    {
        *state.error = Format(format, state.jobName);
        return false;
    }

    bool FieldHas(ScriptingClassPtr owner, ScriptingFieldPtr field, ScriptingClassPtr attribute)
    {
        return attribute != nullptr && scripting_field_has_attribute(owner, field, attribute);
    }

    bool ClassHas(ScriptingClassPtr klass, ScriptingClassPtr attribute)
    {
        return attribute != nullptr && klass != nullptr && scripting_class_has_attribute(klass, attribute);
    }

    bool WalkFields(ScriptingClassPtr klass, int baseOffset, bool inheritedDeallocate, int inheritedAccess, const WalkState& state);

    // A native-container field: its flags checked, its lists filled, its
    // own fields walked.
    bool WalkContainerField(ScriptingClassPtr owner, ScriptingFieldPtr field, ScriptingClassPtr fieldClass, int offset, bool deallocate,
        int access, const WalkState& state)
    {
        const CoreScriptingClasses& classes = GetCoreScriptingClasses();
        int containerFlags = 0;
        if (ClassHas(fieldClass, classes.NativeContainerIsAtomicWriteOnlyAttribute))
            containerFlags |= kJobContainerAtomicWriteOnly;
        if (ClassHas(fieldClass, classes.NativeContainerIsReadOnlyAttribute))
            containerFlags |= kJobContainerReadOnly;
        if (ClassHas(fieldClass, classes.NativeContainerSupportsMinMaxWriteRestrictionAttribute))
            containerFlags |= kJobContainerMinMaxWriteRestriction;

        if (const char* message = IsValidContainerType(containerFlags, access,
                FieldHas(owner, field, classes.NativeDisableParallelForRestrictionAttribute),
                FieldHas(owner, field, classes.NativeDisableContainerSafetyRestrictionAttribute), state.isParallelFor))
            return Fail(state, message);

        if (ClassHas(fieldClass, classes.NativeContainerSupportsDeferredConvertListToArray))
            state.lists[kJobOffsetDeferredListToArray].push_back(uint32_t(offset));

        if (ClassHas(fieldClass, classes.NativeContainerNeedsThreadIndexAttribute))
        {
            const int threadIndexOffset = GetOffsetForFieldName(fieldClass, offset, "m_ThreadIndex");
            if (threadIndexOffset == -1)
                return Fail(state, "%s uses [NativeContainerNeedsThreadIndex], but the native container type has no ThreadIndex property.");
            state.lists[kJobOffsetThreadIndex].push_back(uint32_t(threadIndexOffset));
        }

        if (deallocate)
        {
            if (!ClassHas(fieldClass, classes.NativeContainerSupportsDeallocateOnJobCompletionAttribute))
                return Fail(state, "%s uses [DeallocateOnJobCompletion] but the native container does not support deallocation of the memory from a job.");
            const int bufferOffset = GetOffsetForFieldName(fieldClass, offset, "m_Buffer");
            const int labelOffset = GetOffsetForFieldName(fieldClass, offset, "m_AllocatorLabel");
            if (bufferOffset == -1 || labelOffset == -1)
                return Fail(state,
                    "%s uses the [DeallocateOnJobCompletion] but has no fields named m_Buffer, m_AllocatorLabel, m_DisposeSentinel. This is an internal error in the container type, fields name must match the required names.");
            state.lists[kJobOffsetDeallocateBuffer].push_back(uint32_t(bufferOffset));
            state.lists[kJobOffsetDeallocateAllocatorLabel].push_back(uint32_t(labelOffset));
        }
        return WalkFields(fieldClass, offset, deallocate, access, state);
    }

    bool WalkFields(ScriptingClassPtr klass, int baseOffset, bool inheritedDeallocate, int inheritedAccess, const WalkState& state)
    {
        const CoreScriptingClasses& classes = GetCoreScriptingClasses();
        const ScriptingClassPtr intPtrClass = GetCommonScriptingClasses().intPtr;
        dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
        scripting_class_get_fields(klass, fields);
        for (ScriptingFieldPtr field : fields)
        {
            const int offset = baseOffset + int(scripting_field_get_offset(field)) - kObjectHeaderSize;
            const uint32_t flags = scripting_field_get_flags(field);
            const bool isStatic = (flags & kFieldAttributeStatic) != 0;
            const ScriptingTypePtr type = scripting_field_get_type(field);
            const int elementType = scripting_type_get_type(type);
            const bool deallocate = inheritedDeallocate || FieldHas(klass, field, classes.DeallocateOnJobCompletionAttribute);

            if (FieldHas(klass, field, classes.NativeSetThreadIndexAttribute))
            {
                if (isStatic || elementType != kElementTypeI4)
                    return Fail(state, "%s uses [NativeSetThreadIndex], but the field is not an instance int.");
                state.lists[kJobOffsetThreadIndex].push_back(uint32_t(offset));
            }

            int access = 0;
            if (FieldHas(klass, field, classes.ReadOnlyAttribute) || (flags & kFieldAttributeInitOnly) != 0)
                access = kJobFieldReadOnly;
            if (FieldHas(klass, field, classes.WriteOnlyAttribute))
                access |= kJobFieldWriteOnly;

            if (isStatic || (elementType >= kElementTypeBoolean && elementType <= kElementTypeR8) || elementType == kElementTypePointer)
                continue;
            const ScriptingClassPtr fieldClass = scripting_class_from_type(type);
            if (fieldClass != nullptr && (scripting_class_is_enum(fieldClass) || fieldClass == intPtrClass))
                continue;
            access |= inheritedAccess;

            if (ClassHas(fieldClass, classes.NativeContainerAttribute))
            {
                if (!WalkContainerField(klass, field, fieldClass, offset, deallocate, access, state))
                    return false;
                continue;
            }
            const bool valueType = elementType == kElementTypeValueType
                || (elementType == kElementTypeGenericInstance && fieldClass != nullptr && scripting_class_is_valuetype(fieldClass));
            if (valueType && fieldClass != nullptr)
            {
                if (!WalkFields(fieldClass, offset, deallocate, access, state))
                    return false;
                continue;
            }
            if (FieldHas(klass, field, classes.NativeSetClassTypeToNullOnScheduleAttribute))
            {
                state.lists[kJobOffsetClassTypeToNullOnSchedule].push_back(uint32_t(offset));
                continue;
            }
            return Fail(state, "%s is not a value type. Job structs may not contain any reference types.");
        }
        return true;
    }

    core::string DisplayName(ScriptingClassPtr userClass)
    {
        const char* const name = scripting_class_get_name(userClass);
        const ScriptingClassPtr declaring = scripting_class_get_declaring_type(userClass);
        if (declaring == nullptr)
            return core::string(name, kMemTempAlloc);
        return Format("%s:%s", scripting_class_get_name(declaring), name);
    }

    // The record, its name and its twenty lists as one block.
    JobReflectionData* AllocateRecord(const OffsetList* lists, const core::string& name)
    {
        BatchAllocator plan;
        JobReflectionData* record = nullptr;
        char* nameText = nullptr;
        plan.Allocate(record);
        plan.Allocate(nameText, name.size() + 1);
        uint32_t* listStorage[kJobOffsetKindCount] = {};
        for (int kind = 0; kind < kJobOffsetKindCount; ++kind)
        {
            if (!lists[kind].empty())
                plan.Allocate(listStorage[kind], lists[kind].size());
        }
        void* const block = plan.Commit(kMemNativeArray);
        if (block == nullptr)
            return nullptr;
        new (record) JobReflectionData();
        memcpy(nameText, name.c_str(), name.size() + 1);
        record->name = nameText;
        for (int kind = 0; kind < kJobOffsetKindCount; ++kind)
        {
            record->offsetLists[kind].offsets = listStorage[kind];
            record->offsetLists[kind].count = uint32_t(lists[kind].size());
            if (!lists[kind].empty())
                memcpy(listStorage[kind], lists[kind].data(), lists[kind].size() * sizeof(uint32_t));
        }
        return record;
    }

    void FreeRecord(JobReflectionData* record)
    {
        for (ScriptingGCHandle& handle : record->delegateHandles)
            handle.ReleaseAndClear();
        record->~JobReflectionData();
        free_alloc_internal(record, kMemNativeArray);
    }

    void RegisterDomainReloadCleanup()
    {
        RegisterScriptJobsReloadCleanup(&CleanupAllJobReflectionData);
    }

    RegisterRuntimeInitializeAndCleanup gJobReflectionDataInitialization(
        [](void*) { RegisterDomainReloadCleanup(); }, nullptr, 0);
}

const char* IsValidContainerType(int containerFlags, int accessFlags, bool disableParallelForRestriction, bool disableSafetyRestriction,
    bool isParallelFor)
{
    if ((accessFlags & (accessFlags - 1)) != 0)
        return "%s can not be marked with both [ReadOnly] and [WriteOnly].";
    if ((containerFlags & (containerFlags - 1)) != 0)
        return "NativeContainer can not be NativeContainerSupportsAtomicWrite and NativeContainerSupportsMinMaxWriteRestriction at the same time";
    if (disableSafetyRestriction)
        return nullptr;
    if (accessFlags == kJobFieldReadOnly || (containerFlags & kJobContainerReadOnly) != 0)
        return nullptr;
    if (containerFlags == kJobContainerAtomicWriteOnly || containerFlags == kJobContainerMinMaxWriteRestriction)
        return nullptr;
    if (isParallelFor && !disableParallelForRestriction)
        return "%s is not declared [ReadOnly] in a IJobParallelFor job. The container does not support parallel writing. Please use a more suitable container type.";
    return nullptr;
}

int GetOffsetForFieldName(ScriptingClassPtr klass, int baseOffset, const char* fieldName)
{
    dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
    scripting_class_get_fields(klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        const int fieldOffset = baseOffset + int(scripting_field_get_offset(field)) - kObjectHeaderSize;
        if (strcmp(scripting_field_get_name(field), fieldName) == 0)
            return fieldOffset;
        const ScriptingTypePtr type = scripting_field_get_type(field);
        if (scripting_type_get_type(type) != kElementTypeValueType)
            continue;
        const ScriptingClassPtr fieldClass = scripting_class_from_type(type);
        // A struct cannot hold itself; a static field of its own type can.
        if (fieldClass == nullptr || fieldClass == klass || scripting_class_is_enum(fieldClass))
            continue;
        const int nested = GetOffsetForFieldName(fieldClass, fieldOffset, fieldName);
        if (nested != -1)
            return nested;
    }
    return -1;
}

JobReflectionData* CreateJobReflectionData(ScriptingClassPtr wrapperJobClass, ScriptingClassPtr userJobClass, int jobType,
    const ScriptingObjectPtr delegates[kJobExecuteKindCount], core::string& error)
{
    if (wrapperJobClass == nullptr || userJobClass == nullptr)
    {
        error = "CreateJobReflectionData: the job types must be types.";
        return nullptr;
    }
    const bool isParallelFor = jobType == 1;
    const char* const jobName = scripting_class_get_name(userJobClass);

    OffsetList lists[kJobOffsetKindCount];
    const WalkState state = { lists, isParallelFor, jobName, &error };
    if (!WalkFields(wrapperJobClass, 0, false, 0, state))
        return nullptr;

    const core::string displayName = DisplayName(userJobClass);
    JobReflectionData* const record = AllocateRecord(lists, displayName);
    if (record == nullptr)
    {
        error = "CreateJobReflectionData: out of memory.";
        return nullptr;
    }
    record->scriptRunMarker = profiler_create_marker(displayName.c_str(), kManagedJobsCategory, 0);
    record->compiledRunMarker = profiler_create_marker(Format("%s (Thrax)", displayName.c_str()).c_str(), kThraxJobsCategory, 0);
    record->cleanupMarker = profiler_create_marker(Format("%s (Cleanup)", displayName.c_str()).c_str(), kManagedJobsCategory, 0);
    const int32_t elementSize = scripting_class_array_element_size(wrapperJobClass);
    record->jobStructSize = elementSize > 0 ? uint64_t(elementSize) : 0;
    record->isParallelFor = isParallelFor;
    for (int kind = 0; kind < kJobExecuteKindCount; ++kind)
    {
        record->delegateHandles[kind].AcquireStrong(delegates[kind]);
        record->executeMethods[kind] =
            delegates[kind].IsNull() ? nullptr : scripting_class_get_method_from_name(scripting_object_get_class(delegates[kind]), "Invoke", -1);
        record->compiledFunctions[kind].store(nullptr, std::memory_order_relaxed);
    }
    record->userJobClass = userJobClass;
    record->domain = scripting_domain_get();
    record->compilationIdBase = gNextCompilationId.fetch_add(kJobExecuteKindCount);

    gRegistryLock.WriteLock();
    gRegistry.push_back(record);
    gRegistryLock.WriteUnlock();

    for (int kind = 0; kind < kJobExecuteKindCount; ++kind)
    {
        if (delegates[kind].IsNull())
            continue;
        void* const userData = reinterpret_cast<void*>(intptr_t(record->compilationIdBase + kind));
        ThraxCompilerService::Get().CompileAsync(userJobClass, delegates[kind], userData, 32, &JobReflectionDataThraxCompileCallback,
            &ThraxCompilerService::DefaultThraxLogCallback);
    }
    return record;
}

JobReflectionData* CreateJobReflectionData(ScriptingSystemTypeObjectPtr wrapperJobType, ScriptingSystemTypeObjectPtr userJobType, int jobType,
    ScriptingObjectPtr managedJobFunction0, ScriptingObjectPtr managedJobFunction1, ScriptingObjectPtr managedJobFunction2)
{
    const ScriptingClassPtr wrapperClass = wrapperJobType.IsNull() ? nullptr : scripting_class_from_systemtypeinstance(wrapperJobType);
    const ScriptingClassPtr userClass = userJobType.IsNull() ? nullptr : scripting_class_from_systemtypeinstance(userJobType);
    const ScriptingObjectPtr delegates[kJobExecuteKindCount] = { managedJobFunction0, managedJobFunction1, managedJobFunction2 };
    // The raise leaves this frame without running destructors: the message
    // is copied out of the string while it still lives.
    char message[1024];
    JobReflectionData* record;
    {
        core::string error;
        record = CreateJobReflectionData(wrapperClass, userClass, jobType, delegates, error);
        strncpy(message, error.c_str(), sizeof(message) - 1);
        message[sizeof(message) - 1] = 0;
    }
    if (record == nullptr)
        Scripting::RaiseInvalidOperationException("%s", message);
    return record;
}

void JobReflectionDataThraxCompileCallback(void* userData, int status, void* functionPointer)
{
    if (status != 32)
        return;
    const int64_t id = int64_t(intptr_t(userData));
    if (id < 0)
        return;
    const int64_t base = id - id % kJobExecuteKindCount;
    const int kind = int(id % kJobExecuteKindCount);
    gRegistryLock.ReadLock();
    for (JobReflectionData* record : gRegistry)
    {
        if (record->compilationIdBase == base)
        {
            record->compiledFunctions[kind].exchange(functionPointer);
            break;
        }
    }
    gRegistryLock.ReadUnlock();
}

bool IsRegisteredJobReflectionData(const void* record)
{
    if (record == nullptr)
        return false;
    gRegistryLock.ReadLock();
    bool found = false;
    for (const JobReflectionData* entry : gRegistry)
        found = found || entry == record;
    gRegistryLock.ReadUnlock();
    return found;
}

void CleanupAllJobReflectionData()
{
    gRegistryLock.ReadLock();
    const bool empty = gRegistry.empty();
    gRegistryLock.ReadUnlock();
    if (empty)
        return;

    if (gBatchScheduler != nullptr)
        gBatchScheduler->KickJobs();

    gRegistryLock.WriteLock();
    for (JobReflectionData* record : gRegistry)
        FreeRecord(record);
    gRegistry.clear_dealloc();
    gRegistryLock.WriteUnlock();
}
