#pragma once
// Test support only: serialized files built byte by byte from the format's
// tables (header, type, object, script type, external and reference type
// records, user text, object data), for any format version from 2 to 20 and
// either byte order, with fields that tests override to break a file on
// purpose. Also object bytes from the streamed writer and trees generated
// from objects. Shared by the reader's tests, its fuzz target and the
// persistent manager's tests.

#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializedFileFormatVersion.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

namespace SerializedFileTestSupport
{
    // Appends values in one byte order.
    class ByteWriter
    {
    public:
        ByteWriter(dynamic_array<uint8_t>& bytes, bool bigEndian) : m_Bytes(bytes), m_BigEndian(bigEndian) {}

        template<class T>
        void Put(T value)
        {
            if (m_BigEndian)
                SwapEndianBytes(value);
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
            for (size_t i = 0; i < sizeof(T); ++i)
                m_Bytes.push_back(raw[i]);
        }
        void Bytes(const void* data, size_t size)
        {
            const uint8_t* raw = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                m_Bytes.push_back(raw[i]);
        }
        // With its terminating zero.
        void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }
        void Words(const uint32_t (&words)[4])
        {
            for (uint32_t word : words)
                Put(word);
        }
        // Zero padding to the next multiple of 4 counted from base.
        void Align4From(size_t base)
        {
            while ((m_Bytes.size() - base) % 4 != 0)
                m_Bytes.push_back(0);
        }

    private:
        dynamic_array<uint8_t>& m_Bytes;
        bool m_BigEndian;
    };

    inline void PutBigEndian32(dynamic_array<uint8_t>& bytes, size_t position, uint32_t value)
    {
        bytes[position + 0] = uint8_t(value >> 24);
        bytes[position + 1] = uint8_t(value >> 16);
        bytes[position + 2] = uint8_t(value >> 8);
        bytes[position + 3] = uint8_t(value);
    }

    struct TypeRecordDesc
    {
        int32_t persistentTypeID = 0;
        bool stripped = false; // from 16
        int16_t scriptTypeIndex = -1; // from 17
        Hash128 scriptID; // from 13, for 114, -1 or a script type index of 0 or more
        Hash128 oldTypeHash; // from 13
        // Written when the file's type-tree flag is set: rawTree when it is
        // not empty, else tree in the version's stored form, else the empty
        // blob (no nodes, no strings; versions 10 and 12 on only).
        const TypeTree* tree = nullptr;
        std::vector<uint8_t> rawTree;
    };

    struct ObjectRecordDesc
    {
        int64_t localIdentifier = 0;
        uint32_t byteStart = 0; // into SerializedFileDesc::objectData
        uint32_t byteSize = 0;
        int32_t type = 0; // from 16 the type index, up to 15 the raw type identifier
        int16_t classID = 0; // up to 15
        int16_t scriptTypeIndex = -1; // 11 to 16
        bool stripped = false; // 15 and 16
    };

    struct SerializedFileDesc
    {
        SerializedFileFormatVersion version = kCurrentSerializeVersion;
        bool bigEndian = false;
        std::string versionText = "test version"; // from 7
        int32_t targetPlatform = 24; // from 8
        uint8_t typeTreeFlag = 1; // from 13; up to 12 every record carries its tree
        std::vector<TypeRecordDesc> types;
        std::vector<ObjectRecordDesc> objects;
        std::vector<LocalSerializedObjectIdentifier> scriptTypes; // from 11
        std::vector<FileIdentifier> externals;
        std::vector<TypeRecordDesc> referenceTypes; // from 20
        std::string userInformation; // from 5
        std::vector<uint8_t> trailingMetadata; // appended after the user text

        // Object data: from 9 it starts at the data offset (the metadata end
        // rounded up to 16 unless dataOffset is set); up to 8 right after
        // the header, with the metadata block at the end of the file.
        std::vector<uint8_t> objectData;

        // Header fields written instead of the computed ones.
        bool overrideHeaderVersion = false;
        uint32_t headerVersion = 0;
        bool overrideMetadataSize = false;
        uint32_t metadataSize = 0;
        bool overrideFileSize = false;
        uint32_t fileSize = 0;
        bool overrideDataOffset = false;
        uint32_t dataOffset = 0;
        bool overrideEndianess = false;
        uint8_t endianess = 0;

        // Stored table counts written instead of the real ones
        // (kNoCountOverride: the real one).
        static constexpr int64_t kNoCountOverride = INT64_MIN;
        int64_t typeCount = kNoCountOverride;
        int64_t objectCount = kNoCountOverride;
        int64_t scriptTypeCount = kNoCountOverride;
        int64_t externalCount = kNoCountOverride;
        int64_t referenceTypeCount = kNoCountOverride;
    };

    inline int32_t StoredCount(int64_t override, size_t actual)
    {
        return override == SerializedFileDesc::kNoCountOverride ? int32_t(actual) : int32_t(override);
    }

    // The tree in the stored form of the version: the recursive form up to 9
    // and in 11, 24-byte node records in 10 and 12 to 17, 32-byte ones from 18.
    inline void AppendRecursiveNode(ByteWriter& out, const TypeTreeIterator& node, SerializedFileFormatVersion version)
    {
        const TypeTreeNode& record = *node.GetNode();
        out.Text(node.Type());
        out.Text(node.Name());
        out.Put(record.m_ByteSize);
        if (version == 2)
            out.Put(uint32_t(0));
        if (version != 3)
            out.Put(record.m_Index);
        out.Put(uint32_t(record.IsArray() ? 1 : 0));
        out.Put(uint32_t(uint16_t(record.m_Version)));
        if (version != 3)
            out.Put(record.m_MetaFlag);
        uint32_t childCount = 0;
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            ++childCount;
        out.Put(childCount);
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            AppendRecursiveNode(out, child, version);
    }

    inline std::vector<uint8_t> StoredTreeBytes(const TypeTree& tree, SerializedFileFormatVersion version, bool bigEndian)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!TypeTreeIO::UsesBlobForm(version))
        {
            ByteWriter out(bytes, bigEndian);
            AppendRecursiveNode(out, tree.Root(), version);
        }
        else
        {
            TypeTreeIO::WriteTypeTree(tree, bytes, bigEndian);
            if (version <= 17)
            {
                // Drop the 8-byte tail of every 32-byte node record.
                const size_t nodeCount = tree.GetData()->m_Nodes.size();
                dynamic_array<uint8_t> shorter(kMemTempAlloc);
                for (size_t i = 0; i < 8; ++i)
                    shorter.push_back(bytes[i]);
                for (size_t node = 0; node < nodeCount; ++node)
                {
                    for (size_t i = 0; i < 24; ++i)
                        shorter.push_back(bytes[8 + node * 32 + i]);
                }
                for (size_t i = 8 + nodeCount * 32; i < bytes.size(); ++i)
                    shorter.push_back(bytes[i]);
                bytes = shorter;
            }
        }
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    inline void WriteTypeRecord(ByteWriter& out, const SerializedFileDesc& file, const TypeRecordDesc& type)
    {
        const SerializedFileFormatVersion version = file.version;
        out.Put(type.persistentTypeID);
        if (version >= 16)
            out.Put(uint8_t(type.stripped ? 1 : 0));
        if (version >= 17)
            out.Put(type.scriptTypeIndex);
        if (version >= 13)
        {
            const int32_t lookupID = version <= 15 && type.persistentTypeID < 0 ? -1 : type.persistentTypeID;
            if (lookupID == 114 || lookupID == -1 || (version >= 17 && type.scriptTypeIndex >= 0))
                out.Words(type.scriptID.hashData.u32);
            out.Words(type.oldTypeHash.hashData.u32);
        }
        const bool hasTrees = version <= 12 || file.typeTreeFlag != 0;
        if (!hasTrees)
            return;
        if (!type.rawTree.empty())
        {
            out.Bytes(type.rawTree.data(), type.rawTree.size());
        }
        else if (type.tree != nullptr)
        {
            const std::vector<uint8_t> stored = StoredTreeBytes(*type.tree, version, file.bigEndian);
            out.Bytes(stored.data(), stored.size());
        }
        else
        {
            out.Put(uint32_t(0));
            out.Put(uint32_t(0));
        }
    }

    // The metadata block as the reader copies it: from 9 without, up to 8
    // with its leading endianness byte left out as well.
    inline dynamic_array<uint8_t> BuildMetadata(const SerializedFileDesc& file, uint32_t byteStartBase)
    {
        const SerializedFileFormatVersion version = file.version;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ByteWriter out(bytes, file.bigEndian);
        if (version >= 7)
            out.Text(file.versionText);
        if (version >= 8)
            out.Put(file.targetPlatform);
        if (version >= 13)
            out.Put(file.typeTreeFlag);
        out.Put(StoredCount(file.typeCount, file.types.size()));
        for (const TypeRecordDesc& type : file.types)
            WriteTypeRecord(out, file, type);
        if (version >= 7 && version <= 13)
            out.Put(int32_t(0));
        out.Put(StoredCount(file.objectCount, file.objects.size()));
        for (const ObjectRecordDesc& object : file.objects)
        {
            if (version >= 14)
                out.Align4From(0);
            if (version >= 14)
                out.Put(object.localIdentifier);
            else
                out.Put(int32_t(object.localIdentifier));
            out.Put(object.byteStart + byteStartBase);
            out.Put(object.byteSize);
            out.Put(object.type);
            if (version <= 15)
            {
                out.Put(object.classID);
                out.Put(version <= 10 ? int16_t(0) : object.scriptTypeIndex);
                if (version == 15)
                    out.Put(uint8_t(object.stripped ? 1 : 0));
            }
            else if (version == 16)
            {
                out.Put(object.scriptTypeIndex);
                out.Put(uint8_t(object.stripped ? 1 : 0));
            }
        }
        if (version >= 11)
        {
            out.Put(StoredCount(file.scriptTypeCount, file.scriptTypes.size()));
            for (const LocalSerializedObjectIdentifier& script : file.scriptTypes)
            {
                out.Put(script.localSerializedFileIndex);
                if (version >= 14)
                {
                    out.Align4From(0);
                    out.Put(script.localIdentifierInFile);
                }
                else
                {
                    out.Put(int32_t(script.localIdentifierInFile));
                }
            }
        }
        out.Put(StoredCount(file.externalCount, file.externals.size()));
        for (const FileIdentifier& external : file.externals)
        {
            if (version >= 6)
                out.Text("");
            if (version >= 5)
            {
                out.Words(external.guid.data);
                out.Put(external.type);
            }
            out.Text(external.pathName.c_str());
        }
        if (version >= 20)
        {
            out.Put(StoredCount(file.referenceTypeCount, file.referenceTypes.size()));
            for (const TypeRecordDesc& type : file.referenceTypes)
                WriteTypeRecord(out, file, type);
        }
        if (version >= 5)
            out.Text(file.userInformation);
        if (!file.trailingMetadata.empty())
            out.Bytes(file.trailingMetadata.data(), file.trailingMetadata.size());
        return bytes;
    }

    inline uint32_t DefaultDataOffset(size_t metadataSize)
    {
        return uint32_t((20 + metadataSize + 15) / 16 * 16);
    }

    // The whole file: header, metadata and object data as the description says.
    inline dynamic_array<uint8_t> BuildSerializedFile(const SerializedFileDesc& file)
    {
        dynamic_array<uint8_t> bytes(20, uint8_t(0), kMemTempAlloc);
        uint32_t metadataSize = 0;
        uint32_t dataOffset = 0;
        uint8_t endianess = file.bigEndian ? 1 : 0;
        if (file.version >= 9)
        {
            const dynamic_array<uint8_t> metadata = BuildMetadata(file, 0);
            metadataSize = uint32_t(metadata.size());
            dataOffset = file.overrideDataOffset ? file.dataOffset : DefaultDataOffset(metadata.size());
            for (uint8_t byte : metadata)
                bytes.push_back(byte);
            const size_t dataStart = file.overrideDataOffset ? bytes.size() : dataOffset;
            while (bytes.size() < dataStart)
                bytes.push_back(0);
            for (uint8_t byte : file.objectData)
                bytes.push_back(byte);
            bytes[16] = file.overrideEndianess ? file.endianess : endianess;
        }
        else
        {
            for (uint8_t byte : file.objectData)
                bytes.push_back(byte);
            const dynamic_array<uint8_t> metadata = BuildMetadata(file, 20);
            bytes.push_back(file.overrideEndianess ? file.endianess : endianess);
            for (uint8_t byte : metadata)
                bytes.push_back(byte);
            metadataSize = uint32_t(metadata.size() + 1);
        }
        PutBigEndian32(bytes, 0, file.overrideMetadataSize ? file.metadataSize : metadataSize);
        PutBigEndian32(bytes, 4, file.overrideFileSize ? file.fileSize : uint32_t(bytes.size()));
        PutBigEndian32(bytes, 8, file.overrideHeaderVersion ? file.headerVersion : file.version);
        PutBigEndian32(bytes, 12, file.version >= 9 ? dataOffset : 0);
        return bytes;
    }

    // The object's streamed form as the writer produces it.
    inline std::vector<uint8_t> StreamedBytesOf(Object& object)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        MemoryCacheWriter memoryCache(buffer);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection::NoTarget());
        cache.InitWrite(memoryCache);
        object.VirtualRedirectTransfer(writer);
        const size_t size = cache.GetPosition();
        cache.CompleteWriting();
        return std::vector<uint8_t>(buffer.begin(), buffer.begin() + size);
    }

    // The tree the reader compares stored trees with.
    inline void GenerateTypeTreeOf(const Object& object, TypeTree& out)
    {
        TypeTreeCache::GetTypeTree(&object, TransferInstructionFlags(kSerializedFileOptionsBit | kIgnoreDebugPropertiesForIndex), out);
    }
}
