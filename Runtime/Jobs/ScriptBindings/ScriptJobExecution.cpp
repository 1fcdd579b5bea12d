#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Interfaces/IDSPGraph.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Jobs/ThreadJobIndex.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ManagedTempMemScope.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Threads/CurrentThread.h"

#include <atomic>
#include <setjmp.h>
#include <string.h>
#include <time.h>
#include "Runtime/Core/SanitizerBuild.h"

namespace
{
    // Allocator kinds a container's label holds.
    enum
    {
        kAllocatorTempJob = 3,
        kAllocatorPersistent = 4,
        kAllocatorAudioKernel = 5,
    };
    const size_t kStackCopyLimit = 2000;

    std::atomic<bool> gJobCompilerEnabled(true);

    // Set while a script's schedule call runs on this thread.
    thread_local bool t_ScriptCallerOnThread = false;
    thread_local bool t_RefusedAudioRelease = false;

    // One per active job index: where an aborting compiled job returns to.
    jmp_buf gAbortBuffers[ThreadJobIndex::kMaxJobIndices];

    // Holds the calling thread's active job index for one execution: a new
    // one, or the one the thread holds with the execution's flags, put back
    // exactly afterwards (an enclosing compiled job's abort buffer too).
    class ActiveJobIndexScope
    {
    public:
        explicit ActiveJobIndexScope(bool compiled)
        {
            const uint32_t flags = compiled ? kActiveJobCompiledBit : kActiveJobScriptDelegateBit;
            m_Previous = ThreadJobIndex::gActiveJobIndex;
            m_Kept = (m_Previous & ThreadJobIndex::kIndexHeldBit) != 0;
            m_SavedAbortBuffer = false;
            if (!m_Kept)
            {
                m_Index = ThreadJobIndex::AllocActiveJobIndex(flags) & ThreadJobIndex::kIndexMask;
                return;
            }
            m_Index = m_Previous & ThreadJobIndex::kIndexMask;
            if ((m_Previous & kActiveJobCompiledBit) != 0 && m_Index < ThreadJobIndex::kMaxJobIndices)
            {
                memcpy(&m_AbortBuffer, &gAbortBuffers[m_Index], sizeof(jmp_buf));
                m_SavedAbortBuffer = true;
            }
            ThreadJobIndex::gActiveJobIndex = flags | ThreadJobIndex::kIndexHeldBit | m_Index;
        }

        ~ActiveJobIndexScope()
        {
            if (!m_Kept)
            {
                ThreadJobIndex::FreeActiveJobIndex();
                return;
            }
            if (m_SavedAbortBuffer)
                memcpy(&gAbortBuffers[m_Index], &m_AbortBuffer, sizeof(jmp_buf));
            ThreadJobIndex::gActiveJobIndex = m_Previous;
        }

        uint32_t Index() const { return m_Index; }

        ActiveJobIndexScope(const ActiveJobIndexScope&) = delete;
        ActiveJobIndexScope& operator=(const ActiveJobIndexScope&) = delete;

    private:
        uint32_t m_Previous;
        uint32_t m_Index;
        bool m_Kept;
        bool m_SavedAbortBuffer;
        jmp_buf m_AbortBuffer;
    };

#if defined(ENGINE_THREAD_SANITIZER)
    // The thread sanitizer holds back a signal that arrives while a thread
    // waits for a lock. Workers queued on the runtime's thread-list lock,
    // behind one the collector stopped while it held it, would then never
    // answer the collector's stop signal. In that build job threads attach
    // and detach one at a time, the others waiting in slices the signal can
    // reach.
    std::atomic<bool> s_AttachTurnTaken(false);

    class AttachTurn
    {
    public:
        AttachTurn()
        {
            const timespec slice = { 0, 1000 * 1000 };
            while (s_AttachTurnTaken.exchange(true, std::memory_order_acquire))
                nanosleep(&slice, nullptr);
            m_Held = true;
        }

        ~AttachTurn() { Release(); }

        void Release()
        {
            if (m_Held)
                s_AttachTurnTaken.store(false, std::memory_order_release);
            m_Held = false;
        }

        AttachTurn(const AttachTurn&) = delete;
        AttachTurn& operator=(const AttachTurn&) = delete;

    private:
        bool m_Held = false;
    };
#else
    struct AttachTurn
    {
        void Release() {}
    };
#endif

    // Attaches a job thread to the record's domain for one execution and,
    // when it attached it, detaches it again: an idle worker is then no
    // thread the runtime has to stop for a collection.
    class ScopedJobThreadAttach
    {
    public:
        explicit ScopedJobThreadAttach(MonoDomain* domain)
            : m_Attached(!CurrentThread::IsMainThread() && !scripting_thread_is_attached())
            , m_Attach(domain)
        {
            m_Turn.Release();
        }

        ~ScopedJobThreadAttach()
        {
            if (!m_Attached)
                return;
            [[maybe_unused]] AttachTurn turn;
            if (MonoThread* const thread = scripting_thread_current())
                mono_thread_detach(thread);
        }

        ScopedJobThreadAttach(const ScopedJobThreadAttach&) = delete;
        ScopedJobThreadAttach& operator=(const ScopedJobThreadAttach&) = delete;

    private:
        bool m_Attached;
        AttachTurn m_Turn;
        ScopedThreadAttach m_Attach;
    };

    // The check value for a scope, the previous one put back afterwards.
    class ScopedThreadCheckValue
    {
    public:
        explicit ScopedThreadCheckValue(int value)
            : m_Saved(g_ThreadAndSerializationSafeCheckBitField)
        {
            g_ThreadAndSerializationSafeCheckBitField = value;
        }
        ~ScopedThreadCheckValue() { g_ThreadAndSerializationSafeCheckBitField = m_Saved; }

    private:
        int m_Saved;
    };

    // The thread index (active index + 1) at every kind-19 offset, and each
    // deferred list replaced by its buffer and length.
    void PatchJobStruct(const JobReflectionData& reflection, uint8_t* jobStruct, uint32_t activeIndex)
    {
        const JobReflectionOffsetList& threadIndices = reflection.Offsets(kJobOffsetThreadIndex);
        for (uint32_t i = 0; i < threadIndices.count; ++i)
        {
            const int32_t value = int32_t(activeIndex + 1);
            memcpy(jobStruct + threadIndices.offsets[i], &value, sizeof(value));
        }
        const JobReflectionOffsetList& lists = reflection.Offsets(kJobOffsetDeferredListToArray);
        for (uint32_t i = 0; i < lists.count; ++i)
        {
            uint8_t* const field = jobStruct + lists.offsets[i];
            uintptr_t value;
            memcpy(&value, field, sizeof(value));
            if ((value & 1) == 0)
                continue;
            const uint8_t* const list = reinterpret_cast<const uint8_t*>(value & ~uintptr_t(1));
            void* buffer;
            int32_t length;
            memcpy(&buffer, list, sizeof(buffer));
            memcpy(&length, list + 8, sizeof(length));
            memcpy(field, &buffer, sizeof(buffer));
            memcpy(field + sizeof(buffer), &length, sizeof(length));
        }
    }

    // Calls the compiled function under the index's abort buffer. Nothing
    // here has a destructor between the jump's two ends.
    template <typename Call> void RunCompiled(uint32_t activeIndex, const Call& call)
    {
        ManagedTempMemScope scope(true);
        if (setjmp(gAbortBuffers[activeIndex]) == 0)
            call();
    }

    // A thrown exception is logged by the invocation; the job goes on.
    void InvokeDelegate(ScriptingInvocation& invocation)
    {
        ScriptingExceptionPtr exception;
        invocation.Invoke(&exception);
    }
}

void* ChooseCompiledFunction(const JobReflectionData& reflection, int kind)
{
    if (kind < 0 || kind >= kJobExecuteKindCount || !GetJobCompilerEnabled())
        return nullptr;
    return reflection.compiledFunctions[kind].load(std::memory_order_acquire);
}

void ExecuteJob(ManagedJobData& job, void* compiledFunction, int index)
{
    const JobReflectionData& reflection = *job.reflection;
    ScopedThreadCheckValue check(0);

    const size_t size = size_t(reflection.jobStructSize);
    alignas(16) uint8_t stackCopy[kStackCopyLimit];
    uint8_t* const copy = size < kStackCopyLimit
                              ? stackCopy
                              : static_cast<uint8_t*>(malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    if (size > 0)
        memcpy(copy, job.jobData, size);
    {
        ActiveJobIndexScope activeIndex(compiledFunction != nullptr);
        PatchJobStruct(reflection, copy, activeIndex.Index());
        if (compiledFunction != nullptr)
        {
            const CompiledJobFunction function = reinterpret_cast<CompiledJobFunction>(compiledFunction);
            RunCompiled(activeIndex.Index(), [&]() { function(copy, job.additionalPtr, &job, &job.ranges, index); });
        }
        else if (reflection.executeMethods[0] != nullptr)
        {
            ScopedJobThreadAttach attach(reflection.domain);
            ScriptingInvocation invocation(reflection.delegateHandles[0].Resolve(), reflection.executeMethods[0]);
            invocation.AddStruct(copy);
            invocation.AddIntPtr(job.additionalPtr);
            invocation.AddIntPtr(&job);
            invocation.AddStruct(&job.ranges);
            invocation.AddInt(index);
            InvokeDelegate(invocation);
        }
    }
    if (copy != stackCopy)
        free_alloc_internal(copy, kMemTempAlloc);
}

void CleanupJobData(ManagedJobData& job)
{
    const JobReflectionData& reflection = *job.reflection;
    const JobReflectionOffsetList& buffers = reflection.Offsets(kJobOffsetDeallocateBuffer);
    const JobReflectionOffsetList& labels = reflection.Offsets(kJobOffsetDeallocateAllocatorLabel);
    const uint8_t* const jobStruct = static_cast<const uint8_t*>(job.jobData);
    bool refusedAudioRelease = false;
    for (uint32_t i = 0; i < buffers.count && i < labels.count; ++i)
    {
        void* buffer;
        int32_t allocator;
        memcpy(&buffer, jobStruct + buffers.offsets[i], sizeof(buffer));
        memcpy(&allocator, jobStruct + labels.offsets[i], sizeof(allocator));
        if (buffer == nullptr)
            continue;
        switch (allocator)
        {
            case kAllocatorTempJob: free_alloc_internal(buffer, kMemTempJobAlloc); break;
            case kAllocatorPersistent: free_alloc_internal(buffer, kMemNativeArray); break;
            case kAllocatorAudioKernel:
                if (IDSPGraph* const graph = GetIDSPGraph())
                    refusedAudioRelease = refusedAudioRelease || !graph->ReleaseArray(buffer);
                else
                    DebugStringToFile("DSPGraph module is no longer loaded", __FILE__, __LINE__, -1, kError);
                break;
            default: break;
        }
    }
    const MemLabelId label = job.label;
    job.~ManagedJobData();
    free_alloc_internal(&job, label);

    // The exception goes to the script whose call runs this clean-up, once
    // the call is back in its binding; a clean-up elsewhere (a worker, a
    // native wait) has no script frame to raise into and logs it.
    if (!refusedAudioRelease)
        return;
    if (t_ScriptCallerOnThread)
        t_RefusedAudioRelease = true;
    else
        DebugStringToFile("Invalid context for freeing audio kernel memory", __FILE__, __LINE__, -1, kError);
}

ScopedScriptJobCaller::ScopedScriptJobCaller()
    : m_Previous(t_ScriptCallerOnThread)
{
    t_ScriptCallerOnThread = true;
}

ScopedScriptJobCaller::~ScopedScriptJobCaller()
{
    t_ScriptCallerOnThread = m_Previous;
}

bool ScopedScriptJobCaller::TakeRefusedAudioRelease()
{
    const bool refused = t_RefusedAudioRelease;
    t_RefusedAudioRelease = false;
    return refused;
}

void ForwardJobToManaged(void* userData)
{
    ManagedJobData& job = *static_cast<ManagedJobData*>(userData);
    void* const function = ChooseCompiledFunction(*job.reflection, 0);
    {
        PROFILER_AUTO(*(function != nullptr ? job.reflection->compiledRunMarker : job.reflection->scriptRunMarker));
        ExecuteJob(job, function, -1);
    }
    CleanupJobData(job);
}

void ForwardJobForEachToManaged(void* userData, unsigned index)
{
    ManagedJobData& job = *static_cast<ManagedJobData*>(userData);
    void* const function = ChooseCompiledFunction(*job.reflection, 0);
    PROFILER_AUTO(*(function != nullptr ? job.reflection->compiledRunMarker : job.reflection->scriptRunMarker));
    ExecuteJob(job, function, int(index));
}

void ForwardJobForEachCleanup(void* userData)
{
    ManagedJobData& job = *static_cast<ManagedJobData*>(userData);
    const profiling::Marker* const marker = job.reflection->cleanupMarker;
    profiler_begin(marker);
    CleanupJobData(job);
    profiler_end(marker);
}

void ExecuteJobWithSharedJobData(ExecuteJobData* entries, int count, int kind, void* argument1, void* argument2, int checkValue)
{
    if (entries == nullptr || count <= 0 || kind < 0 || kind >= kJobExecuteKindCount || entries[0].reflection == nullptr)
        return;
    ScopedThreadCheckValue check(checkValue);
    const JobReflectionData& first = *entries[0].reflection;
    void* const compiledFunction = ChooseCompiledFunction(first, kind);
    ActiveJobIndexScope activeIndex(compiledFunction != nullptr);
    for (int i = 0; i < count; ++i)
    {
        if (entries[i].reflection != nullptr && entries[i].jobData != nullptr)
            PatchJobStruct(*entries[i].reflection, static_cast<uint8_t*>(entries[i].jobData), activeIndex.Index());
    }

    if (compiledFunction != nullptr)
    {
        typedef void (*One)(void*, void*, void*, void*, int);
        typedef void (*Two)(void*, void*, void*, void*, void*, int);
        typedef void (*Three)(void*, void*, void*, void*, void*, void*, int);
        RunCompiled(activeIndex.Index(), [&]() {
            switch (count)
            {
                case 1: reinterpret_cast<One>(compiledFunction)(entries[0].jobData, argument1, argument2, nullptr, -1); break;
                case 2:
                    reinterpret_cast<Two>(compiledFunction)(entries[0].jobData, entries[1].jobData, argument1, argument2, nullptr, -1);
                    break;
                case 3:
                    reinterpret_cast<Three>(compiledFunction)(
                        entries[0].jobData, entries[1].jobData, entries[2].jobData, argument1, argument2, nullptr, -1);
                    break;
                default: break;
            }
        });
        return;
    }
    if (first.executeMethods[kind] == nullptr)
        return;
    ScopedJobThreadAttach attach(first.domain);
    ScriptingInvocation invocation(first.delegateHandles[kind].Resolve(), first.executeMethods[kind]);
    for (int i = 0; i < count; ++i)
        invocation.AddStruct(entries[i].jobData);
    invocation.AddIntPtr(argument1);
    invocation.AddIntPtr(argument2);
    invocation.AddStruct(nullptr);
    invocation.AddInt(-1);
    InvokeDelegate(invocation);
}

extern "C" void thrax_abort(const char* exceptionName, const char* exceptionMessage)
{
    {
        const core::string message = Format("%s: %s\nThis Exception was thrown from a job compiled with Thrax, "
                                            "which has limited exception support. Turn off thrax (Jobs -> Enable "
                                            "Thrax Compiler) to inspect full exceptions & stacktraces.",
            exceptionName != nullptr ? exceptionName : "", exceptionMessage != nullptr ? exceptionMessage : "");
        DebugStringToFile(message, "", 0, -1, LogMessageFlags(0x460100));
    }
    const uint32_t active = ThreadJobIndex::gActiveJobIndex;
    // Only a compiled job's thread has a buffer to return to.
    if ((active & ThreadJobIndex::kIndexHeldBit) == 0 || (active & kActiveJobCompiledBit) == 0)
        return;
    longjmp(gAbortBuffers[active & ThreadJobIndex::kIndexMask], 1);
}

bool GetIsExecutingJob()
{
    return (ThreadJobIndex::gActiveJobIndex & (kActiveJobScriptDelegateBit | kActiveJobCompiledBit)) != 0;
}

bool GetJobCompilerEnabled()
{
    return gJobCompilerEnabled.load(std::memory_order_relaxed);
}

void SetJobCompilerEnabled(bool enabled)
{
    gJobCompilerEnabled.store(enabled, std::memory_order_relaxed);
}
