#include "Runtime/Serialize/SerializedFileMetadata.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/BuildTarget.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Utilities/BuildIdentity.h"

#include <string.h>

namespace
{
    const int32_t kScriptComponentPersistentTypeID = 114;
    // Objects of this class are always read through their stored tree.
    const int32_t kAlwaysTypeTreePersistentTypeID = 2089858483;
    const char kAssetBundleVersionNumber[] = "2";

    void LogMetadataError(const core::string& message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    // A plain cursor over the copied metadata. The first read that does not
    // fit fails it for good.
    template<bool kSwap>
    class MetadataCursor
    {
    public:
        MetadataCursor(const uint8_t* begin, const uint8_t* end) : m_Begin(begin), m_Position(begin), m_End(end), m_Failed(false) {}

        template<class T>
        bool Read(T& value)
        {
            value = T();
            if (m_Failed || BytesLeft() < sizeof(T))
                return Fail();
            memcpy(&value, m_Position, sizeof(T));
            m_Position += sizeof(T);
            if (kSwap)
                SwapEndianBytes(value);
            return true;
        }

        // Four 32-bit words, each in the file's byte order.
        bool ReadWords(uint32_t (&words)[4])
        {
            for (uint32_t& word : words)
            {
                if (!Read(word))
                    return false;
            }
            return true;
        }

        // A text ends with its zero byte inside the block; one that runs to
        // the end of the block breaks it.
        bool ReadText(core::string* text)
        {
            if (m_Failed)
                return false;
            // An empty block may have no memory behind it at all.
            if (BytesLeft() == 0)
                return Fail();
            const void* zero = memchr(m_Position, 0, BytesLeft());
            if (zero == nullptr)
                return Fail();
            const uint8_t* terminator = static_cast<const uint8_t*>(zero);
            if (text != nullptr)
                text->assign(reinterpret_cast<const char*>(m_Position), size_t(terminator - m_Position));
            m_Position = terminator + 1;
            return true;
        }

        // To the next multiple of 4 from the start of the metadata.
        bool Align4()
        {
            const size_t padding = (4 - size_t(m_Position - m_Begin) % 4) % 4;
            if (m_Failed || BytesLeft() < padding)
                return Fail();
            m_Position += padding;
            return true;
        }

        // A stored count that is not negative and whose records of at least
        // minimumRecordSize bytes fit in what is left.
        bool ReadCount(int32_t& count, size_t minimumRecordSize)
        {
            if (!Read(count))
                return false;
            if (count < 0 || uint64_t(count) * minimumRecordSize > BytesLeft())
                return Fail();
            return true;
        }

        size_t BytesLeft() const { return size_t(m_End - m_Position); }
        bool AtEnd() const { return !m_Failed && m_Position == m_End; }
        bool Failed() const { return m_Failed; }
        const uint8_t*& Position() { return m_Position; }
        const uint8_t* End() const { return m_End; }
        bool Fail()
        {
            m_Failed = true;
            return false;
        }

    private:
        const uint8_t* m_Begin;
        const uint8_t* m_Position;
        const uint8_t* m_End;
        bool m_Failed;
    };

    // Smallest stored sizes, for checking counts before reserving.
    size_t MinimumTypeRecordSize(SerializedFileFormatVersion version, bool hasTypeTree)
    {
        size_t size = 4;
        if (version >= 16)
            size += 1;
        if (version >= 17)
            size += 2;
        if (version >= 13)
            size += 16;
        if (hasTypeTree)
            size += 4;
        return size;
    }

    size_t ObjectRecordSize(SerializedFileFormatVersion version)
    {
        if (version <= 13)
            return 20;
        if (version == 14)
            return 24;
        if (version == 15)
            return 25;
        if (version == 16)
            return 23;
        return 20;
    }

    size_t MinimumExternalRecordSize(SerializedFileFormatVersion version)
    {
        size_t size = 1;
        if (version >= 6)
            size += 1;
        if (version >= 5)
            size += 16 + 4;
        return size;
    }

    template<bool kSwap>
    bool ReadType(MetadataCursor<kSwap>& cursor, SerializedFileFormatVersion version, bool hasTypeTree, SerializedFile::SerializedType& record,
        int32_t& rawPersistentTypeID)
    {
        int32_t persistentTypeID = 0;
        if (!cursor.Read(persistentTypeID))
            return false;
        rawPersistentTypeID = persistentTypeID;
        // Old files mark script types with negative identifiers.
        if (version <= 15 && persistentTypeID < 0)
            persistentTypeID = -1;

        if (version >= 16)
        {
            uint8_t stripped = 0;
            if (!cursor.Read(stripped))
                return false;
            record.m_IsStrippedType = stripped != 0;
        }
        if (version >= 17 && !cursor.Read(record.m_ScriptTypeIndex))
            return false;
        if (version >= 13)
        {
            if (persistentTypeID == kScriptComponentPersistentTypeID || persistentTypeID == -1 || record.m_ScriptTypeIndex >= 0)
            {
                if (!cursor.ReadWords(record.m_ScriptID.hashData.u32))
                    return false;
            }
            if (!cursor.ReadWords(record.m_OldTypeHash.hashData.u32))
                return false;
        }
        record.m_Type = SerializedFileMetadata::FindTypeOrGetStub(persistentTypeID);
        if (version >= 13 && persistentTypeID == kAlwaysTypeTreePersistentTypeID)
            record.SetEqualityState(SerializedFile::SerializedType::kNotEqual);

        if (hasTypeTree)
        {
            // Shareable, so records derived from this one share its data.
            TypeTree* tree = OZMAR_NEW(TypeTree, kMemTypeTree)(kMemTypeTree, true);
            if (!TypeTreeIO::ReadTypeTree(*tree, cursor.Position(), cursor.End(), version, kSwap))
            {
                OZMAR_DELETE(tree, kMemTypeTree);
                return cursor.Fail();
            }
            record.m_OldType = tree;
        }
        return true;
    }

    // Where the "m_Script" field lies in an old script component's data,
    // from the sizes of the fields before it.
    bool FindScriptFieldOffset(const TypeTree& tree, uint64_t& offset)
    {
        if (tree.IsEmpty())
            return false;
        offset = 0;
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        {
            if (strcmp(child.Name(), "m_Script") == 0)
                return true;
            const int32_t byteSize = child.GetNode()->m_ByteSize;
            if (byteSize == -1)
                return false;
            offset += uint32_t(byteSize);
            if ((child.GetNode()->m_MetaFlag & kAlignBytesFlag) != 0)
                offset = (offset + 3) & ~uint64_t(3);
        }
        return false;
    }
}

const Ozmar::Type* SerializedFileMetadata::FindTypeOrGetStub(int persistentTypeID)
{
    if (persistentTypeID == -1)
        return nullptr;
    const Ozmar::Type* type = Ozmar::Type::FindTypeByPersistentTypeID(persistentTypeID);
    return type != nullptr ? type : Ozmar::Type::GetDeserializationStubForPersistentTypeID(persistentTypeID);
}

template<bool kSwap>
bool SerializedFileMetadata::Read(SerializedFileFormatVersion version, uint32_t dataOffset, const uint8_t* begin, const uint8_t* end, uint32_t fileSize)
{
    SerializedFile& file = m_File;
    SerializedFile::TypeVector& types = file.m_Types;
    MetadataCursor<kSwap> cursor(begin, end);

    core::string versionText(kMemTempAlloc);
    if (version >= 7 && !cursor.ReadText(&versionText))
        return false;
    if (version >= 8)
    {
        int32_t platform = 0;
        if (!cursor.Read(platform))
            return false;
        file.m_TargetPlatform = platform;
        if (!IsPCStandaloneTargetPlatform(platform))
        {
            LogMetadataError(Format("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                                    "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                                    "File's Build target is: %d\n",
                platform));
            return false;
        }
    }
    file.m_EnableTypeTree = 1;
    if (version >= 13)
    {
        uint8_t enableTypeTree = 0;
        if (!cursor.Read(enableTypeTree))
            return false;
        file.m_EnableTypeTree = enableTypeTree != 0 ? 1 : 0;
    }
    const bool hasTypeTree = file.m_EnableTypeTree != 0;

    // Types.
    int32_t typeCount = 0;
    if (!cursor.Read(typeCount))
        return false;
    if (typeCount <= 0 && version <= 15)
    {
        LogMetadataError("Unable to load type information from this file.");
        return false;
    }
    if (typeCount < 0 || uint64_t(typeCount) * MinimumTypeRecordSize(version, hasTypeTree) > cursor.BytesLeft())
        return false;
    types.clear();
    types.resize(size_t(typeCount));
    // Up to 16: which records an object has used (the first use fixes the
    // record's stripped flag and script type index).
    dynamic_array<uint8_t> seen(kMemTempAlloc);
    if (version <= 16)
        seen.resize_initialized(size_t(typeCount), 0);
    // Up to 15: objects name records by the raw identifier.
    core::hash_map<int32_t, int32_t> indexOfRawID(kMemTempAlloc);
    for (int32_t i = 0; i < typeCount; ++i)
    {
        int32_t rawID = 0;
        if (!ReadType(cursor, version, hasTypeTree, types[size_t(i)], rawID))
            return false;
        if (version <= 15)
            indexOfRawID[rawID] = i;
    }

    if (version >= 7 && version <= 13)
    {
        int32_t skipped = 0;
        if (!cursor.Read(skipped))
            return false;
    }

    // Objects.
    int32_t objectCount = 0;
    if (!cursor.ReadCount(objectCount, ObjectRecordSize(version)))
        return false;
    file.m_Object.resize_uninitialized(0);
    file.m_Object.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        if (version >= 14 && !cursor.Align4())
            return false;
        int64_t localIdentifier = 0;
        if (version >= 14)
        {
            cursor.Read(localIdentifier);
        }
        else
        {
            int32_t narrow = 0;
            cursor.Read(narrow);
            localIdentifier = narrow;
        }
        uint32_t byteStart = 0;
        uint32_t byteSize = 0;
        int32_t typeField = 0;
        cursor.Read(byteStart);
        cursor.Read(byteSize);
        cursor.Read(typeField);
        int16_t classID = -1;
        int16_t scriptTypeIndex = -1;
        uint8_t stripped = 0;
        if (version <= 15)
        {
            cursor.Read(classID);
            if (version <= 10)
            {
                uint16_t skipped = 0;
                cursor.Read(skipped);
            }
            else
            {
                cursor.Read(scriptTypeIndex);
            }
            if (version == 15)
                cursor.Read(stripped);
        }
        else if (version == 16)
        {
            cursor.Read(scriptTypeIndex);
            cursor.Read(stripped);
        }
        if (cursor.Failed())
            return false;

        // The identifiers must ascend: lookups search them and the last one is the highest.
        if (!file.m_Object.empty() && localIdentifier <= file.m_Object.back().localIdentifier)
            return false;
        if (uint64_t(dataOffset) + byteStart + byteSize > fileSize)
            return false;

        int32_t typeIndex = 0;
        if (version >= 16)
        {
            if (typeField < 0 || typeField >= typeCount)
                return false;
            typeIndex = typeField;
        }
        else
        {
            core::hash_map<int32_t, int32_t>::const_iterator found = indexOfRawID.find(typeField);
            typeIndex = found != indexOfRawID.end() ? found->second : 0;
            const int32_t recordID = types[size_t(typeIndex)].GetPersistentTypeID();
            if (recordID != -1 && recordID != classID)
            {
                typeIndex = SerializedFile::FindOrCreateSerializedTypeForOzmarType(types, FindTypeOrGetStub(classID), stripped != 0, scriptTypeIndex, typeIndex);
                types[size_t(typeIndex)].m_MayCompare = false;
            }
            else if (recordID == -1)
            {
                types[size_t(typeIndex)].m_MayCompare = false;
                types[size_t(typeIndex)].m_Type = FindTypeOrGetStub(classID);
            }

            if (version <= 10 && types[size_t(typeIndex)].GetPersistentTypeID() == kScriptComponentPersistentTypeID)
            {
                const SerializedFile::SerializedType& record = types[size_t(typeIndex)];
                uint64_t offset = 0;
                if (record.m_OldType == nullptr || !FindScriptFieldOffset(*record.m_OldType, offset) || offset + 8 > byteSize)
                {
                    LogMetadataError("Script extraction failure");
                    return false;
                }
                uint32_t words[2] = { 0, 0 };
                file.m_ReadFile->DirectRead(words, size_t(uint64_t(file.m_ReadOffset) + dataOffset + byteStart + offset), sizeof(words));
                if (kSwap)
                {
                    SwapEndianBytes(words[0]);
                    SwapEndianBytes(words[1]);
                }
                LocalSerializedObjectIdentifier script;
                script.localSerializedFileIndex = int32_t(words[0]);
                script.localIdentifierInFile = int32_t(words[1]);
                size_t scriptIndex = 0;
                while (scriptIndex < file.m_ScriptTypes.size()
                    && (file.m_ScriptTypes[scriptIndex].localSerializedFileIndex != script.localSerializedFileIndex
                        || file.m_ScriptTypes[scriptIndex].localIdentifierInFile != script.localIdentifierInFile))
                    ++scriptIndex;
                if (scriptIndex == file.m_ScriptTypes.size())
                    file.m_ScriptTypes.push_back(script);
                if (scriptIndex > size_t(INT16_MAX))
                {
                    LogMetadataError("Script extraction failure");
                    return false;
                }
                scriptTypeIndex = int16_t(scriptIndex);
            }
        }

        if (version <= 16)
        {
            if (seen.size() < types.size())
                seen.resize_initialized(types.size(), 0);
            SerializedFile::SerializedType& record = types[size_t(typeIndex)];
            if (seen[size_t(typeIndex)] == 0)
            {
                record.m_IsStrippedType = stripped != 0;
                record.m_ScriptTypeIndex = scriptTypeIndex;
                seen[size_t(typeIndex)] = 1;
            }
            if (record.m_IsStrippedType != (stripped != 0))
            {
                LogMetadataError(Format("Invalid serialized file. File: \"%s\"", file.m_ReadFile->GetPathName().c_str()));
                return false;
            }
            if (record.m_ScriptTypeIndex != scriptTypeIndex)
            {
                typeIndex = SerializedFile::FindOrCreateSerializedTypeForOzmarType(types, record.m_Type, stripped != 0, scriptTypeIndex, typeIndex);
                if (seen.size() < types.size())
                    seen.resize_initialized(types.size(), 0);
                seen[size_t(typeIndex)] = 1;
            }
        }

        SerializedFile::ObjectEntry entry;
        entry.localIdentifier = localIdentifier;
        entry.info.byteStart = dataOffset + byteStart;
        entry.info.byteSize = byteSize;
        entry.info.typeID = uint32_t(typeIndex);
        file.m_Object.push_back(entry);
    }

    // Files without type trees are read by the streamed reader, so they
    // must come from exactly this engine version.
    if (objectCount > 0 && !hasTypeTree && (uint32_t(file.m_Options) & kIsBuiltinResourcesFile) == 0)
    {
        const char* lineFeed = strchr(versionText.c_str(), '\n');
        const bool matches = lineFeed != nullptr ? strcmp(lineFeed + 1, kAssetBundleVersionNumber) == 0 : versionText == GetOzmarBuildVersion();
        if (!matches)
        {
            LogMetadataError(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.", file.m_ReadFile->GetPathName().c_str(),
                GetOzmarBuildVersion(), versionText.c_str()));
            return false;
        }
    }

    // Script types.
    if (version >= 11)
    {
        int32_t scriptCount = 0;
        if (!cursor.ReadCount(scriptCount, version >= 14 ? 12 : 8))
            return false;
        file.m_ScriptTypes.reserve(file.m_ScriptTypes.size() + size_t(scriptCount));
        for (int32_t i = 0; i < scriptCount; ++i)
        {
            LocalSerializedObjectIdentifier script;
            cursor.Read(script.localSerializedFileIndex);
            if (version >= 14)
            {
                cursor.Align4();
                cursor.Read(script.localIdentifierInFile);
            }
            else
            {
                int32_t narrow = 0;
                cursor.Read(narrow);
                script.localIdentifierInFile = narrow;
            }
            if (cursor.Failed())
                return false;
            file.m_ScriptTypes.push_back(script);
        }
    }

    // Externals.
    int32_t externalCount = 0;
    if (!cursor.ReadCount(externalCount, MinimumExternalRecordSize(version)))
        return false;
    file.m_Externals.resize_initialized(size_t(externalCount));
    for (int32_t i = 0; i < externalCount; ++i)
    {
        FileIdentifier& external = file.m_Externals[size_t(i)];
        if (version >= 6)
            cursor.ReadText(nullptr);
        if (version >= 5)
        {
            cursor.ReadWords(external.guid.data);
            cursor.Read(external.type);
        }
        if (!cursor.ReadText(&external.pathName))
            return false;
    }

    // Reference types.
    if (version >= 20)
    {
        int32_t referenceCount = 0;
        if (!cursor.ReadCount(referenceCount, MinimumTypeRecordSize(version, hasTypeTree)))
            return false;
        file.m_RefTypes.clear();
        file.m_RefTypes.resize(size_t(referenceCount));
        for (int32_t i = 0; i < referenceCount; ++i)
        {
            int32_t rawID = 0;
            if (!ReadType(cursor, version, hasTypeTree, file.m_RefTypes[size_t(i)], rawID))
            {
                LogMetadataError("Unable to load reference type information from this file.");
                return false;
            }
        }
    }

    if (version >= 5 && !cursor.ReadText(nullptr))
        return false;
    if (!cursor.AtEnd())
        return false;

    // Every index must name an entry of its table.
    const SerializedFile::TypeVector* tables[] = { &file.m_Types, &file.m_RefTypes };
    for (const SerializedFile::TypeVector* table : tables)
    {
        for (const SerializedFile::SerializedType& record : *table)
        {
            if (record.m_ScriptTypeIndex >= 0 && size_t(record.m_ScriptTypeIndex) >= file.m_ScriptTypes.size())
                return false;
        }
    }
    for (const LocalSerializedObjectIdentifier& script : file.m_ScriptTypes)
    {
        if (script.localSerializedFileIndex < 0 || size_t(script.localSerializedFileIndex) > file.m_Externals.size())
            return false;
    }
    return true;
}

template bool SerializedFileMetadata::Read<false>(SerializedFileFormatVersion, uint32_t, const uint8_t*, const uint8_t*, uint32_t);
template bool SerializedFileMetadata::Read<true>(SerializedFileFormatVersion, uint32_t, const uint8_t*, const uint8_t*, uint32_t);
