#include "Runtime/Misc/PluginRegistry.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/PluginInterface/RenderingExtensions.h"
#include "Runtime/PluginInterface/ShaderCompilerExtensions.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <new>

namespace
{
    RuntimeStatic<OzmarPluginRegistry, true> gPluginRegistry(kMemManager, "Plugins", "OzmarPluginRegistry");

    // Context state of these renderers is cached by the device; a plug-in's
    // load entry may have changed it behind the device's back.
    bool CachesContextState(GfxDeviceRenderer renderer)
    {
        return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
    }
}

OzmarPluginRegistry::OzmarPluginRegistry(MemLabelId label)
    : m_Count(0)
    , m_Label(label)
{
    for (Plugin*& chunk : m_Chunks)
        chunk = nullptr;
}

OzmarPluginRegistry::~OzmarPluginRegistry()
{
    for (Plugin*& chunk : m_Chunks)
    {
        if (chunk != nullptr)
            free_alloc_internal(chunk, m_Label);
        chunk = nullptr;
    }
}

size_t OzmarPluginRegistry::ChunkOf(size_t index, size_t& offset)
{
    // Chunk k starts at kFirstChunkSize * (2^k - 1): index + kFirstChunkSize
    // has its top bit at kFirstChunkShift + k.
    const size_t shifted = index + kFirstChunkSize;
    const size_t topBit = size_t(63 - __builtin_clzll(uint64_t(shifted)));
    offset = shifted - (size_t(1) << topBit);
    return topBit - kFirstChunkShift;
}

const OzmarPluginRegistry::Plugin& OzmarPluginRegistry::Get(size_t index) const
{
    size_t offset = 0;
    const size_t chunk = ChunkOf(index, offset);
    return m_Chunks[chunk][offset];
}

bool OzmarPluginRegistry::Append(void* handle, const OzmarPluginFunctions& functions)
{
    Mutex::AutoLock lock(m_AppendLock);
    const size_t count = m_Count.load(std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i)
    {
        if (Get(i).handle == handle)
            return false;
    }
    size_t offset = 0;
    const size_t chunk = ChunkOf(count, offset);
    if (chunk >= size_t(kMaxChunks))
        return false;
    if (m_Chunks[chunk] == nullptr)
    {
        const size_t records = size_t(kFirstChunkSize) << chunk;
        m_Chunks[chunk] = static_cast<Plugin*>(malloc_internal(records * sizeof(Plugin), alignof(Plugin), m_Label,
            kAllocateOptionNone, __FILE__, __LINE__));
    }
    new (&m_Chunks[chunk][offset]) Plugin{ handle, functions };
    m_Count.store(count + 1, std::memory_order_release);
    return true;
}

OzmarPluginRegistry& GetOzmarPluginRegistry()
{
    return *gPluginRegistry;
}

void RegisterPlugin(void* handle, OzmarPluginFunctions& functions)
{
    if (!GetOzmarPluginRegistry().Append(handle, functions))
        return;

    if (functions.pluginLoad != nullptr)
    {
        GfxDeviceOwnershipScope ownership;
        functions.pluginLoad(GetOzmarInterfaces());
        GfxDevice* const device = GetGfxDevicePtr();
        if (device != nullptr && CachesContextState(device->GetRenderer()))
            device->InvalidateState();
    }

    GfxDevice* const device = GetGfxDevicePtr();
    if (device != nullptr && functions.setGraphicsDevice != nullptr)
    {
        GfxDeviceOwnershipScope ownership;
        functions.setGraphicsDevice(device->GetNativeGfxDevice(), int32_t(device->GetRenderer()), kOzmarGfxDeviceEventInitialize);
    }

    if (functions.renderingExtEvent != nullptr || functions.renderingExtQuery != nullptr)
        OzmarRenderingExtRegisterPlugin(handle, functions.renderingExtEvent, functions.renderingExtQuery);
    if (functions.shaderCompilerExtEvent != nullptr)
        OzmarShaderExtRegisterPlugin(handle, functions.shaderCompilerExtEvent);
}

uint64_t PluginsGetCount()
{
    return uint64_t(GetOzmarPluginRegistry().GetCount());
}
