#pragma once
// The type-tree-driven reader: reads one object's bytes against the type tree
// stored with them, when that tree differs from the one the current code
// would generate. Each field the code asks for is looked up by name among the
// stored children of the enclosing level and its position computed from the
// stored tree, so added, removed, reordered, renamed and retyped fields still
// read. Belongs to the one thread that reads the object.

#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsTypePointer.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>

#include <type_traits>
#include <utility>

class AllowNameConversions;
struct StreamingInfo;
namespace Ozmar
{
    class Type;
}
template<class T>
class OffsetPtrArrayTransfer;
class ArrayOfManagedObjectsTransferer;
class ArrayOfManagedReferencesTransferer;
template<class T, size_t N>
struct StaticArrayTransfer;

class SafeBinaryRead : public TransferBase
{
public:
    // One open level: a field, structure or array.
    struct StackedInfo
    {
        TypeTreeIterator type;
        const char* currentTypeName; // keys the rename lookup of the level's children
        int64_t bytePosition;
        int version; // declared by the code with SetVersion
        int64_t cachedBytePosition;
        TypeTreeIterator cachedIterator; // where the next child search starts
    };

    // One open array: which element the next lookup of its element node returns.
    struct ArrayPositionInfo
    {
        int arrayPosition;
        int64_t cachedBytePosition;
        int cachedArrayPosition;
    };

    // Results of BeginTransfer.
    enum
    {
        kNotFound = 0,
        kMatchesType = 1,
        kFastPathMatchesType = 2,
        kNeedConversion = -1
    };

    SafeBinaryRead();

    // Records the stored root and the object's place in the stream; the
    // caller starts the returned reader on its source over that range.
    CachedReader& Init(const TypeTreeIterator& oldBase, int64_t bytePosition, int64_t byteSize, TransferInstructionFlags flags, const MemLabelId& label);
    CachedReader& GetCachedReader() { return m_Cache; }

    int BeginTransfer(const char* name, const char* typeString, ConversionFunction** converter, bool allowTypeConversion);
    void EndTransfer();
    bool BeginArrayTransfer(const char* name, const char* typeString, int& size);
    void EndArrayTransfer();

    void SetVersion(int version);
    bool IsCurrentVersion() const;
    bool IsOldVersion(int version) const;
    bool IsVersionSmallerOrEqual(int version) const;

    bool DidReadLastProperty() const { return m_DidReadLastProperty; }
    void OverrideRootTypeName(const char* typeName);
    // Old field names this reader accepts besides the global ones (searched
    // first); null by default.
    void SetAllowNameConversions(const AllowNameConversions* conversions) { m_AllowNameConversions = conversions; }

    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferResourceImage(ActiveResourceImage targetResourceImage, const char* name, StreamingInfo& streamingInfo, void* buffer, uint32_t byteSize, uint32_t flags, const Ozmar::Type* type);

    // Advances the position past the stored data of the node.
    void Walk(const TypeTreeIterator& type, int64_t* bytePosition);

    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }
    bool DidReadLastPPtrProperty() const { return m_DidReadLastProperty; }
    // Padding is part of the stored tree: every read positions itself.
    void Align() {}

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }
    // A type is stored as an integer identifier: asking for "Type*" sends
    // every stored integer form through its converter.
    void Transfer(const Ozmar::Type*& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, "Type*", metaFlags);
    }

    // One named field. Basic values and strings of another stored type go
    // through a converter; classes, references and containers are read
    // field by field whatever their stored type name.
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, TransferMetaFlags metaFlags = kNoTransferFlags);

    // The "Array" node of the open level into the container.
    template<class T>
    void TransferSTLStyleArray(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A blob structure's counted array: the stored count into the count
    // field and fresh default storage from the array's allocator (none for
    // 0), then the elements; nothing changes when the array is not stored.
    template<class T>
    void TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // A fixed array: at most N stored elements (a negative stored count
    // counts as above N) from its start; the rest keep their values and
    // stored elements beyond N are skipped.
    template<class T, size_t N>
    void TransferSTLStyleArray(StaticArrayTransfer<T, N>& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The "Array" node of pairs into a map; a key stored twice keeps the
    // value stored first.
    template<class T>
    void TransferSTLStyleMap(T& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The "Array" node into a collection of script objects: a stored count
    // that differs from the collection's gives a new managed array, then
    // each element's commands read from its "data" node. A refused count
    // makes no array and leaves the collection as it was.
    void TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    // The "Array" node into a collection of managed references: a stored
    // count that differs gives a new array of null elements; each element's
    // ("data", "ManagedRefArrayItem") identifier waits in the registry.
    void TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags metaFlags = kNoTransferFlags);

    // A constant string into the open string node: read into a temporary
    // and assigned, also when the "Array" node is missing (which leaves it
    // empty). Characters that are not stored read as 0.
    void TransferConstantString(ConstantString& data);
    // "first" (an "int") and "second" (a constant string) of the open pair
    // node; a member that is not stored keeps its value.
    void TransferIntConstantStringPair(std::pair<int, ConstantString>& data);

    // Reads the basic value of the open level at its position.
    template<class T>
    void TransferBasicData(T& data)
    {
        m_Cache.SetPosition(static_cast<size_t>(m_CurrentStackInfo->bytePosition));
        m_Cache.Read(data);
        if (ConvertEndianess())
            SwapBasicValue(data);
    }
    // A stored bool is its byte; any byte but 0 reads as true.
    void TransferBasicData(bool& data)
    {
        uint8_t byte = 0;
        TransferBasicData(byte);
        data = byte != 0;
    }

    // The size of the object's stored data.
    int64_t GetObjectByteSize() const { return m_BaseByteSize; }
    const StackedInfo* GetCurrentStackInfo() const { return m_CurrentStackInfo; }
    const ArrayPositionInfo* GetCurrentArrayPosition() const { return m_CurrentArrayPosition; }
    // Nodes stepped over by searches and walks since Init: tests use it to
    // see that reads stay linear and that bad counts stop early.
    uint64_t GetSteppedNodeCount() const { return m_SteppedNodeCount; }

    static void RegisterConverter(const char* storedType, const char* currentType, ConversionFunction* converter);
    static void CleanupConverterTable();
    static size_t GetConverterCount();

    SafeBinaryRead(const SafeBinaryRead&) = delete;
    SafeBinaryRead& operator=(const SafeBinaryRead&) = delete;

private:
    template<class T>
    static void SwapBasicValue(T& value)
    {
        if (sizeof(T) == 2)
            SwapBytesOf<uint16_t>(value);
        else if (sizeof(T) == 4)
            SwapBytesOf<uint32_t>(value);
        else if (sizeof(T) == 8)
            SwapBytesOf<uint64_t>(value);
    }
    template<class Word, class T>
    static void SwapBytesOf(T& value)
    {
        Word word;
        memcpy(&word, &value, sizeof(Word));
        SwapEndianBytes(word);
        memcpy(&value, &word, sizeof(Word));
    }

    template<class T>
    static constexpr bool IsReadWithConverter()
    {
        // Strings of any label compare their stored type name like basic values.
        return std::is_arithmetic<T>::value || std::is_base_of<core::string, T>::value || std::is_same<T, const Ozmar::Type*>::value;
    }

    // Accepts a stored element count when it is not negative and that many
    // elements of at least minimumSize bytes fit before the object's end.
    bool AcceptStoredCount(int count, int64_t position, int64_t minimumSize);
    // Whether the array just opened can hold count stored elements (its
    // element node's byte size each, one byte when variable) before the
    // object's end; a refused count is reported as corrupt data.
    bool AcceptOpenArrayCount(int count);
    // Opens the "Array" node of the open level and reads its count; false
    // (nothing left open) when it is not stored or its count is refused. A
    // refused count leaves the container as it was, before anything is
    // allocated for it.
    bool BeginStoredArray(int& count)
    {
        if (!BeginArrayTransfer("Array", "Array", count))
            return false;
        if (AcceptOpenArrayCount(count))
            return true;
        EndArrayTransfer();
        return false;
    }
    // The elements of the open "Array" node into data's sized elements, then
    // the node is closed.
    template<class Element, class Range>
    void ReadArrayElementsAndEnd(Range& data);
    int32_t ReadCount(int64_t position);
    void ReportCorruptData();
    // A position past the object's end is reported once and held just past
    // it, so later steps cannot run away with it.
    bool StopPastEnd(int64_t& position);
    void PushLevel(const TypeTreeIterator& type, int64_t bytePosition, const char* typeString);
    bool SearchChild(const char* name, TypeTreeIterator& found, int64_t& foundPosition);
    void PositionArrayElement(const TypeTreeIterator& elementType, int64_t& position);

    CachedReader m_Cache;
    int64_t m_BaseBytePosition;
    int64_t m_BaseByteSize;
    int64_t m_BaseByteEnd;
    TypeTreeIterator m_OldBaseType;
    StackedInfo* m_CurrentStackInfo;
    ArrayPositionInfo* m_CurrentArrayPosition;
    dynamic_array<StackedInfo> m_StackInfo;
    dynamic_array<ArrayPositionInfo> m_PositionInArray;
    bool m_DidReadLastProperty;
    const AllowNameConversions* m_AllowNameConversions;
    uint64_t m_SteppedNodeCount;
};

// Constant strings cannot be filled in place: the reader's own routines.
template<>
inline void SerializeTraits<ConstantString>::Transfer<SafeBinaryRead>(ConstantString& data, SafeBinaryRead& transfer)
{
    transfer.TransferConstantString(data);
}

template<>
template<>
inline void SerializeTraits<std::pair<int, ConstantString>>::Transfer<SafeBinaryRead>(std::pair<int, ConstantString>& data, SafeBinaryRead& transfer)
{
    transfer.TransferIntConstantStringPair(data);
}

template<class T>
void SafeBinaryRead::TransferWithTypeString(T& data, const char* name, const char* typeString, TransferMetaFlags)
{
    ConversionFunction* converter = nullptr;
    const int result = BeginTransfer(name, typeString, &converter, !IsReadWithConverter<T>());
    if (result == kNotFound)
        return;
    if (result > 0)
        SerializeTraits<T>::Transfer(data, *this);
    else if (converter != nullptr)
        converter(&data, *this);
    EndTransfer();
}

template<class T>
void SafeBinaryRead::TransferSTLStyleArray(T& data, TransferMetaFlags)
{
    typedef SerializeTraits<T> Traits;
    typedef typename Traits::element_type Element;

    int count = static_cast<int>(data.size());
    if (!BeginStoredArray(count))
        return;

    Traits::ResizeSTLStyleArray(data, static_cast<size_t>(count));
    if (count == 0 || data.size() != static_cast<size_t>(count))
    {
        EndArrayTransfer();
        return;
    }

    ReadArrayElementsAndEnd<Element>(data);
}

template<class T>
void SafeBinaryRead::TransferSTLStyleArray(OffsetPtrArrayTransfer<T>& data, TransferMetaFlags)
{
    int count = static_cast<int>(data.size());
    if (!BeginStoredArray(count))
        return;
    if (!data.Resize(static_cast<uint32_t>(count)))
    {
        // No storage (no allocator, or it refused): nothing is read into it.
        ReportCorruptData();
        EndArrayTransfer();
        return;
    }
    if (count == 0)
    {
        EndArrayTransfer();
        return;
    }
    ReadArrayElementsAndEnd<T>(data);
}

template<class T, size_t N>
void SafeBinaryRead::TransferSTLStyleArray(StaticArrayTransfer<T, N>& data, TransferMetaFlags)
{
    int stored = static_cast<int>(N);
    if (!BeginArrayTransfer("Array", "Array", stored))
        return;
    data.count = static_cast<uint32_t>(stored) > N ? N : static_cast<uint32_t>(stored);
    // Nothing is allocated from the count, but the elements must be there.
    if (data.count == 0 || !AcceptOpenArrayCount(static_cast<int>(data.count)))
    {
        EndArrayTransfer();
        return;
    }
    ReadArrayElementsAndEnd<T>(data);
}

template<class Element, class Range>
void SafeBinaryRead::ReadArrayElementsAndEnd(Range& data)
{
    const char* const elementType = SerializeTraits<Element>::GetTypeString(nullptr);
    const int probe = BeginTransfer("data", elementType, nullptr, !IsReadWithConverter<Element>());
    if (probe == kFastPathMatchesType)
    {
        // Stored element type equals the current one and has a fixed size:
        // the probe's level is moved from element to element.
        const int64_t first = m_CurrentStackInfo->bytePosition;
        const int64_t elementSize = m_CurrentStackInfo->type.GetNode()->m_ByteSize;
        const TypeTreeIterator elementChildren = m_CurrentStackInfo->type.Children();
        m_CurrentArrayPosition->arrayPosition = 0;
        int64_t position = first;
        for (auto& element : data)
        {
            m_CurrentStackInfo->bytePosition = position;
            m_CurrentStackInfo->cachedBytePosition = position;
            m_CurrentStackInfo->cachedIterator = elementChildren;
            ++m_CurrentArrayPosition->arrayPosition;
            SerializeTraits<Element>::Transfer(element, *this);
            position += elementSize;
        }
        EndTransfer();
    }
    else
    {
        if (probe != kNotFound)
            EndTransfer();
        m_CurrentArrayPosition->arrayPosition = 0;
        for (auto& element : data)
            TransferWithTypeString(element, "data", elementType);
    }
    EndArrayTransfer();
}

template<class T>
void SafeBinaryRead::TransferSTLStyleMap(T& data, TransferMetaFlags)
{
    typedef typename SerializeTraits<T>::element_type Element;

    int count = static_cast<int>(data.size());
    if (!BeginArrayTransfer("Array", "Array", count))
        return;
    if (!AcceptOpenArrayCount(count))
    {
        EndArrayTransfer();
        return;
    }
    data.clear();
    // One pair for every entry: a part missing from an entry keeps what the
    // entry before it read. An entry whose pair is missing inserts nothing.
    Element element;
    const char* const elementType = SerializeTraits<Element>::GetTypeString(&element);
    for (int i = 0; i < count; ++i)
    {
        TransferWithTypeString(element, "data", elementType);
        if (DidReadLastProperty())
            data.insert(element.first, element.second);
    }
    EndArrayTransfer();
}
