#pragma once
// Graphics memory that the graphics back-ends allocate outside the
// allocators (textures, buffers held by the driver), registered by address so
// that the totals and the memory profiler know about it. The total is
// MemoryManager::m_RegisteredGfxDriverMemory.

#include <stddef.h>

// relatedIdentifier groups the memory for the profiler (a texture passes its
// identifier); 0 files it under the address itself. An address registered
// twice keeps its first entry and is reported as an error.
void register_external_gfx_allocation(void* pointer, size_t size, size_t relatedIdentifier, const char* file, int line);
// An address that is not registered is ignored.
void register_external_gfx_deallocation(void* pointer, const char* file, int line);
