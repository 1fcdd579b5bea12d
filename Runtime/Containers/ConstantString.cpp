#include "Runtime/Containers/ConstantString.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/CommonString.h"
#include "Runtime/Misc/AllocatorLabels.h"

#include <atomic>
#include <new>
#include <stdint.h>
#include <string.h>

namespace
{
    // Header of a shared block, just before its text.
    struct SharedHeader
    {
        std::atomic<int32_t> refCount;
        MemLabelIdentifier labelIdentifier;
    };
    static_assert(sizeof(SharedHeader) == 8, "the shared text starts 8 bytes into its block");

    inline SharedHeader* HeaderOf(const char* text)
    {
        return reinterpret_cast<SharedHeader*>(const_cast<char*>(text) - sizeof(SharedHeader));
    }

    // Whatever root the caller's label named, shared texts are charged to
    // the table's root.
    inline MemLabelId SharedBlockLabel(MemLabelIdentifier identifier)
    {
        return CreateMemLabel(identifier, &GetCommonStringTable());
    }

    inline bool IsShared(const char* text)
    {
        return text != nullptr && !Ozmar::CommonString::IsInBuffer(text);
    }
}

void ConstantString::assign(const char* text, const MemLabelId& label)
{
    cleanup();

    const char* const common = GetCommonStringTable().FindCommonString(text);
    if (common != nullptr)
    {
        m_Text = common;
        return;
    }

    const size_t length = strlen(text);
    const MemLabelId blockLabel = SharedBlockLabel(label.identifier);
    char* const block = static_cast<char*>(malloc_internal(sizeof(SharedHeader) + length + 1, 16, blockLabel, kAllocateOptionNone, __FILE__, __LINE__));
    SharedHeader* const header = new (block) SharedHeader;
    header->refCount.store(1);
    header->labelIdentifier = label.identifier;
    memcpy(block + sizeof(SharedHeader), text, length + 1);
    m_Text = block + sizeof(SharedHeader);
}

void ConstantString::assign(const ConstantString& other)
{
    if (&other == this || other.m_Text == m_Text)
        return;
    // Take the reference first: other may be the last holder of our own text's block.
    if (IsShared(other.m_Text))
        HeaderOf(other.m_Text)->refCount.fetch_add(1);
    const char* const text = other.m_Text;
    cleanup();
    m_Text = text;
}

void ConstantString::create_empty()
{
    cleanup();
    m_Text = Ozmar::CommonString::BufferBegin + Ozmar::CommonString::kEmptyStringOffset;
}

void ConstantString::cleanup()
{
    if (IsShared(m_Text))
    {
        SharedHeader* const header = HeaderOf(m_Text);
        // Holders may let go on different threads; the last one frees.
        if (header->refCount.fetch_sub(1) == 1)
        {
            const MemLabelId blockLabel = SharedBlockLabel(header->labelIdentifier);
            header->~SharedHeader();
            free_alloc_internal(header, blockLabel);
        }
    }
    m_Text = nullptr;
}
