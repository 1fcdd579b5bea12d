#pragma once
// The type-tree-driven reader: reads one object's bytes against the type tree
// stored with them, when that tree differs from the one the current code
// would generate. Each field the code asks for is looked up by name among the
// stored children of the enclosing level and its position computed from the
// stored tree, so added, removed, reordered, renamed and retyped fields still
// read. Belongs to the one thread that reads the object.

#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>

class AllowNameConversions;
struct StreamingInfo;
namespace Ozmar { class Type; }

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
    void TransferResourceImage(int targetResourceImage, const char* name, StreamingInfo& streamingInfo, void* buffer, uint32_t byteSize, uint32_t flags, const Ozmar::Type* type);

    // Advances the position past the stored data of the node.
    void Walk(const TypeTreeIterator& type, int64_t* bytePosition);

    bool ConvertEndianess() const { return (GetFlags() & kSwapEndianess) != 0; }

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

    int32_t ReadCount(int64_t position);
    void ReportCorruptData();
    bool IsPastEnd(int64_t position) const { return position > m_BaseByteEnd; }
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
