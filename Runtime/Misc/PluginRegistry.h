#pragma once
// The registry of loaded native plug-ins: each library's handle with the
// optional entry points it exports, in registration order. Records are only
// ever appended and never move, and the count is published once a record is
// complete, so the rendering thread can walk the list while the main thread
// registers another plug-in.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/PluginInterface/Headers/IOzmarGraphics.h"
#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"
#include "Runtime/PluginInterface/Headers/IOzmarRenderingExtensions.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>

#include <atomic>

// Laid out by the audio plug-in interface; only passed through here.
struct OzmarAudioEffectDefinition;

typedef void (*OzmarPluginSetGraphicsDeviceFunc)(void* device, int32_t renderer, int32_t event);
typedef void (*OzmarPluginRenderEventFunc)(int32_t eventId);
typedef int32_t (*OzmarPluginGetAudioEffectDefinitionsFunc)(OzmarAudioEffectDefinition*** definitions);
typedef void (*OzmarPluginLoadFunc)(IOzmarInterfaces* interfaces);
typedef void (*OzmarPluginUnloadFunc)();

// A plug-in's entry points, each null when the library does not export it.
struct OzmarPluginFunctions
{
    OzmarPluginSetGraphicsDeviceFunc setGraphicsDevice = nullptr;      // "OzmarSetGraphicsDevice"
    OzmarPluginRenderEventFunc renderEvent = nullptr;                  // "OzmarRenderEvent"
    OzmarPluginGetAudioEffectDefinitionsFunc getAudioEffectDefinitions = nullptr; // "OzmarGetAudioEffectDefinitions"
    OzmarPluginLoadFunc pluginLoad = nullptr;                          // "OzmarPluginLoad"
    OzmarPluginUnloadFunc pluginUnload = nullptr;                      // "OzmarPluginUnload": kept, never called
    OzmarRenderingExtEventFunction renderingExtEvent = nullptr;        // "OzmarRenderingExtEvent"
    OzmarRenderingExtQueryFunction renderingExtQuery = nullptr;        // "OzmarRenderingExtQuery"
    OzmarShaderCompilerExtEventFunction shaderCompilerExtEvent = nullptr; // "OzmarShaderCompilerExtEvent"
};

class OzmarPluginRegistry
{
public:
    struct Plugin
    {
        void* handle;
        OzmarPluginFunctions functions;
    };

    explicit OzmarPluginRegistry(MemLabelId label);
    ~OzmarPluginRegistry();

    // Appends a record unless one with the handle exists (false then).
    // Appenders exclude each other; readers never wait.
    bool Append(void* handle, const OzmarPluginFunctions& functions);

    // Complete records only, from any thread.
    size_t GetCount() const { return m_Count.load(std::memory_order_acquire); }
    // Valid for an index below a count read before.
    const Plugin& Get(size_t index) const;

    OzmarPluginRegistry(const OzmarPluginRegistry&) = delete;
    OzmarPluginRegistry& operator=(const OzmarPluginRegistry&) = delete;

private:
    // Chunk k holds kFirstChunkSize << k records; a chunk, once made, never
    // moves, and its pointer is written before the count that reaches it.
    enum { kFirstChunkShift = 4, kFirstChunkSize = 1 << kFirstChunkShift, kMaxChunks = 40 };

    static size_t ChunkOf(size_t index, size_t& offset);

    Plugin* m_Chunks[kMaxChunks];
    std::atomic<size_t> m_Count;
    Mutex m_AppendLock;
    MemLabelId m_Label;
};

// The process-wide registry (created at run-time initialisation, released
// at run-time clean-up without any call into plug-ins).
OzmarPluginRegistry& GetOzmarPluginRegistry();

// Records the plug-in, hands it the interface registry through its load
// entry and announces the current graphics device to it, then passes its
// rendering and shader-compiler extension entries on. A handle already
// registered changes nothing.
void RegisterPlugin(void* handle, OzmarPluginFunctions& functions);

// The number of registered plug-ins.
uint64_t PluginsGetCount();
