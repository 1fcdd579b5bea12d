#pragma once
// profiling::ProfilerManager: the registry of markers (by name and category),
// their callback chains, recorders, and the lists of listeners told about new
// markers, categories, frames and flows. Callable from any thread.
//
// Locks, outermost first: the marker mutex (recursive: new-marker callbacks
// may create markers) serialises registrations and the new-marker callbacks;
// the index lock (reader-writer) guards the name index and the callback
// chains, and nothing is called while it is held; each other list has its own
// recursive mutex, held while its callbacks run.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Profiler/Marker.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>
#include <unordered_map>

namespace profiling
{
    class Recorder;

    enum FlowEventType : uint8_t
    {
        kFlowEventBegin = 0,
        kFlowEventNext = 1,
        kFlowEventEnd = 2,
    };

    typedef void (*FlowEventCallback)(uint8_t flowEventType, uint32_t flowId, void* userData);

    // A listener of flow events, linked at the head of the manager's list; the
    // owner keeps it alive while it is linked.
    struct FlowCallbackRecord
    {
        FlowCallbackRecord() : next(nullptr), callback(nullptr), userData(nullptr) {}
        FlowCallbackRecord(FlowEventCallback inCallback, void* inUserData) : next(nullptr), callback(inCallback), userData(inUserData) {}

        std::atomic<FlowCallbackRecord*> next;
        FlowEventCallback callback;
        void* userData;
    };

    class ProfilerManager
    {
    public:
        typedef void (*NewMarkerCallback)(Marker* marker, void* userData);
        typedef void (*NewCategoryCallback)(uint16_t category, void* userData);
        typedef void (*NewFrameCallback)(void* userData);

        // An empty registry; markers and recorders it creates, and its lists,
        // are allocated under the label (the name index under kMemProfiler).
        // The first id it gives is 0.
        explicit ProfilerManager(const MemLabelId& label);
        // Destroys the recorders and the markers it created; never touches a
        // marker registered as external.
        ~ProfilerManager();

        // The global manager: created once, then every static marker is
        // registered with it. Cleanup destroys it.
        static void Initialize();
        static void Cleanup();

        uint16_t GetCategoriesCount() const;

        // The first marker registered under the name, or null.
        Marker* GetMarker(core::string_ref name) const;
        // The marker of that name, created when absent. A precreated marker
        // (flag 0x8000) found by a request without that flag takes the
        // request's category and flags and is announced again.
        Marker* GetOrCreateMarker(uint16_t category, core::string_ref name, Marker::Flags flags);
        // Registers a marker the caller owns; when one of the same name and
        // category is registered already, the marker takes its id and that
        // one is returned.
        Marker* RegisterExternalMarker(Marker* marker);

        // Links the record at the head of the marker's chain; unlinking a
        // record that is not there does nothing.
        void RegisterMarkerCallback(MarkerCallbackRecord* record, Marker* marker);
        void UnregisterMarkerCallback(MarkerCallbackRecord* record, Marker* marker);

        // Registration reports every existing marker (or category) to the new
        // callback at once; later ones are reported to every callback.
        // Unregistration removes the first entry with the same pair.
        void RegisterNewMarkerCallback(NewMarkerCallback callback, void* userData);
        void UnregisterNewMarkerCallback(NewMarkerCallback callback, void* userData);
        // Non-zero means someone listens for markers even while no profiler records.
        size_t GetNewMarkerCallbacksCount() const { return m_NewMarkerCallbacksCount.load(std::memory_order_relaxed); }

        void RegisterNewCategoryCallback(NewCategoryCallback callback, void* userData);
        void UnregisterNewCategoryCallback(NewCategoryCallback callback, void* userData);

        void RegisterNewFrameCallback(NewFrameCallback callback, void* userData);
        void UnregisterNewFrameCallback(NewFrameCallback callback, void* userData);

        void RegisterFlowCallback(FlowCallbackRecord* record);
        void UnregisterFlowCallback(FlowCallbackRecord* record);
        bool HasFlowCallbacks() const { return m_FlowCallbacks.load(std::memory_order_relaxed) != nullptr; }
        void InvokeFlowCallbacks(uint8_t flowEventType, uint32_t flowId) const;

        // Ends the frame of every enabled recorder, destroys the recorders
        // disposed two frames ago, then calls the frame callbacks.
        void StartNewFrame();

        // A new recorder (disabled, one reference) at the head of the
        // marker's chain. By name: the marker of that name, precreated in
        // category 24 when absent.
        Recorder* CreateRecorder(Marker* marker);
        Recorder* CreateRecorder(core::string_ref name);
        // The marker's first recorder with one more reference, or a new enabled one.
        Recorder* GetOrCreateRecorder(Marker* marker);
        // The marker's first recorder (the one attached last), or null.
        Recorder* GetRecorder(Marker* marker) const;
        // Releases one reference; at none the recorder is detached, disabled
        // and destroyed at the second StartNewFrame from now.
        void DisposeRecorder(Recorder* recorder);

        ProfilerManager(const ProfilerManager&) = delete;
        ProfilerManager& operator=(const ProfilerManager&) = delete;

    private:
        struct MarkerEntry
        {
            Marker* marker;
            bool owned; // created here; external markers are never read after the caller destroys them
        };

        template<typename Callback>
        struct CallbackEntry
        {
            Callback callback;
            void* userData;
        };

        // Keys view the marker's own name.
        struct NameKey
        {
            const char* data;
            size_t size;
            bool operator==(const NameKey& other) const;
        };
        struct NameAndCategoryKey
        {
            NameKey name;
            uint16_t category;
            bool operator==(const NameAndCategoryKey& other) const { return category == other.category && name == other.name; }
        };
        struct NameKeyHash
        {
            size_t operator()(const NameKey& key) const;
            size_t operator()(const NameAndCategoryKey& key) const;
        };

        typedef stl_allocator<std::pair<const NameKey, Marker*>, kMemProfilerId> NameIndexAllocator;
        typedef stl_allocator<std::pair<const NameAndCategoryKey, Marker*>, kMemProfilerId> NameAndCategoryIndexAllocator;
        typedef std::unordered_map<NameKey, Marker*, NameKeyHash, std::equal_to<NameKey>, NameIndexAllocator> NameIndex;
        typedef std::unordered_map<NameAndCategoryKey, Marker*, NameKeyHash, std::equal_to<NameAndCategoryKey>, NameAndCategoryIndexAllocator> NameAndCategoryIndex;

        static NameKey KeyOf(core::string_ref name) { return NameKey{ name.data(), name.size() }; }

        Marker* FindByNameAndCategoryLocked(core::string_ref name, uint16_t category) const;
        // Under the marker mutex: gives the next id, indexes and announces.
        void AddMarkerLocked(Marker* marker, bool owned);
        void AnnounceMarkerLocked(Marker* marker);
        void RegisterStaticMarkers();
        void DestroyRecorder(Recorder* recorder);

        MemLabelId m_Label;

        mutable Mutex m_MarkerMutex;
        mutable ReadWriteSpinLock m_IndexLock;
        uint32_t m_NextMarkerID; // under the marker mutex
        dynamic_array<MarkerEntry> m_Markers; // registration order; under the marker mutex
        NameIndex m_ByName; // first marker of each name; under the index lock
        NameAndCategoryIndex m_ByNameAndCategory; // under the index lock
        dynamic_array<CallbackEntry<NewMarkerCallback> > m_NewMarkerCallbacks; // under the marker mutex
        std::atomic<size_t> m_NewMarkerCallbacksCount;

        Mutex m_CategoryMutex;
        dynamic_array<CallbackEntry<NewCategoryCallback> > m_NewCategoryCallbacks;

        Mutex m_FrameMutex;
        dynamic_array<CallbackEntry<NewFrameCallback> > m_NewFrameCallbacks;

        Mutex m_FlowMutex; // serialises changes; events walk the list without it
        std::atomic<FlowCallbackRecord*> m_FlowCallbacks;

        // Live recorders and the two disposal lists (the current frame's and
        // the previous one's), all under the recorder mutex.
        mutable Mutex m_RecorderMutex;
        dynamic_array<Recorder*> m_Recorders;
        dynamic_array<Recorder*> m_DisposedRecorders[2];
        int m_CurrentDisposalList;
    };

    // The global manager; null before ProfilerManager::Initialize.
    ProfilerManager* GetProfilerManagerPtr();
}
