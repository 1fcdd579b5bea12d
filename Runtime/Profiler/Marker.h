#pragma once
// profiling::Marker: a named sample point with a category and flags. Markers
// are usually static objects; their construction never allocates, because the
// memory manager's own markers are constructed before anything else exists.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

namespace profiling
{
    // One metadata value of a sample: a type code, its byte size and where it
    // lies. The layout is the plug-in interface's data record (16 bytes).
    struct ProfilerMarkerData
    {
        uint8_t type;
        uint32_t size;
        const void* ptr;
    };

    // Type codes of ProfilerMarkerData.
    enum ProfilerMarkerDataType : uint8_t
    {
        kProfilerMarkerDataTypeInstanceId = 1,
        kProfilerMarkerDataTypeInt32 = 2,
        kProfilerMarkerDataTypeUInt32 = 3,
        kProfilerMarkerDataTypeInt64 = 4,
        kProfilerMarkerDataTypeUInt64 = 5,
        kProfilerMarkerDataTypeFloat = 6,
        kProfilerMarkerDataTypeDouble = 7,
        kProfilerMarkerDataTypeString = 8,
        kProfilerMarkerDataTypeString16 = 9,
        kProfilerMarkerDataTypeBlob8 = 11,
    };

    enum ProfilerMarkerEventType : uint16_t
    {
        kProfilerMarkerEventBegin = 0,
        kProfilerMarkerEventEnd = 1,
        kProfilerMarkerEventSingle = 2,
    };

    // Flag of a marker that stands in for one not created yet.
    const uint16_t kMarkerFlagPrecreated = 0x8000;

    class Marker;

    // Plug-in callbacks are C functions declared with the plug-in records,
    // which have the layout of the profiler's own: the call sites that run
    // them skip the function type check.
#if defined(__clang__)
#define PROFILER_CALLS_PLUGIN_CALLBACKS __attribute__((no_sanitize("function")))
#else
#define PROFILER_CALLS_PLUGIN_CALLBACKS
#endif

    typedef void (*MarkerEventCallback)(const Marker* marker, uint16_t eventType, uint16_t dataCount,
        const ProfilerMarkerData* data, void* userData);

    // A listener of one marker; records are chained from the marker's head.
    // The owner keeps the record alive while it is linked; `next` is atomic
    // because samples walk the chain while another thread links or unlinks.
    struct MarkerCallbackRecord
    {
        MarkerCallbackRecord() : next(nullptr), callback(nullptr), userData(nullptr) {}
        MarkerCallbackRecord(MarkerEventCallback inCallback, void* inUserData) : next(nullptr), callback(inCallback), userData(inUserData) {}

        std::atomic<MarkerCallbackRecord*> next;
        MarkerEventCallback callback;
        void* userData;
    };

    // Name and type of one metadata value a marker's samples carry.
    struct MarkerMetadataDesc
    {
        uint8_t type;
        const char* name;
    };

    class Marker
    {
    public:
        // Bit set; values other than the named ones are stored and reported unchanged.
        typedef uint16_t Flags;
        // The ten below are also the plug-in interface's marker flags.
        static constexpr Flags kFlagDefault = 0;
        static constexpr Flags kFlagScriptUser = 1 << 1;
        static constexpr Flags kFlagAvailabilityEditor = 1 << 2;
        static constexpr Flags kFlagAvailabilityNonDevelopment = 1 << 3;
        static constexpr Flags kFlagWarning = 1 << 4;
        static constexpr Flags kFlagScriptInvoke = 1 << 5;
        static constexpr Flags kFlagScriptEnterLeave = 1 << 6;
        static constexpr Flags kFlagCounter = 1 << 7;
        static constexpr Flags kFlagSampleGPU = 1 << 8;
        static constexpr Flags kFlagVerbosityDebug = 1 << 10;
        static constexpr Flags kFlagPrecreated = kMarkerFlagPrecreated;

        // Keeps the name pointer (not a copy), links the marker at the head of
        // the static chain and registers it with the global manager when that
        // exists (otherwise the manager registers the chain when it starts).
        Marker(uint16_t category, const char* name, uint16_t flags);

        // A marker in one block with a copy of the name, outside the static
        // chain; registers nothing. Freed with Destroy and the same label.
        static Marker* Create(const MemLabelId& label, uint32_t id, uint16_t category, core::basic_string_ref<char> name, uint16_t flags);
        static void Destroy(const MemLabelId& label, Marker* marker);

        // Stands in for a marker asked for while no profiler manager runs:
        // outside the static chain and never registered.
        static Marker* GetUninitializedMarker();

        const MarkerCallbackRecord* GetCallback() const { return m_Callback.load(std::memory_order_acquire); }
        uint32_t GetID() const { return m_ID; }
        Flags GetFlags() const { return m_Flags; }
        uint16_t GetCategory() const { return m_Category; }
        const char* GetName() const { return m_Name; }
        const MarkerMetadataDesc* GetMetadataDescs() const { return m_MetadataDescs; }
        const Marker* GetNextStaticMarker() const { return m_Next; }

        // Whether any callback listens to this marker. Reads as false for a
        // static marker whose constructor has not run yet (zeroed storage).
        bool IsListened() const { return m_Callback.load(std::memory_order_relaxed) != nullptr; }

    protected:
        // For markers with metadata: the derived constructor fills the
        // descriptions, then calls LinkAndRegister, so that nobody sees the
        // marker before it is complete.
        Marker(uint16_t category, const char* name, uint16_t flags, const MarkerMetadataDesc* metadataDescs);
        void LinkAndRegister();

    private:
        friend class ProfilerManager;

        struct UnlinkedTag {};
        Marker(UnlinkedTag, uint32_t id, uint16_t category, const char* name, uint16_t flags);

        Marker(const Marker&) = delete;
        Marker& operator=(const Marker&) = delete;

        // The field order is the record the profiler hands to plug-ins.
        std::atomic<MarkerCallbackRecord*> m_Callback; // written under the manager's marker lock
        uint32_t m_ID; // all ones until registered with a profiler manager
        Flags m_Flags;
        uint16_t m_Category;
        const char* m_Name;
        const MarkerMetadataDesc* m_MetadataDescs; // null when samples carry none
        Marker* m_Next; // next older static marker
    };

    // Newest marker of the static chain, or null.
    Marker* GetLastStaticMarker();

    template<typename T> struct MarkerMetadataTypeOf;
    template<> struct MarkerMetadataTypeOf<int32_t> { static const uint8_t value = kProfilerMarkerDataTypeInt32; };
    template<> struct MarkerMetadataTypeOf<uint32_t> { static const uint8_t value = kProfilerMarkerDataTypeUInt32; };
    template<> struct MarkerMetadataTypeOf<int64_t> { static const uint8_t value = kProfilerMarkerDataTypeInt64; };
    template<> struct MarkerMetadataTypeOf<uint64_t> { static const uint8_t value = kProfilerMarkerDataTypeUInt64; };
    template<> struct MarkerMetadataTypeOf<float> { static const uint8_t value = kProfilerMarkerDataTypeFloat; };
    template<> struct MarkerMetadataTypeOf<double> { static const uint8_t value = kProfilerMarkerDataTypeDouble; };
    template<> struct MarkerMetadataTypeOf<const char*> { static const uint8_t value = kProfilerMarkerDataTypeString; };
    template<> struct MarkerMetadataTypeOf<core::string> { static const uint8_t value = kProfilerMarkerDataTypeString; };

    // Markers whose samples carry one or two metadata values. The description
    // list ends with an entry whose name is null.
    template<typename T1>
    class Marker1 : public Marker
    {
    public:
        Marker1(uint16_t category, const char* name, uint16_t flags, const char* metadataName1)
            : Marker(category, name, flags, m_Descs)
            , m_Descs{ { MarkerMetadataTypeOf<T1>::value, metadataName1 }, { 0, nullptr } }
        {
            LinkAndRegister();
        }

    private:
        MarkerMetadataDesc m_Descs[2];
    };

    template<typename T1, typename T2>
    class Marker2 : public Marker
    {
    public:
        Marker2(uint16_t category, const char* name, uint16_t flags, const char* metadataName1, const char* metadataName2)
            : Marker(category, name, flags, m_Descs)
            , m_Descs{ { MarkerMetadataTypeOf<T1>::value, metadataName1 }, { MarkerMetadataTypeOf<T2>::value, metadataName2 }, { 0, nullptr } }
        {
            LinkAndRegister();
        }

    private:
        MarkerMetadataDesc m_Descs[3];
    };

    template<typename T1, typename T2, typename T3>
    class Marker3 : public Marker
    {
    public:
        Marker3(uint16_t category, const char* name, uint16_t flags, const char* metadataName1, const char* metadataName2, const char* metadataName3)
            : Marker(category, name, flags, m_Descs)
            , m_Descs{ { MarkerMetadataTypeOf<T1>::value, metadataName1 }, { MarkerMetadataTypeOf<T2>::value, metadataName2 },
                { MarkerMetadataTypeOf<T3>::value, metadataName3 }, { 0, nullptr } }
        {
            LinkAndRegister();
        }

    private:
        MarkerMetadataDesc m_Descs[4];
    };
}
