#include "Runtime/Profiler/ProfilerInstance.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"

#include <pthread.h>
#include <new>

namespace profiling
{
    namespace
    {
        uint64_t CurrentThreadID()
        {
            return uint64_t(pthread_self());
        }

        const size_t kNotFound = ~size_t(0);
    }

    struct Profiler::ThreadRecord
    {
        ThreadRecord(uint64_t id, const MemLabelId& label)
            : threadId(id)
            , groupName(label)
            , name(label)
            , frameCallback(nullptr)
            , frameUserData(nullptr)
            , userThread(false)
            , frameIndex(0)
        {
        }

        uint64_t threadId;
        core::string groupName;
        core::string name;
        ProfilerThreadFrameCallback frameCallback;
        void* frameUserData;
        bool userThread;
        uint32_t frameIndex; // the frame the thread began last on its own
    };

    std::atomic<Profiler*> Profiler::s_ProfilerInstance;

    Profiler::Profiler(const MemLabelId& label)
        : m_Label(label)
        , m_FrameIndex(0)
        , m_Threads(label)
        , m_NewThreadCallbacks(label)
    {
    }

    Profiler::~Profiler()
    {
        for (ThreadRecord* record : m_Threads)
            delete_internal(record, m_Label);
    }

    size_t Profiler::FindCallingThreadLocked() const
    {
        const uint64_t id = CurrentThreadID();
        for (size_t i = 0; i < m_Threads.size(); ++i)
        {
            if (m_Threads[i]->threadId == id)
                return i;
        }
        return kNotFound;
    }

    PROFILER_CALLS_PLUGIN_CALLBACKS void Profiler::ReportLocked(const ThreadRecord& record) const
    {
        const ProfilerThreadDesc desc = { record.threadId, record.groupName.c_str(), record.name.c_str() };
        for (size_t i = 0; i < m_NewThreadCallbacks.size(); ++i)
        {
            const NewThreadCallbackEntry entry = m_NewThreadCallbacks[i];
            entry.callback(&desc, entry.userData);
        }
    }

    uint64_t Profiler::RegisterCallingThread(const char* groupName, const char* threadName, ProfilerThreadFrameCallback frameCallback,
        void* userData, bool userThread)
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        size_t index = FindCallingThreadLocked();
        const bool isNew = index == kNotFound;
        if (isNew)
        {
            index = m_Threads.size();
            m_Threads.push_back(new (m_Label, alignof(ThreadRecord), __FILE__, __LINE__) ThreadRecord(CurrentThreadID(), m_Label));
            m_Threads[index]->userThread = userThread;
        }
        ThreadRecord& record = *m_Threads[index];
        if (groupName != nullptr)
            record.groupName = groupName;
        if (threadName != nullptr)
            record.name = threadName;
        // Renaming a thread from outside the engine keeps what the engine set.
        if (isNew || !userThread)
        {
            record.frameCallback = frameCallback;
            record.frameUserData = userData;
        }
        ReportLocked(record);
        return record.threadId;
    }

    void Profiler::UnregisterCallingThread(bool onlyUserThread)
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        const size_t index = FindCallingThreadLocked();
        if (index == kNotFound || (onlyUserThread && !m_Threads[index]->userThread))
            return;
        delete_internal(m_Threads[index], m_Label);
        m_Threads.erase(m_Threads.begin() + index);
    }

    uint64_t Profiler::InitializeThread(const char* groupName, const char* threadName, ProfilerThreadFrameCallback frameCallback, void* userData)
    {
        return RegisterCallingThread(groupName, threadName, frameCallback, userData, false);
    }

    void Profiler::CleanupThread()
    {
        UnregisterCallingThread(false);
    }

    uint64_t Profiler::GetCurrentThreadID() const
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        return FindCallingThreadLocked() != kNotFound ? CurrentThreadID() : 0;
    }

    void Profiler::StartNewFrame()
    {
        const uint32_t frameIndex = m_FrameIndex.fetch_add(1, std::memory_order_relaxed) + 1;
        Mutex::AutoLock lock(m_ThreadsMutex);
        for (size_t i = 0; i < m_Threads.size(); ++i)
        {
            const ThreadRecord& record = *m_Threads[i];
            if (record.frameCallback != nullptr)
                record.frameCallback(frameIndex, record.frameUserData);
        }
    }

    void Profiler::StartNewFrameSeparateThread(uint32_t frameIndex)
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        const size_t index = FindCallingThreadLocked();
        if (index != kNotFound)
            m_Threads[index]->frameIndex = frameIndex;
    }

    PROFILER_CALLS_PLUGIN_CALLBACKS void Profiler::RegisterNewThreadCallback(ProfilerNewThreadCallback callback, void* userData)
    {
        Profiler* profiler = s_ProfilerInstance.load(std::memory_order_acquire);
        if (profiler == nullptr)
            return;
        Mutex::AutoLock lock(profiler->m_ThreadsMutex);
        profiler->m_NewThreadCallbacks.push_back(NewThreadCallbackEntry{ callback, userData });
        for (size_t i = 0; i < profiler->m_Threads.size(); ++i)
        {
            const ThreadRecord& record = *profiler->m_Threads[i];
            const ProfilerThreadDesc desc = { record.threadId, record.groupName.c_str(), record.name.c_str() };
            callback(&desc, userData);
        }
    }

    void Profiler::UnregisterNewThreadCallback(ProfilerNewThreadCallback callback, void* userData)
    {
        Profiler* profiler = s_ProfilerInstance.load(std::memory_order_acquire);
        if (profiler == nullptr)
            return;
        Mutex::AutoLock lock(profiler->m_ThreadsMutex);
        dynamic_array<NewThreadCallbackEntry>& entries = profiler->m_NewThreadCallbacks;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].callback == callback && entries[i].userData == userData)
            {
                entries.erase(entries.begin() + i);
                return;
            }
        }
    }

    void Profiler::InitializeUserThread(const char* groupName, const char* threadName)
    {
        if (Profiler* profiler = s_ProfilerInstance.load(std::memory_order_acquire))
            profiler->RegisterCallingThread(groupName, threadName, nullptr, nullptr, true);
    }

    void Profiler::CleanupUserThread()
    {
        if (Profiler* profiler = s_ProfilerInstance.load(std::memory_order_acquire))
            profiler->UnregisterCallingThread(true);
    }
}
