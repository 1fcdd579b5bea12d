#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/SerializationCaching/StreamingInfo.h"

namespace
{
    const int kStackReserve = 64;
    const int kNoCachedArrayPosition = 2147483647;

    bool IsFixedSize(const TypeTreeNode& node)
    {
        return node.m_ByteSize >= 0 && (node.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) == 0;
    }

    int64_t AlignTo4(int64_t position)
    {
        return (position + 3) & ~int64_t(3);
    }

    bool NameMatches(const char* stored, const char* requested)
    {
        return TypeTreeString(stored) == TypeTreeString(requested);
    }

    bool IsAllowedOldName(const AllowNameConversions::OldNames* names, const char* stored)
    {
        return names != nullptr && stored != nullptr && names->find(stored) != names->end();
    }
}

SafeBinaryRead::SafeBinaryRead()
    : m_BaseBytePosition(0)
    , m_BaseByteSize(0)
    , m_BaseByteEnd(0)
    , m_CurrentStackInfo(nullptr)
    , m_CurrentArrayPosition(nullptr)
    , m_StackInfo(kMemTempAlloc)
    , m_PositionInArray(kMemTempAlloc)
    , m_DidReadLastProperty(false)
    , m_AllowNameConversions(nullptr)
    , m_SteppedNodeCount(0)
{
    m_StackInfo.reserve(kStackReserve);
    m_PositionInArray.reserve(kStackReserve);
}

CachedReader& SafeBinaryRead::Init(const TypeTreeIterator& oldBase, int64_t bytePosition, int64_t byteSize, TransferInstructionFlags flags, const MemLabelId& label)
{
    SetFlags(flags);
    SetMemLabel(label);
    m_OldBaseType = oldBase;
    m_BaseBytePosition = bytePosition;
    m_BaseByteSize = byteSize;
    // One byte below the largest position, so "past the end" always has a value.
    m_BaseByteEnd = byteSize >= INT64_MAX - bytePosition ? INT64_MAX - 1 : bytePosition + byteSize;
    m_StackInfo.resize_uninitialized(0);
    m_PositionInArray.resize_uninitialized(0);
    m_CurrentStackInfo = nullptr;
    m_CurrentArrayPosition = nullptr;
    m_DidReadLastProperty = false;
    m_SteppedNodeCount = 0;
    return m_Cache;
}

void SafeBinaryRead::ReportCorruptData()
{
    // The cached reader reports the file once and reads zeros from here on.
    m_Cache.ReportOutOfBounds();
}

bool SafeBinaryRead::StopPastEnd(int64_t& position)
{
    if (position <= m_BaseByteEnd)
        return false;
    ReportCorruptData();
    position = m_BaseByteEnd + 1;
    return true;
}

bool SafeBinaryRead::AcceptStoredCount(int count, int64_t position, int64_t minimumSize)
{
    const int64_t left = m_BaseByteEnd - position;
    if (count >= 0 && left >= 0 && int64_t(count) <= left / minimumSize)
        return true;
    ReportCorruptData();
    return false;
}

bool SafeBinaryRead::AcceptOpenArrayCount(int count)
{
    // The elements start after the children stored before "data" ("size").
    const StackedInfo& array = *m_CurrentStackInfo;
    int64_t elementsStart = array.bytePosition;
    TypeTreeIterator elementNode;
    for (TypeTreeIterator child = array.type.Children(); !child.IsNull(); child = child.Next())
    {
        if (NameMatches(child.Name(), "data"))
        {
            elementNode = child;
            break;
        }
        if (IsFixedSize(*child.GetNode()))
            elementsStart += child.GetNode()->m_ByteSize;
    }
    const int64_t storedElementSize = elementNode.IsNull() ? 0 : elementNode.GetNode()->m_ByteSize;
    return AcceptStoredCount(count, elementsStart, storedElementSize > 0 ? storedElementSize : 1);
}

int32_t SafeBinaryRead::ReadCount(int64_t position)
{
    int32_t count = 0;
    m_Cache.SetPosition(static_cast<size_t>(position));
    m_Cache.Read(count);
    if (ConvertEndianess())
        SwapEndianBytes(count);
    return count;
}

void SafeBinaryRead::Walk(const TypeTreeIterator& type, int64_t* bytePosition)
{
    // Once the data was found corrupt, every read gives zeros: there is
    // nothing left to step over.
    if (m_Cache.IsOutOfBounds())
        return;
    ++m_SteppedNodeCount;
    const TypeTreeNode& node = *type.GetNode();
    // -1 marks a variable size; anything below would step backwards, and an
    // array of such elements would then never reach the object's end.
    if (node.m_ByteSize < -1)
    {
        ReportCorruptData();
        return;
    }
    if (node.m_ByteSize != -1 && (node.m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0)
    {
        *bytePosition += node.m_ByteSize;
    }
    else if (node.IsArray())
    {
        const int32_t count = ReadCount(*bytePosition);
        *bytePosition += 4;
        const TypeTreeIterator element = type.Children().Next();
        if (count < 0 || element.IsNull())
        {
            if (count != 0)
                ReportCorruptData();
        }
        else if (IsFixedSize(*element.GetNode()))
        {
            *bytePosition += int64_t(count) * element.GetNode()->m_ByteSize;
            StopPastEnd(*bytePosition);
        }
        else
        {
            for (int32_t i = 0; i < count; ++i)
            {
                const int64_t before = *bytePosition;
                Walk(element, bytePosition);
                // Past the object's end nothing more is there to step over;
                // an element of no bytes means the rest have none either.
                if (StopPastEnd(*bytePosition) || *bytePosition == before)
                    break;
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = type.Children(); !child.IsNull(); child = child.Next())
            Walk(child, bytePosition);
    }

    if (node.m_MetaFlag & kAlignBytesFlag)
        *bytePosition = AlignTo4(*bytePosition);
}

void SafeBinaryRead::PushLevel(const TypeTreeIterator& type, int64_t bytePosition, const char* typeString)
{
    StackedInfo& info = m_StackInfo.emplace_back_uninitialized();
    info.type = type;
    info.currentTypeName = typeString;
    info.bytePosition = bytePosition;
    info.version = 1;
    info.cachedBytePosition = bytePosition;
    info.cachedIterator = type.Children();
    m_CurrentStackInfo = &info;
}

bool SafeBinaryRead::SearchChild(const char* name, TypeTreeIterator& found, int64_t& foundPosition)
{
    StackedInfo& level = *m_CurrentStackInfo;

    // Resume where the last search of this level ended: fields asked for in
    // stored order cost one step each.
    int64_t position = level.cachedBytePosition;
    for (TypeTreeIterator child = level.cachedIterator; !child.IsNull(); child = child.Next())
    {
        if (NameMatches(child.Name(), name))
        {
            found = child;
            foundPosition = position;
            return true;
        }
        Walk(child, &position);
    }

    // From the first child, also accepting the names the field had before.
    const AllowNameConversions::OldNames* perReader = GetAllowNameConversions(m_AllowNameConversions, level.currentTypeName, name);
    const AllowNameConversions::OldNames* global = GetAllowNameConversions(GetGlobalAllowNameConversions(), level.currentTypeName, name);
    position = level.bytePosition;
    for (TypeTreeIterator child = level.type.Children(); !child.IsNull(); child = child.Next())
    {
        const char* stored = child.Name();
        if (NameMatches(stored, name) || IsAllowedOldName(perReader, stored) || IsAllowedOldName(global, stored))
        {
            found = child;
            foundPosition = position;
            return true;
        }
        Walk(child, &position);
    }
    return false;
}

void SafeBinaryRead::PositionArrayElement(const TypeTreeIterator& elementType, int64_t& position)
{
    ArrayPositionInfo& array = *m_CurrentArrayPosition;
    const int index = array.arrayPosition;
    const TypeTreeNode& element = *elementType.GetNode();
    if (IsFixedSize(element))
    {
        position += int64_t(index) * element.m_ByteSize;
        StopPastEnd(position);
    }
    else
    {
        int reached = 0;
        if (index >= array.cachedArrayPosition)
        {
            reached = array.cachedArrayPosition;
            position = array.cachedBytePosition;
        }
        for (; reached < index; ++reached)
        {
            Walk(elementType, &position);
            if (StopPastEnd(position))
                break;
        }
        array.cachedArrayPosition = index;
        array.cachedBytePosition = position;
    }
    ++array.arrayPosition;
}

int SafeBinaryRead::BeginTransfer(const char* name, const char* typeString, ConversionFunction** converter, bool allowTypeConversion)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastProperty = false;

    if (m_CurrentStackInfo == nullptr)
    {
        if (!NameMatches(m_OldBaseType.Name(), name))
            DebugStringToFile("name != m_OldBaseType.Name()", __FILE__, __LINE__, -1, kError);
        PushLevel(m_OldBaseType, m_BaseBytePosition, typeString);
        return kMatchesType;
    }

    TypeTreeIterator found;
    int64_t position = 0;
    if (!SearchChild(name, found, position))
        return kNotFound;

    StackedInfo& parent = *m_CurrentStackInfo;
    parent.cachedIterator = found;
    parent.cachedBytePosition = position;

    if (parent.type.GetNode()->IsArray() && found != parent.type.Children() && m_CurrentArrayPosition != nullptr)
        PositionArrayElement(found, position);

    PushLevel(found, position, typeString);

    if (!allowTypeConversion && !NameMatches(found.Type(), typeString))
    {
        if (converter != nullptr)
            *converter = FindConverter(found.Type(), typeString);
        return kNeedConversion;
    }
    return IsFixedSize(*found.GetNode()) ? kFastPathMatchesType : kMatchesType;
}

void SafeBinaryRead::EndTransfer()
{
    m_StackInfo.resize_uninitialized(m_StackInfo.size() - 1);
    m_CurrentStackInfo = m_StackInfo.empty() ? nullptr : &m_StackInfo.back();
    m_DidReadLastProperty = true;
}

bool SafeBinaryRead::BeginArrayTransfer(const char* name, const char* typeString, int& size)
{
    if (BeginTransfer(name, typeString, nullptr, false) == kNotFound)
        return false;

    ConversionFunction* converter = nullptr;
    const int sizeResult = BeginTransfer("size", "int", &converter, false);
    if (sizeResult > 0)
    {
        size = ReadCount(m_CurrentStackInfo->bytePosition);
    }
    else if (sizeResult == kNeedConversion && converter != nullptr)
    {
        converter(&size, *this);
    }
    if (sizeResult != kNotFound)
        EndTransfer();

    ArrayPositionInfo& array = m_PositionInArray.emplace_back_uninitialized();
    array.arrayPosition = 0;
    array.cachedBytePosition = -1;
    array.cachedArrayPosition = kNoCachedArrayPosition;
    m_CurrentArrayPosition = &array;
    return true;
}

void SafeBinaryRead::EndArrayTransfer()
{
    m_PositionInArray.resize_uninitialized(m_PositionInArray.size() - 1);
    m_CurrentArrayPosition = m_PositionInArray.empty() ? nullptr : &m_PositionInArray.back();
    EndTransfer();
}

void SafeBinaryRead::SetVersion(int version)
{
    m_CurrentStackInfo->version = version;
}

bool SafeBinaryRead::IsCurrentVersion() const
{
    return m_CurrentStackInfo->version == m_CurrentStackInfo->type.GetNode()->m_Version;
}

bool SafeBinaryRead::IsOldVersion(int version) const
{
    return m_CurrentStackInfo->type.GetNode()->m_Version == version;
}

bool SafeBinaryRead::IsVersionSmallerOrEqual(int version) const
{
    return m_CurrentStackInfo->type.GetNode()->m_Version <= version;
}

void SafeBinaryRead::OverrideRootTypeName(const char* typeName)
{
    if (!m_StackInfo.empty())
        m_StackInfo.back().currentTypeName = typeName;
}

void SafeBinaryRead::TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags)
{
    int count = 0;
    if (!BeginArrayTransfer(name, "TypelessData", count))
    {
        *byteSize = 0;
        return;
    }
    // The count read leaves the cached reader at the block's first byte. The
    // caller allocates that many bytes: more than the object has left is
    // refused before it does.
    if (!AcceptStoredCount(count, static_cast<int64_t>(m_Cache.GetPosition()), 1))
        count = 0;
    *byteSize = static_cast<unsigned>(count);
    EndArrayTransfer();
}

void SafeBinaryRead::TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags)
{
    if (copyData == nullptr || byteSize == 0)
        return;
    m_Cache.Read(copyData, byteSize);
}

void SafeBinaryRead::TransferResourceImage(ActiveResourceImage, const char* name, StreamingInfo& streamingInfo, void*, uint32_t, uint32_t, const Ozmar::Type*)
{
    // Only the record is read; the image bytes stay where they are.
    ConversionFunction* converter = nullptr;
    if (BeginTransfer(name, "StreamingInfo", &converter, true) == kNotFound)
        return;
    streamingInfo.Transfer(*this);
    EndTransfer();
}

void SafeBinaryRead::TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags)
{
    int count = data.size();
    if (!BeginStoredArray(count))
        return;
    if (!data.ResizeForReading(count))
    {
        // No array for the elements: nothing is read into one.
        ReportCorruptData();
        EndArrayTransfer();
        return;
    }
    const char* const elementType = data.GetElementTypeName();
    m_CurrentArrayPosition->arrayPosition = 0;
    for (ArrayOfManagedObjectsTransferer::iterator element = data.begin(), end = data.end(); element != end; ++element)
    {
        const bool ready = element.SetupManagedObjectTransferer();
        // Element nodes are read field by field whatever their stored type name.
        if (BeginTransfer("data", elementType, nullptr, true) == kNotFound)
            continue;
        if (ready)
            ExecuteSerializationCommands(element.commands, *this, element.element);
        EndTransfer();
    }
    EndArrayTransfer();
}

void SafeBinaryRead::TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags)
{
    int count = data.size();
    if (!BeginStoredArray(count))
        return;
    if (!data.ResizeForReading(count))
    {
        ReportCorruptData();
        EndArrayTransfer();
        return;
    }
    m_CurrentArrayPosition->arrayPosition = 0;
    for (int index = 0; index < count; ++index)
    {
        ManagedRefArrayItemTransferer item;
        item.arrayInfo = &data.GetArrayInfo();
        item.elementClass = data.GetElementClass();
        item.index = index;
        TransferWithTypeString(item, "data", SerializeReferenceLabels::kManagedRefArrayItemTypeLabel);
    }
    EndArrayTransfer();
}
