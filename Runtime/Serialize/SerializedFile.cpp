#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializedFileMetadata.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Serialize/TypeTreeQueries.h"

#include <string.h>

#include <algorithm>

namespace
{
    const uint32_t kNoEnd = 0xFFFFFFFFu;
    const uint32_t kHeaderSize = 20;
    const uint64_t kMaxFileSize = 0xFFFFFFFFull;

    void LogLoadError(const core::string& message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    uint32_t ReadBigEndian32(const uint8_t* bytes)
    {
        return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    }

    TransferInstructionFlags WithFlags(TransferInstructionFlags flags, uint32_t added)
    {
        return TransferInstructionFlags(uint32_t(flags) | added);
    }
}

SerializedFile::SerializedType::SerializedType()
    : SerializedType(nullptr, false, -1)
{
}

SerializedFile::SerializedType::SerializedType(const Ozmar::Type* type, bool isStrippedType, int16_t scriptTypeIndex)
    : m_Type(type)
    , m_IsStrippedType(isStrippedType)
    , m_MayCompare(true)
    , m_ScriptTypeIndex(scriptTypeIndex)
    , m_OldType(nullptr)
    , m_Equals(kNotCompared)
    , m_TypeDependencies(kMemSerialization)
    , m_KlassName(kMemString)
    , m_NameSpace(kMemString)
    , m_AsmName(kMemString)
    , m_Reserved(0)
{
}

SerializedFile::SerializedType::SerializedType(const SerializedType& other)
    : m_Type(other.m_Type)
    , m_ScriptID(other.m_ScriptID)
    , m_OldTypeHash(other.m_OldTypeHash)
    , m_IsStrippedType(other.m_IsStrippedType)
    , m_MayCompare(other.m_MayCompare)
    , m_ScriptTypeIndex(other.m_ScriptTypeIndex)
    , m_OldType(nullptr)
    , m_Equals(other.m_Equals.load(std::memory_order_relaxed))
    , m_TypeDependencies(other.m_TypeDependencies)
    , m_KlassName(other.m_KlassName)
    , m_NameSpace(other.m_NameSpace)
    , m_AsmName(other.m_AsmName)
    , m_Reserved(other.m_Reserved)
{
    // A tree read from a file uses shared data, so the copy only takes a
    // reference; each record still owns (and frees) its own TypeTree object.
    if (other.m_OldType != nullptr)
        m_OldType = OZMAR_NEW(TypeTree, kMemTypeTree)(*other.m_OldType);
}

SerializedFile::SerializedType::SerializedType(SerializedType&& other) noexcept
    : m_Type(other.m_Type)
    , m_ScriptID(other.m_ScriptID)
    , m_OldTypeHash(other.m_OldTypeHash)
    , m_IsStrippedType(other.m_IsStrippedType)
    , m_MayCompare(other.m_MayCompare)
    , m_ScriptTypeIndex(other.m_ScriptTypeIndex)
    , m_OldType(other.m_OldType)
    , m_Equals(other.m_Equals.load(std::memory_order_relaxed))
    , m_TypeDependencies(other.m_TypeDependencies)
    , m_KlassName(other.m_KlassName)
    , m_NameSpace(other.m_NameSpace)
    , m_AsmName(other.m_AsmName)
    , m_Reserved(other.m_Reserved)
{
    other.m_OldType = nullptr;
}

SerializedFile::SerializedType::~SerializedType()
{
    if (m_OldType != nullptr)
        OZMAR_DELETE(m_OldType, kMemTypeTree);
}

int32_t SerializedFile::SerializedType::GetPersistentTypeID() const
{
    return m_Type != nullptr ? m_Type->GetPersistentTypeID() : -1;
}

SerializedFile::SerializedFile(const MemLabelId& label)
    : m_MemLabel(label)
    , m_ObjectMemLabel(kMemBaseObject)
    , m_ReadOffset(0)
    , m_ReadEnd(kNoEnd)
    , m_Object(label)
    , m_FileEndianess(0)
    , m_KeepLoaded(0)
    , m_Options(kSerializedFileOptionsBit)
    , m_EnableTypeTree(1)
    , m_TargetPlatform(-2)
    , m_ScriptTypes(label)
    , m_Externals(label)
    , m_ReadFile(nullptr)
    , m_OwnReadFile(nullptr)
    , m_RefCount(1)
{
}

SerializedFile::~SerializedFile()
{
    if (m_OwnReadFile != nullptr)
        OZMAR_DELETE(m_OwnReadFile, m_MemLabel);
    for (ResourceImage*& image : m_ResourceImageGroup.resourceImages)
    {
        if (image != nullptr)
            OZMAR_DELETE(image, kMemFile);
    }
}

void SerializedFile::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~SerializedFile();
    free_alloc_internal(this, kMemSerialization);
}

SerializedFileLoadError SerializedFile::InitializeRead(const core::string& path, ResourceImageGroup& resourceImages, uint32_t cacheSize, bool prefetch,
    TransferInstructionFlags options, uint32_t readOffset, uint32_t readEnd)
{
    const bool pushed = push_allocation_root(m_MemLabel, false);
    m_ReadOffset = readOffset;
    m_OwnReadFile = OZMAR_NEW(FileCacherRead, m_MemLabel)(m_MemLabel, path, cacheSize, prefetch);
    m_ReadFile = m_OwnReadFile;

    SerializedFileLoadError result = kSerializedFileLoadError_None;
    const uint64_t fileLength = m_ReadFile->GetFileLength();
    if (fileLength >= kMaxFileSize)
    {
        result = kSerializedFileLoadError_MaxFileSizeExceeded;
        PrintSerializedFileLoadError(path, fileLength, result);
    }
    else
    {
        m_ReadEnd = readEnd == kNoEnd ? uint32_t(fileLength) : readEnd;
        for (int i = 0; i < ResourceImageGroup::kSlotCount; ++i)
        {
            m_ResourceImageGroup.resourceImages[i] = resourceImages.resourceImages[i];
            resourceImages.resourceImages[i] = nullptr;
        }
        result = FinalizeInit(options);
        if (result != kSerializedFileLoadError_None)
            PrintSerializedFileLoadError(path, fileLength, result);
    }
    if (pushed)
        pop_allocation_root();
    return result;
}

SerializedFileLoadError SerializedFile::FinalizeInit(TransferInstructionFlags options)
{
    m_FileEndianess = (uint32_t(options) & kSwapEndianess) != 0 ? 1 : 0;
    m_Options = WithFlags(options, kSerializedFileOptionsBit);
    if (m_ReadFile == nullptr)
        return kSerializedFileLoadError_None;
    return ReadHeader();
}

SerializedFileLoadError SerializedFile::ReadHeader()
{
    // The readable range never reaches past the source, whatever end the
    // caller named.
    const uint64_t sourceLength = m_ReadFile->GetFileLength();
    const uint64_t readEnd = std::min<uint64_t>(m_ReadEnd, sourceLength);
    const uint64_t readOffset = m_ReadOffset;
    if (readEnd < kHeaderSize || readOffset > readEnd - kHeaderSize)
        return kSerializedFileLoadError_Unknown;

    uint8_t header[kHeaderSize];
    m_ReadFile->DirectRead(header, size_t(readOffset), kHeaderSize);
    const uint32_t metadataSize = ReadBigEndian32(header + 0);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const SerializedFileFormatVersion version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);

    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return kSerializedFileLoadError_Unknown;
    if (version > kCurrentSerializeVersion)
        return kSerializedFileLoadError_HigherSerializedFileVersion;

    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint8_t endianess = 0;
    if (version >= 9)
    {
        if (readOffset + fileSize > readEnd || fileSize < dataOffset || fileSize == 0 || fileSize == 0xFFFFFFFFu)
            return kSerializedFileLoadError_Unknown;
        // The metadata must lie inside the file and before the object data.
        const uint64_t metadataEnd = uint64_t(kHeaderSize) + metadataSize;
        if (metadataEnd > fileSize || (dataOffset != 0 && metadataEnd > dataOffset))
            return kSerializedFileLoadError_Unknown;
        endianess = header[16];
        metadataStart = readOffset + kHeaderSize;
        metadataLength = metadataSize;
    }
    else
    {
        if (metadataSize == 0 || readOffset + fileSize > readEnd || metadataSize > fileSize)
            return kSerializedFileLoadError_Unknown;
        const uint64_t endianessPosition = readOffset + fileSize - metadataSize;
        m_ReadFile->DirectRead(&endianess, size_t(endianessPosition), 1);
        metadataStart = endianessPosition + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
    }
    if (endianess > 1)
        return kSerializedFileLoadError_Unknown;
    m_FileEndianess = endianess;

    // Zero-filled, so a short read can never hand out old heap bytes.
    dynamic_array<uint8_t> metadata(size_t(metadataLength), uint8_t(0), kMemSerialization);
    if (metadataLength != 0)
        m_ReadFile->DirectRead(metadata.data(), size_t(metadataStart), size_t(metadataLength));

    SerializedFileMetadata reader(*this);
    const bool read = endianess != 0 ? reader.Read<true>(version, dataOffset, metadata.data(), metadata.data() + metadata.size(), fileSize)
                                     : reader.Read<false>(version, dataOffset, metadata.data(), metadata.data() + metadata.size(), fileSize);
    if (!read)
        return kSerializedFileLoadError_Unknown;
    PatchRemapDeprecatedClasses();
    return kSerializedFileLoadError_None;
}

namespace
{
    const int32_t kTerrainPersistentTypeID = 218;
    const int64_t kTerrainLocalIdentifier = 12000;

    int RemapToBuiltinPersistentTypeID(const FileIdentifier& file, int64_t localIdentifier)
    {
        if (localIdentifier != kTerrainLocalIdentifier)
            return -1;
        if (file.guid == OzmarGUID(0, 0, 14, 0) || file.pathName == "library/ozmar default resources")
            return kTerrainPersistentTypeID;
        return -1;
    }
}

void SerializedFile::PatchRemapDeprecatedClasses()
{
    for (ObjectEntry& entry : m_Object)
    {
        const uint32_t oldIndex = entry.info.typeID;
        const SerializedType& record = m_Types[oldIndex];
        int newID = -1;
        if (record.m_Type == nullptr)
        {
            const int16_t scriptIndex = record.m_ScriptTypeIndex;
            if (scriptIndex < 0 || size_t(scriptIndex) >= m_ScriptTypes.size())
                continue;
            const LocalSerializedObjectIdentifier& script = m_ScriptTypes[size_t(scriptIndex)];
            if (script.localSerializedFileIndex < 1 || size_t(script.localSerializedFileIndex) > m_Externals.size())
                continue;
            newID = RemapToBuiltinPersistentTypeID(m_Externals[size_t(script.localSerializedFileIndex - 1)], script.localIdentifierInFile);
            if (newID == -1)
                continue;
        }
        else
        {
            const int oldID = record.m_Type->GetPersistentTypeID();
            newID = RemapPersistentTypeIDToNewPersistentTypeID(oldID);
            if (newID == oldID)
                continue;
        }
        const Ozmar::Type* newType = SerializedFileMetadata::FindTypeOrGetStub(newID);
        entry.info.typeID = uint32_t(FindOrCreateSerializedTypeForOzmarType(m_Types, newType, record.m_IsStrippedType, -1, int(oldIndex)));
    }
}

int SerializedFile::FindOrCreateSerializedTypeForOzmarType(TypeVector& types, const Ozmar::Type* type, bool isStripped, int16_t scriptTypeIndex,
    int sourceIndex)
{
    const int32_t typeID = type != nullptr ? type->GetPersistentTypeID() : -1;
    for (size_t i = 0; i < types.size(); ++i)
    {
        const SerializedType& candidate = types[i];
        if (candidate.GetPersistentTypeID() != typeID || candidate.m_IsStrippedType != isStripped || candidate.m_ScriptTypeIndex != scriptTypeIndex)
            continue;
        if (sourceIndex < 0 || types[size_t(sourceIndex)].GetPersistentTypeID() == typeID)
            return int(i);
    }

    SerializedType created(type, isStripped, scriptTypeIndex);
    if (sourceIndex >= 0)
    {
        const SerializedType& source = types[size_t(sourceIndex)];
        if (source.m_OldTypeHash != created.m_OldTypeHash)
        {
            // The tree's data is shared with the source record, not copied.
            if (source.m_OldType != nullptr)
                created.m_OldType = OZMAR_NEW(TypeTree, kMemTypeTree)(*source.m_OldType);
            created.m_OldTypeHash = source.m_OldTypeHash;
        }
    }
    types.push_back(std::move(created));
    return int(types.size() - 1);
}

const SerializedFile::ObjectEntry* SerializedFile::FindObject(int64_t localIdentifier) const
{
    const ObjectEntry* begin = m_Object.begin();
    const ObjectEntry* end = m_Object.end();
    const ObjectEntry* found = std::lower_bound(begin, end, localIdentifier,
        [](const ObjectEntry& entry, int64_t identifier) { return entry.localIdentifier < identifier; });
    if (found == end || found->localIdentifier != localIdentifier)
        return nullptr;
    return found;
}

bool SerializedFile::IsAvailable(int64_t localIdentifier) const
{
    return FindObject(localIdentifier) != nullptr;
}

const Ozmar::Type* SerializedFile::GetTypeIfExists(int64_t localIdentifier) const
{
    const ObjectEntry* entry = FindObject(localIdentifier);
    return entry != nullptr ? m_Types[entry->info.typeID].m_Type : nullptr;
}

const Ozmar::Type* SerializedFile::GetType(int64_t localIdentifier) const
{
    const ObjectEntry* entry = FindObject(localIdentifier);
    AssertMsg(entry != nullptr, "The object %lld is not in the file; check IsAvailable first.", (long long)localIdentifier);
    return entry != nullptr ? m_Types[entry->info.typeID].m_Type : nullptr;
}

int64_t SerializedFile::GetHighestID() const
{
    return m_Object.empty() ? 0 : m_Object.back().localIdentifier;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int64_t>& out) const
{
    out.reserve(out.size() + m_Object.size());
    for (const ObjectEntry& entry : m_Object)
    {
        const Ozmar::Type* type = m_Types[entry.info.typeID].m_Type;
        if (type != nullptr && type->GetFactory() != nullptr)
            out.push_back(entry.localIdentifier);
    }
}

bool SerializedFile::GetProduceData(int64_t localIdentifier, const Ozmar::Type*& type, LocalSerializedObjectIdentifier& scriptIdentifier,
    MemLabelId& label) const
{
    const ObjectEntry* entry = FindObject(localIdentifier);
    if (entry == nullptr)
        return false;
    const SerializedType& record = m_Types[entry->info.typeID];
    type = record.m_Type;
    if (record.m_ScriptTypeIndex >= 0 && size_t(record.m_ScriptTypeIndex) < m_ScriptTypes.size())
    {
        scriptIdentifier = m_ScriptTypes[size_t(record.m_ScriptTypeIndex)];
    }
    else
    {
        scriptIdentifier.localSerializedFileIndex = -1;
        scriptIdentifier.localIdentifierInFile = 0;
    }
    label = m_MemLabel;
    return true;
}

void SerializedFile::AddExternalRef(const FileIdentifier& identifier)
{
    m_Externals.emplace_back(identifier);
}

bool SerializedFile::TypeNeedsRemappingToNewTypeForBuild(const Ozmar::Type* type)
{
    if (type == nullptr)
        return false;
    return RemapPersistentTypeIDToNewPersistentTypeID(type->GetPersistentTypeID()) != type->GetPersistentTypeID();
}

void SerializedFile::ReadObject(int64_t localIdentifier, ObjectCreationMode mode, bool isPersistent, const TypeTree** oldTypeTree, bool* safeLoaded,
    Object& object)
{
    if (safeLoaded != nullptr)
        *safeLoaded = false;
    const ObjectEntry* entry = FindObject(localIdentifier);
    if (entry == nullptr)
        return;
    const ObjectInfo& info = entry->info;
    SerializedType& record = m_Types[info.typeID];

    if (m_EnableTypeTree && record.GetEqualityState() == SerializedType::kNotCompared && record.m_MayCompare && record.m_OldType != nullptr)
    {
        TypeTree current(kMemTypeTree);
        TypeTreeCache::GetTypeTree(&object, WithFlags(m_Options, kIgnoreDebugPropertiesForIndex), current);
        const bool same = TypeTreeQueries::IsStreamedBinaryCompatible(record.m_OldType->Root(), current.Root());
        record.SetEqualityState(same ? SerializedType::kEqual : SerializedType::kNotEqual);
    }

    uint32_t readOptions = uint32_t(m_Options) | kReadWriteFromSerializedFile;
    if (m_FileEndianess != 0)
        readOptions |= kSwapEndianess;
    if (mode == kObjectCreationFromLoadingThread)
        readOptions |= kThreadedSerialization;
    object.SetIsPersistent(isPersistent);

    const size_t position = size_t(m_ReadOffset) + info.byteStart;
    const TypeTree* storedTree = record.m_OldType;
    if (info.byteSize == 0)
    {
        object.Reset();
    }
    else if (storedTree != nullptr && (record.GetEqualityState() != SerializedType::kEqual || m_FileEndianess != 0))
    {
        SafeBinaryRead read;
        CachedReader& cache = read.Init(storedTree->Root(), int64_t(position), int64_t(info.byteSize), TransferInstructionFlags(readOptions), object.GetMemoryLabel());
        cache.InitRead(*m_ReadFile, position, info.byteSize);
        object.Reset();
        object.VirtualRedirectTransfer(read);
        const size_t end = cache.End();
        if (end > position + info.byteSize)
            OutOfBoundsReadingError(record.m_Type, info.byteSize, end - position, object);
        if (safeLoaded != nullptr)
            *safeLoaded = true;
    }
    else if (m_FileEndianess == 0)
    {
        StreamedBinaryRead read;
        CachedReader& cache = read.Init(TransferInstructionFlags(readOptions));
        cache.InitRead(*m_ReadFile, position, info.byteSize);
        cache.InitResourceImages(m_ResourceImageGroup);
        object.VirtualRedirectTransfer(read);
        const size_t end = cache.End();
        if (end != position + info.byteSize)
            OutOfBoundsReadingError(record.m_Type, info.byteSize, end - position, object);
    }
    else
    {
        storedTree = nullptr;
    }

    if (oldTypeTree != nullptr)
        *oldTypeTree = storedTree;
    if ((uint32_t(m_Options) & kIsBuiltinResourcesFile) != 0)
        object.SetHideFlags(Object::HideFlags(63));
}

void SerializedFile::OutOfBoundsReadingError(const Ozmar::Type* type, uint64_t expectedSize, uint64_t readSize, Object&) const
{
    const int expected = int(expectedSize);
    const int read = int(readSize);
    if (type == nullptr)
        LogLoadError(Format("Mismatched serialization in an unknown class. (Read %d bytes but expected %d bytes)", read, expected));
    else if (type->GetFactory() != nullptr)
        LogLoadError(Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)", type->GetName(), read, expected));
    else
        LogLoadError(Format("Mismatched serialization in the unknown class with type id '%d'. (Read %d bytes but expected %d bytes)", type->GetPersistentTypeID(),
            read, expected));
}

void SerializedFile::PrintSerializedFileLoadError(const core::string& path, uint64_t fileLength, SerializedFileLoadError error)
{
    switch (error)
    {
        case kSerializedFileLoadError_None:
            break;
        case kSerializedFileLoadError_HigherSerializedFileVersion:
            LogLoadError(Format("Failed to load '%s' because it was serialized with a newer version of Ozmar. (Has a higher SerializedFile version)", path.c_str()));
            break;
        case kSerializedFileLoadError_MaxFileSizeExceeded:
            LogLoadError(Format("Serialized file size of %s (%llu bytes) exceeds maximum. File name: '%s'.  Serialized files over %s (%llu bytes) cannot be "
                                "loaded by the player.  Some likely ways to reduce this are utilizing asset bundles, re-balancing asset locations, or "
                                "limiting their serialized size e.g. limiting the maximum texture sizes.",
                FormatBytes(int64_t(fileLength)).c_str(), (unsigned long long)fileLength, path.c_str(), FormatBytes(int64_t(kMaxFileSize)).c_str(),
                (unsigned long long)kMaxFileSize));
            break;
        case kSerializedFileLoadError_MergeConflicts:
            LogLoadError(Format("The file '%s' seems to have merge conflicts. Please open it in a text editor and fix the merge.\n", path.c_str()));
            break;
        case kSerializedFileLoadError_Unknown:
        default:
            LogLoadError(Format("Unknown error occurred while loading '%s'.", path.c_str()));
            break;
    }
}
