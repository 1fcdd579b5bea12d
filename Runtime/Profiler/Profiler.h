#pragma once
// Profiler entry points. Each is cheap and has no effect while nothing
// listens: a sample only calls the callbacks registered on its marker, and
// the check for them is inline. No recording profiler exists yet, so nothing
// is ever written to a sample stream.

#include "Runtime/Profiler/Marker.h"

#include <stddef.h>
#include <stdint.h>

class Object;

namespace profiling
{
    // Calls the marker's chain from the head.
    void InvokeMarkerCallbacks(const Marker* marker, uint16_t eventType, uint16_t dataCount, const ProfilerMarkerData* data);
}

// Open and close a sample of the marker on the calling thread. The end
// reaches the callbacks also for a marker that never began.
inline void profiler_begin(const profiling::Marker* marker)
{
    if (marker->GetCallback() != nullptr)
        profiling::InvokeMarkerCallbacks(marker, profiling::kProfilerMarkerEventBegin, 0, nullptr);
}

inline void profiler_end(const profiling::Marker* marker)
{
    if (marker->GetCallback() != nullptr)
        profiling::InvokeMarkerCallbacks(marker, profiling::kProfilerMarkerEventEnd, 0, nullptr);
}

// A single-point event of the marker.
inline void profiler_sample(const profiling::Marker* marker)
{
    if (marker->GetCallback() != nullptr)
        profiling::InvokeMarkerCallbacks(marker, profiling::kProfilerMarkerEventSingle, 0, nullptr);
}

// A begin tagged with an object's instance id (callbacks do not see it).
inline void profiler_begin_instance_id(const profiling::Marker* marker, int instanceID)
{
    (void)instanceID;
    profiler_begin(marker);
}

// A begin attributed to an engine object (may be null).
inline void profiler_begin_object(const profiling::Marker* marker, const Object* object)
{
    (void)object;
    profiler_begin(marker);
}

// An event that carries metadata values (eventType: 0 begin, 1 end, 2 single).
inline void profiler_emit(const profiling::Marker* marker, uint16_t eventType, int count, const profiling::ProfilerMarkerData* data)
{
    if (marker->GetCallback() != nullptr)
        profiling::InvokeMarkerCallbacks(marker, eventType, uint16_t(count), data);
}

// A sample of the marker "Profiler.Default" named by scripts: the begin
// carries the object's instance id (0 for none), the UTF-16 name of length
// characters as passed (not copied) and the category.
void profiler_begin_default(uint16_t category, const uint16_t* name, size_t length, const Object* object);
void profiler_end_default();

// Attaching call stacks needs a recording profiler; there is none.
inline void profiler_add_callstack_to_sample() {}

// The marker of that name in the global manager, created when absent (the
// name is copied). Without a manager: a placeholder that nobody listens to.
profiling::Marker* profiler_create_marker(const char* name, uint16_t category, uint16_t flags);

// Whether a profiler instance exists / records. None records yet.
bool profiler_is_available();
bool profiler_is_enabled();
// Switches recording; with nothing that records there is nothing to switch.
void profiler_set_enabled(bool enabled);

// Memory recording mode (one global value, 0 at start): allocations are
// sampled only in modes 2 and 3.
typedef int ProfilerMemoryRecordMode;
ProfilerMemoryRecordMode profiler_get_memory_record_mode();
void profiler_set_memory_record_mode(ProfilerMemoryRecordMode mode);

// Flows link samples across threads. profiler_flow_begin returns the next
// value of a process-wide counter, or 0 when nobody listens to flows.
uint32_t profiler_flow_begin();
void profiler_flow_next(uint32_t flowId);
void profiler_flow_end(uint32_t flowId); // nothing for 0

namespace profiling
{
    // Tells a registered thread that the profiler began a frame.
    typedef void (*ProfilerThreadFrameCallback)(uint32_t frameIndex, void* userData);
}

// Registers the calling thread with the profiler instance (null names keep
// the names it has) and returns its id; 0 and nothing else without one.
uint64_t profiler_initialize_thread(const char* groupName, const char* threadName, profiling::ProfilerThreadFrameCallback frameCallback, void* userData);
// Once, after the thread's entry function returned.
void profiler_cleanup_thread();
// 0 when the calling thread is not registered or there is no profiler.
uint64_t profiler_get_thread_id();

// A new frame in the profiler manager (recorders, frame callbacks) and, when
// one exists, in the profiler instance (threads' frame callbacks).
void profiler_start_new_frame();
// A non-main thread begins frame frameIndex on its own.
void profiler_start_new_frame_separate_thread(uint32_t frameIndex);

// Makes the active profiler emit its global statistics inside the
// "Profiler.CollectGlobalStats" sample; nothing without an active profiler.
void profiler_record_global_stats();
// Need a recording profiler or GPU timing; neither exists.
inline void profiler_cleanup_gfx_resources() {}
inline void gpu_time_sample() {}

// Which part of the frame the GPU works on, for GPU samples.
extern int g_CurrentGPUSection;

// Run-time set-up and tear-down of the global profiler manager (registered
// to run with the other run-time initialisers).
void profiler_initialize();
void profiler_cleanup();

// Begins a sample when constructed and ends it when destroyed.
class ProfilerAutoHelperBase
{
public:
    explicit ProfilerAutoHelperBase(const profiling::Marker* marker) : m_Marker(marker) { profiler_begin(m_Marker); }
    ~ProfilerAutoHelperBase() { profiler_end(m_Marker); }

    ProfilerAutoHelperBase(const ProfilerAutoHelperBase&) = delete;
    ProfilerAutoHelperBase& operator=(const ProfilerAutoHelperBase&) = delete;

private:
    const profiling::Marker* m_Marker;
};

class ProfilerAutoHelper : public ProfilerAutoHelperBase
{
public:
    explicit ProfilerAutoHelper(const profiling::Marker& marker) : ProfilerAutoHelperBase(&marker) {}
};

#define PROFILER_AUTO_CONCAT_INNER(a, b) a##b
#define PROFILER_AUTO_CONCAT(a, b) PROFILER_AUTO_CONCAT_INNER(a, b)
// A sample of the marker (an lvalue) over the rest of the scope; any number
// per block or per line.
#define PROFILER_AUTO(marker) ProfilerAutoHelper PROFILER_AUTO_CONCAT(profilerAutoSample_, __COUNTER__)(marker)
