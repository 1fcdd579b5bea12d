#pragma once
// The profiler callbacks records for native plug-ins: hear of every
// category, marker and thread, of each new frame, attach callbacks to a
// marker's samples and, in the second version, to flow events. Shared with
// separately compiled plug-ins: field order and widths are fixed, and each
// descriptor has the layout of the profiler's own record.

#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"

#define OZMAR_IOZMARPROFILERCALLBACKS_GUID_HIGH 0x572FDB38CE3C4B1FULL
#define OZMAR_IOZMARPROFILERCALLBACKS_GUID_LOW 0xA6071A9A7C4F52D8ULL
#define OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_HIGH 0x5DEB59E88F2D4571ULL
#define OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_LOW 0x81E8583069A5E33CULL

typedef uint16_t OzmarProfilerMarkerFlags;
enum OzmarProfilerMarkerFlag_
{
    kOzmarProfilerMarkerFlagDefault = 0,
    kOzmarProfilerMarkerFlagScriptUser = 1 << 1,
    kOzmarProfilerMarkerFlagAvailabilityEditor = 1 << 2,
    kOzmarProfilerMarkerFlagAvailabilityNonDevelopment = 1 << 3,
    kOzmarProfilerMarkerFlagWarning = 1 << 4,
    kOzmarProfilerMarkerFlagScriptInvoke = 1 << 5,
    kOzmarProfilerMarkerFlagScriptEnterLeave = 1 << 6,
    kOzmarProfilerMarkerFlagCounter = 1 << 7,
    kOzmarProfilerMarkerFlagSampleGPU = 1 << 8,
    kOzmarProfilerMarkerFlagVerbosityDebug = 1 << 10
};

typedef uint16_t OzmarProfilerMarkerEventType;
enum OzmarProfilerMarkerEventType_
{
    kOzmarProfilerMarkerEventTypeBegin = 0,
    kOzmarProfilerMarkerEventTypeEnd = 1,
    kOzmarProfilerMarkerEventTypeSingle = 2
};

typedef uint8_t OzmarProfilerMarkerDataType;
enum OzmarProfilerMarkerDataType_
{
    kOzmarProfilerMarkerDataTypeNone = 0,
    kOzmarProfilerMarkerDataTypeInstanceId = 1,
    kOzmarProfilerMarkerDataTypeInt32 = 2,
    kOzmarProfilerMarkerDataTypeUInt32 = 3,
    kOzmarProfilerMarkerDataTypeInt64 = 4,
    kOzmarProfilerMarkerDataTypeUInt64 = 5,
    kOzmarProfilerMarkerDataTypeFloat = 6,
    kOzmarProfilerMarkerDataTypeDouble = 7,
    kOzmarProfilerMarkerDataTypeString = 8,   // UTF-8, size counts the terminating zero
    kOzmarProfilerMarkerDataTypeString16 = 9, // UTF-16, size in bytes with the terminating zero
    kOzmarProfilerMarkerDataTypeBlob8 = 11
};

typedef uint8_t OzmarProfilerFlowEventType;
enum OzmarProfilerFlowEventType_
{
    kOzmarProfilerFlowEventTypeBegin = 0,
    kOzmarProfilerFlowEventTypeNext = 1,
    kOzmarProfilerFlowEventTypeEnd = 2
};

typedef struct OzmarProfilerCategoryDesc
{
    uint16_t id;
    uint16_t reserved0;
    uint32_t rgbaColor;
    const char* name;
} OzmarProfilerCategoryDesc;

// The profiler's marker itself: plug-ins receive its address and pass it back.
typedef struct OzmarProfilerMarkerDesc
{
    const void* callback; // opaque
    uint32_t id;          // all ones until the profiler registered the marker
    OzmarProfilerMarkerFlags flags;
    uint16_t categoryId;
    const char* name;
    const void* metaDataDesc; // null when samples carry no metadata
} OzmarProfilerMarkerDesc;

typedef struct OzmarProfilerMarkerData
{
    OzmarProfilerMarkerDataType type;
    uint8_t reserved0;
    uint16_t reserved1;
    uint32_t size;
    const void* ptr;
} OzmarProfilerMarkerData;

typedef struct OzmarProfilerThreadDesc
{
    uint64_t threadId;
    const char* groupName;
    const char* name;
} OzmarProfilerThreadDesc;

typedef void (*IOzmarProfilerCreateCategoryCallback)(const OzmarProfilerCategoryDesc* categoryDesc, void* userData);
typedef void (*IOzmarProfilerCreateMarkerCallback)(const OzmarProfilerMarkerDesc* markerDesc, void* userData);
typedef void (*IOzmarProfilerMarkerEventCallback)(const OzmarProfilerMarkerDesc* markerDesc, OzmarProfilerMarkerEventType eventType,
    uint16_t eventDataCount, const OzmarProfilerMarkerData* eventData, void* userData);
typedef void (*IOzmarProfilerFrameCallback)(void* userData);
typedef void (*IOzmarProfilerThreadCallback)(const OzmarProfilerThreadDesc* threadDesc, void* userData);
typedef void (*IOzmarProfilerFlowEventCallback)(OzmarProfilerFlowEventType flowEventType, uint32_t flowId, void* userData);

// Every operation answers 0 on success and -1 on failure. Callbacks run on
// the thread that creates the category or marker, begins or ends the sample,
// registers the thread or starts the frame; registration reports what exists
// at once, on the registering thread.
// The ten slots both versions start with.
#define OZMAR_PROFILER_CALLBACKS_V1_SLOTS                                                                                                   \
    /* At most four at once. */                                                                                                         \
    int32_t (*RegisterCreateCategoryCallback)(IOzmarProfilerCreateCategoryCallback callback, void* userData);                          \
    int32_t (*UnregisterCreateCategoryCallback)(IOzmarProfilerCreateCategoryCallback callback, void* userData);                        \
    /* At most four at once; unregistering a pair never registered answers 0. */                                                       \
    int32_t (*RegisterCreateMarkerCallback)(IOzmarProfilerCreateMarkerCallback callback, void* userData);                              \
    int32_t (*UnregisterCreateMarkerCallback)(IOzmarProfilerCreateMarkerCallback callback, void* userData);                            \
    /* The latest attachment is called first. Unregistering with a null marker detaches from every marker; a null user data matches any. */ \
    int32_t (*RegisterMarkerEventCallback)(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData);   \
    int32_t (*UnregisterMarkerEventCallback)(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData); \
    int32_t (*RegisterFrameCallback)(IOzmarProfilerFrameCallback callback, void* userData);                                            \
    int32_t (*UnregisterFrameCallback)(IOzmarProfilerFrameCallback callback, void* userData);                                          \
    int32_t (*RegisterCreateThreadCallback)(IOzmarProfilerThreadCallback callback, void* userData);                                    \
    int32_t (*UnregisterCreateThreadCallback)(IOzmarProfilerThreadCallback callback, void* userData);

typedef struct IOzmarProfilerCallbacks
{
    OZMAR_PROFILER_CALLBACKS_V1_SLOTS
} IOzmarProfilerCallbacks;

typedef struct IOzmarProfilerCallbacksV2
{
    OZMAR_PROFILER_CALLBACKS_V1_SLOTS
    int32_t (*RegisterFlowEventCallback)(IOzmarProfilerFlowEventCallback callback, void* userData);
    int32_t (*UnregisterFlowEventCallback)(IOzmarProfilerFlowEventCallback callback, void* userData);
} IOzmarProfilerCallbacksV2;
