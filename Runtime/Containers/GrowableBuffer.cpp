#include "Runtime/Containers/GrowableBuffer.h"

#include "Runtime/Allocator/MemoryMacros.h"

static const size_t kGrowableBufferAlignment = 64;

GrowableBuffer::GrowableBuffer(const MemLabelId& label, size_t initialCapacity, size_t growStep, GrowMode mode)
    : m_Label(label)
    , m_Data(nullptr)
    , m_Capacity(initialCapacity)
    , m_Size(0)
    , m_GrowStep(growStep)
    , m_GrowMode(mode)
{
    if (initialCapacity != 0)
        m_Data = static_cast<char*>(malloc_internal(initialCapacity, kGrowableBufferAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
}

GrowableBuffer::GrowableBuffer(const GrowableBuffer& other)
    : m_Label(other.m_Label)
    , m_Data(nullptr)
    , m_Capacity(other.m_Capacity)
    , m_Size(other.m_Size)
    , m_GrowStep(other.m_GrowStep)
    , m_GrowMode(other.m_GrowMode)
{
    if (m_Capacity != 0)
    {
        m_Data = static_cast<char*>(malloc_internal(m_Capacity, kGrowableBufferAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (m_Size != 0)
            memcpy(m_Data, other.m_Data, m_Size);
    }
}

GrowableBuffer::~GrowableBuffer()
{
    if (m_Data != nullptr)
        free_alloc_internal(m_Data, m_Label);
}

void GrowableBuffer::EnlargeBuffer(size_t offset, size_t end)
{
    const size_t needed = end - offset;
    m_Capacity += needed > m_GrowStep ? needed : m_GrowStep;
    if (m_GrowMode == kGrowDoubling)
        m_Capacity *= 2;
    m_Data = static_cast<char*>(realloc_internal(m_Data, m_Capacity, kGrowableBufferAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
}
