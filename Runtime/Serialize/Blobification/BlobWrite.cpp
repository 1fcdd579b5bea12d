#include "Runtime/Serialize/Blobification/BlobWrite.h"

#include <string.h>

bool IsBuildTarget64BitBlob(BuildTargetPlatform target)
{
    return target == kBuildNoTargetPlatform || target == 19 || target == 24;
}

BlobWrite::BlobWrite(dynamic_array<uint8_t, 16>& data, TransferInstructionFlags flags, BuildTargetPlatform target)
    : m_Data(data)
    , m_Target(target)
    , m_PushNext(true)
    , m_ReduceCopy(false)
    , m_Use64Ptr(IsBuildTarget64BitBlob(target))
    , m_Context(kMemTempAlloc)
{
    m_Flags = flags;
    m_Context.reserve(15);
}

void BlobWrite::Push(size_t size, const void*, size_t alignment)
{
    const size_t offset = BlobAlign(m_Data.size(), alignment);
    m_Data.resize_initialized(offset + size, 0, kResizePolicyDoubling);
    m_Context.push_back(TypeContext {offset, 0, size});
    m_PushNext = false;
}

bool BlobWrite::PushPointerRootIfPending(const void* source)
{
    if (!m_PushNext)
        return false;
    Push(8, source, 8);
    return true;
}

void BlobWrite::AlignCursor(size_t alignment)
{
    TypeContext& top = m_Context.back();
    top.position = BlobAlign(top.offset + top.position, alignment) - top.offset;
}

void BlobWrite::WriteBytes(const void* source, size_t size)
{
    TypeContext& top = m_Context.back();
    memcpy(m_Data.data() + top.offset + top.position, source, size);
    top.position += size;
}

void BlobWrite::WritePtrValueAtLocation(size_t position, ptrdiff_t value)
{
    if (m_Use64Ptr)
    {
        const int64_t wide = static_cast<int64_t>(value);
        memcpy(m_Data.data() + position, &wide, sizeof(wide));
    }
    else
    {
        const int32_t narrow = static_cast<int32_t>(value);
        memcpy(m_Data.data() + position, &narrow, sizeof(narrow));
    }
}

void BlobWrite::TransferPtrImpl(bool nonNull, ReduceCopyData* record, size_t alignment)
{
    m_PushNext = nonNull;
    TypeContext& top = m_Context.back();
    const size_t location = top.offset + top.position;
    ReduceCopyData written = {ReduceCopyData::kNone, ReduceCopyData::kNone, ReduceCopyData::kNone};
    if (nonNull)
    {
        const size_t target = BlobAlign(m_Data.size(), alignment);
        WritePtrValueAtLocation(location, static_cast<ptrdiff_t>(target) - static_cast<ptrdiff_t>(location));
        written = ReduceCopyData {location, target, m_Data.size()};
    }
    else
    {
        WritePtrValueAtLocation(location, 0);
    }
    if (record != nullptr)
        *record = written;
    top.position += PointerWidth();
}

bool BlobWrite::OverlapsUnwrittenBytes(size_t start, size_t length) const
{
    for (const TypeContext& context : m_Context)
    {
        const size_t unwrittenStart = context.offset + context.position;
        const size_t unwrittenEnd = context.offset + context.size;
        if (start < unwrittenEnd && unwrittenStart < start + length)
            return true;
    }
    return false;
}

void BlobWrite::ReduceCopyImpl(const ReduceCopyData& record, size_t alignment)
{
    if (!m_ReduceCopy || record.dataStart == ReduceCopyData::kNone || record.dataStart == 0)
        return;
    const size_t length = m_Data.size() - record.dataStart;
    if (length == 0)
        return;
    // Only bytes that are final may take the target's place: not the
    // reserved, still zero fields of blocks being written, not the slot that
    // is about to be redirected, and nothing the cut below drops.
    const uint8_t* bytes = m_Data.data();
    const size_t slotWidth = PointerWidth();
    for (size_t p = 0; p + length <= record.dataEnd; p += alignment)
    {
        if (p < record.ptrPosition + slotWidth && record.ptrPosition < p + length)
            continue;
        if (OverlapsUnwrittenBytes(p, length))
            continue;
        if (memcmp(bytes + p, bytes + record.dataStart, length) != 0)
            continue;
        WritePtrValueAtLocation(record.ptrPosition, static_cast<ptrdiff_t>(p) - static_cast<ptrdiff_t>(record.ptrPosition));
        m_Data.resize_uninitialized(record.dataEnd);
        return;
    }
}
