#include "Runtime/Profiler/ProfilerManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Recorder.h"
#include "Runtime/Profiler/TimeHelper.h"

#include <string.h>
#include <new>

namespace profiling
{
    namespace
    {
        // Constant-initialised: markers constructed during static
        // initialisation ask for it before any constructor of this file runs.
        std::atomic<ProfilerManager*> gProfilerManager;

        size_t HashName(const char* data, size_t size)
        {
            // FNV-1a.
            uint64_t hash = 14695981039346656037ull;
            for (size_t i = 0; i < size; ++i)
            {
                hash ^= uint8_t(data[i]);
                hash *= 1099511628211ull;
            }
            return size_t(hash);
        }

        template<typename Entries, typename Callback>
        void EraseFirst(Entries& entries, Callback callback, void* userData)
        {
            for (size_t i = 0; i < entries.size(); ++i)
            {
                if (entries[i].callback == callback && entries[i].userData == userData)
                {
                    entries.erase(entries.begin() + i);
                    return;
                }
            }
        }
    }

    bool ProfilerManager::NameKey::operator==(const NameKey& other) const
    {
        return size == other.size && (size == 0 || memcmp(data, other.data, size) == 0);
    }

    size_t ProfilerManager::NameKeyHash::operator()(const NameKey& key) const
    {
        return HashName(key.data, key.size);
    }

    size_t ProfilerManager::NameKeyHash::operator()(const NameAndCategoryKey& key) const
    {
        return HashName(key.name.data, key.name.size) ^ (size_t(key.category) * 0x9E3779B97F4A7C15ull);
    }

    ProfilerManager* GetProfilerManagerPtr()
    {
        return gProfilerManager.load(std::memory_order_acquire);
    }

    ProfilerManager::ProfilerManager(const MemLabelId& label)
        : m_Label(label)
        , m_NextMarkerID(0)
        , m_Markers(label)
        , m_NewMarkerCallbacks(label)
        , m_NewMarkerCallbacksCount(0)
        , m_NewCategoryCallbacks(label)
        , m_NewFrameCallbacks(label)
        , m_FlowCallbacks(nullptr)
        , m_Recorders(label)
        , m_DisposedRecorders{ dynamic_array<Recorder*>(label), dynamic_array<Recorder*>(label) }
        , m_CurrentDisposalList(0)
    {
    }

    ProfilerManager::~ProfilerManager()
    {
        // Live recorders are still attached; disposed ones were detached.
        for (Recorder* recorder : m_Recorders)
        {
            UnregisterMarkerCallback(&recorder->m_CallbackRecord, recorder->m_Marker);
            DestroyRecorder(recorder);
        }
        for (dynamic_array<Recorder*>& disposed : m_DisposedRecorders)
        {
            for (Recorder* recorder : disposed)
                DestroyRecorder(recorder);
        }
        // Index keys view the markers' names: drop them before the names go.
        m_ByName.clear();
        m_ByNameAndCategory.clear();
        for (const MarkerEntry& entry : m_Markers)
        {
            if (entry.owned)
                Marker::Destroy(m_Label, entry.marker);
        }
    }

    void ProfilerManager::Initialize()
    {
        if (gProfilerManager.load(std::memory_order_acquire) != nullptr)
            return;
        ProfilerManager* manager = new (kMemProfiler, alignof(ProfilerManager), __FILE__, __LINE__) ProfilerManager(kMemProfiler);
        ProfilerManager* expected = nullptr;
        if (!gProfilerManager.compare_exchange_strong(expected, manager, std::memory_order_acq_rel))
        {
            delete_internal(manager, kMemProfiler);
            return;
        }
        // Published first: a static marker constructed from now on registers
        // itself, one constructed before is found in the chain.
        manager->RegisterStaticMarkers();
    }

    void ProfilerManager::Cleanup()
    {
        ProfilerManager* manager = gProfilerManager.exchange(nullptr, std::memory_order_acq_rel);
        if (manager != nullptr)
            delete_internal(manager, kMemProfiler);
    }

    void ProfilerManager::RegisterStaticMarkers()
    {
        // The chain runs newest first; register in construction order.
        // Markers linked after this head register themselves.
        Marker* const head = GetLastStaticMarker();
        size_t count = 0;
        for (const Marker* marker = head; marker != nullptr; marker = marker->m_Next)
            ++count;
        dynamic_array<Marker*> chain(count, kMemTempAlloc);
        size_t index = count;
        for (Marker* marker = head; marker != nullptr; marker = marker->m_Next)
            chain[--index] = marker;
        for (Marker* marker : chain)
            RegisterExternalMarker(marker);
    }

    uint16_t ProfilerManager::GetCategoriesCount() const
    {
        return kCategoriesCount;
    }

    Marker* ProfilerManager::GetMarker(core::string_ref name) const
    {
        AutoReadLockT<ReadWriteSpinLock> lock(m_IndexLock);
        const NameIndex::const_iterator found = m_ByName.find(KeyOf(name));
        return found != m_ByName.end() ? found->second : nullptr;
    }

    Marker* ProfilerManager::FindByNameAndCategoryLocked(core::string_ref name, uint16_t category) const
    {
        const NameAndCategoryIndex::const_iterator found = m_ByNameAndCategory.find(NameAndCategoryKey{ KeyOf(name), category });
        return found != m_ByNameAndCategory.end() ? found->second : nullptr;
    }

    Marker* ProfilerManager::GetOrCreateMarker(uint16_t category, core::string_ref name, Marker::Flags flags)
    {
        {
            AutoReadLockT<ReadWriteSpinLock> lock(m_IndexLock);
            const NameIndex::const_iterator found = m_ByName.find(KeyOf(name));
            if (found != m_ByName.end())
            {
                Marker* first = found->second;
                if ((flags & Marker::kFlagPrecreated) != 0)
                    return first;
                if ((first->m_Flags & Marker::kFlagPrecreated) == 0)
                {
                    if (first->m_Category == category)
                        return first;
                    // A further marker of that name in this category, if any.
                    if (Marker* same = FindByNameAndCategoryLocked(name, category))
                        return same;
                }
            }
        }

        Mutex::AutoLock markerLock(m_MarkerMutex);
        Marker* completed = nullptr;
        {
            AutoWriteLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
            const NameIndex::const_iterator found = m_ByName.find(KeyOf(name));
            Marker* first = found != m_ByName.end() ? found->second : nullptr;
            if (first != nullptr && (first->m_Flags & Marker::kFlagPrecreated) != 0 && (flags & Marker::kFlagPrecreated) == 0)
            {
                // Complete the placeholder: it now belongs to the category of
                // the real request.
                m_ByNameAndCategory.erase(NameAndCategoryKey{ KeyOf(name), first->m_Category });
                first->m_Flags = flags;
                first->m_Category = category;
                m_ByNameAndCategory.emplace(NameAndCategoryKey{ NameKey{ first->m_Name, name.size() }, category }, first);
                completed = first;
            }
            // Someone else may have created it since the first look.
            else if (first != nullptr && ((flags & Marker::kFlagPrecreated) != 0 || first->m_Category == category))
                return first;
            else if (Marker* same = FindByNameAndCategoryLocked(name, category))
                return same;
        }
        // Announced outside the index lock: the callbacks may look markers up.
        if (completed != nullptr)
        {
            AnnounceMarkerLocked(completed);
            return completed;
        }

        Marker* marker = Marker::Create(m_Label, 0, category, name, flags);
        AddMarkerLocked(marker, true);
        return marker;
    }

    Marker* ProfilerManager::RegisterExternalMarker(Marker* marker)
    {
        Mutex::AutoLock markerLock(m_MarkerMutex);
        const core::string_ref name(marker->m_Name);
        {
            AutoReadLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
            if (Marker* existing = FindByNameAndCategoryLocked(name, marker->m_Category))
            {
                marker->m_ID = existing->m_ID;
                return existing;
            }
        }
        AddMarkerLocked(marker, false);
        return marker;
    }

    void ProfilerManager::AddMarkerLocked(Marker* marker, bool owned)
    {
        marker->m_ID = m_NextMarkerID++;
        m_Markers.push_back(MarkerEntry{ marker, owned });
        {
            const NameKey key = KeyOf(core::string_ref(marker->m_Name));
            AutoWriteLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
            m_ByName.emplace(key, marker);
            m_ByNameAndCategory.emplace(NameAndCategoryKey{ key, marker->m_Category }, marker);
        }
        AnnounceMarkerLocked(marker);
    }

    void ProfilerManager::AnnounceMarkerLocked(Marker* marker)
    {
        // By index: a callback may register further callbacks or markers.
        for (size_t i = 0; i < m_NewMarkerCallbacks.size(); ++i)
        {
            const CallbackEntry<NewMarkerCallback> entry = m_NewMarkerCallbacks[i];
            entry.callback(marker, entry.userData);
        }
    }

    void ProfilerManager::RegisterMarkerCallback(MarkerCallbackRecord* record, Marker* marker)
    {
        AutoWriteLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
        record->next.store(marker->m_Callback.load(std::memory_order_relaxed), std::memory_order_relaxed);
        marker->m_Callback.store(record, std::memory_order_release);
    }

    void ProfilerManager::UnregisterMarkerCallback(MarkerCallbackRecord* record, Marker* marker)
    {
        AutoWriteLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
        // The record keeps its own link, so a sample walking the chain right
        // now still reaches the records behind it.
        std::atomic<MarkerCallbackRecord*>* link = &marker->m_Callback;
        for (MarkerCallbackRecord* current = link->load(std::memory_order_relaxed); current != nullptr; current = link->load(std::memory_order_relaxed))
        {
            if (current == record)
            {
                link->store(record->next.load(std::memory_order_relaxed), std::memory_order_release);
                return;
            }
            link = &current->next;
        }
    }

    void ProfilerManager::RegisterNewMarkerCallback(NewMarkerCallback callback, void* userData)
    {
        Mutex::AutoLock markerLock(m_MarkerMutex);
        m_NewMarkerCallbacks.push_back(CallbackEntry<NewMarkerCallback>{ callback, userData });
        m_NewMarkerCallbacksCount.store(m_NewMarkerCallbacks.size(), std::memory_order_relaxed);
        // Only the new listener hears of what exists: the others heard already.
        for (size_t i = 0; i < m_Markers.size(); ++i)
            callback(m_Markers[i].marker, userData);
    }

    void ProfilerManager::UnregisterNewMarkerCallback(NewMarkerCallback callback, void* userData)
    {
        Mutex::AutoLock markerLock(m_MarkerMutex);
        EraseFirst(m_NewMarkerCallbacks, callback, userData);
        m_NewMarkerCallbacksCount.store(m_NewMarkerCallbacks.size(), std::memory_order_relaxed);
    }

    void ProfilerManager::RegisterNewCategoryCallback(NewCategoryCallback callback, void* userData)
    {
        Mutex::AutoLock lock(m_CategoryMutex);
        m_NewCategoryCallbacks.push_back(CallbackEntry<NewCategoryCallback>{ callback, userData });
        for (uint16_t category = 0; category < kCategoriesCount; ++category)
            callback(category, userData);
    }

    void ProfilerManager::UnregisterNewCategoryCallback(NewCategoryCallback callback, void* userData)
    {
        Mutex::AutoLock lock(m_CategoryMutex);
        EraseFirst(m_NewCategoryCallbacks, callback, userData);
    }

    void ProfilerManager::RegisterNewFrameCallback(NewFrameCallback callback, void* userData)
    {
        Mutex::AutoLock lock(m_FrameMutex);
        m_NewFrameCallbacks.push_back(CallbackEntry<NewFrameCallback>{ callback, userData });
    }

    void ProfilerManager::UnregisterNewFrameCallback(NewFrameCallback callback, void* userData)
    {
        Mutex::AutoLock lock(m_FrameMutex);
        EraseFirst(m_NewFrameCallbacks, callback, userData);
    }

    void ProfilerManager::RegisterFlowCallback(FlowCallbackRecord* record)
    {
        Mutex::AutoLock lock(m_FlowMutex);
        record->next.store(m_FlowCallbacks.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_FlowCallbacks.store(record, std::memory_order_release);
    }

    void ProfilerManager::UnregisterFlowCallback(FlowCallbackRecord* record)
    {
        Mutex::AutoLock lock(m_FlowMutex);
        std::atomic<FlowCallbackRecord*>* link = &m_FlowCallbacks;
        for (FlowCallbackRecord* current = link->load(std::memory_order_relaxed); current != nullptr; current = link->load(std::memory_order_relaxed))
        {
            if (current == record)
            {
                link->store(record->next.load(std::memory_order_relaxed), std::memory_order_release);
                return;
            }
            link = &current->next;
        }
    }

    void ProfilerManager::InvokeFlowCallbacks(uint8_t flowEventType, uint32_t flowId) const
    {
        for (const FlowCallbackRecord* record = m_FlowCallbacks.load(std::memory_order_acquire); record != nullptr;
             record = record->next.load(std::memory_order_acquire))
            record->callback(flowEventType, flowId, record->userData);
    }

    void ProfilerManager::StartNewFrame()
    {
        const uint64_t ticks = GetProfilerTime();
        {
            Mutex::AutoLock lock(m_RecorderMutex);
            for (Recorder* recorder : m_Recorders)
            {
                if (recorder->IsEnabled())
                    recorder->NewFrame(ticks);
            }
            // The older list was filled two frames ago: no sample can still
            // be inside its recorders' callbacks.
            const int older = 1 - m_CurrentDisposalList;
            for (Recorder* recorder : m_DisposedRecorders[older])
                DestroyRecorder(recorder);
            m_DisposedRecorders[older].clear_dealloc();
            m_CurrentDisposalList = older;
        }

        Mutex::AutoLock lock(m_FrameMutex);
        for (size_t i = 0; i < m_NewFrameCallbacks.size(); ++i)
        {
            const CallbackEntry<NewFrameCallback> entry = m_NewFrameCallbacks[i];
            entry.callback(entry.userData);
        }
    }

    Recorder* ProfilerManager::CreateRecorder(Marker* marker)
    {
        Recorder* recorder = new (m_Label, alignof(Recorder), __FILE__, __LINE__) Recorder(marker);
        {
            Mutex::AutoLock lock(m_RecorderMutex);
            m_Recorders.push_back(recorder);
        }
        RegisterMarkerCallback(&recorder->m_CallbackRecord, marker);
        return recorder;
    }

    Recorder* ProfilerManager::CreateRecorder(core::string_ref name)
    {
        return CreateRecorder(GetOrCreateMarker(kInternal, name, Marker::kFlagPrecreated));
    }

    Recorder* ProfilerManager::GetRecorder(Marker* marker) const
    {
        if (marker == nullptr)
            return nullptr;
        AutoReadLockT<ReadWriteSpinLock> indexLock(m_IndexLock);
        for (const MarkerCallbackRecord* record = marker->GetCallback(); record != nullptr; record = record->next.load(std::memory_order_acquire))
        {
            if (record->callback == &Recorder::SampleCallback)
                return static_cast<Recorder*>(record->userData);
        }
        return nullptr;
    }

    Recorder* ProfilerManager::GetOrCreateRecorder(Marker* marker)
    {
        if (marker == nullptr)
            return nullptr;
        Mutex::AutoLock lock(m_RecorderMutex);
        if (Recorder* existing = GetRecorder(marker))
        {
            existing->m_RefCount.fetch_add(1, std::memory_order_relaxed);
            return existing;
        }
        Recorder* recorder = CreateRecorder(marker);
        recorder->SetEnabled(true);
        return recorder;
    }

    void ProfilerManager::DisposeRecorder(Recorder* recorder)
    {
        if (recorder == nullptr)
            return;
        Mutex::AutoLock lock(m_RecorderMutex);
        if (recorder->m_RefCount.load(std::memory_order_relaxed) == 0 || recorder->m_RefCount.fetch_sub(1, std::memory_order_relaxed) != 1)
            return;
        recorder->SetEnabled(false);
        UnregisterMarkerCallback(&recorder->m_CallbackRecord, recorder->m_Marker);
        for (size_t i = 0; i < m_Recorders.size(); ++i)
        {
            if (m_Recorders[i] == recorder)
            {
                m_Recorders.erase(m_Recorders.begin() + i);
                break;
            }
        }
        m_DisposedRecorders[m_CurrentDisposalList].push_back(recorder);
    }

    void ProfilerManager::DestroyRecorder(Recorder* recorder)
    {
        delete_internal(recorder, m_Label);
    }
}
