#pragma once
// SerializedFile: one serialized file opened for reading. Opening checks the
// header and parses the metadata (type table with optional type trees, object
// table, script types, external references, reference types) into tables;
// afterwards single objects are read on demand into objects the caller has
// produced, by the streamed reader when the stored layout of the object's
// class equals the current one, else through the stored type tree.
//
// Game files are untrusted: every count, size, index and offset is checked
// before anything is allocated or read. The persistent manager serialises
// opening and object reads; the file takes no lock. Created on the heap with
// kMemSerialization and destroyed by the last Release.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/SerializedFileFormatVersion.h"
#include "Runtime/Serialize/SerializedFileLoadError.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"

#include <stdint.h>
#include <atomic>
#include <vector>

class CacheReaderBase;
class Object;
class TypeTree;
namespace Ozmar
{
    class Type;
}

class SerializedFile
{
public:
    // One type record. Copies share the stored tree's data (reference
    // counted); each record owns its own TypeTree object, so the table may
    // grow by copying.
    struct SerializedType
    {
        // Equality states: whether objects may be read by the streamed reader.
        enum
        {
            kNotCompared = -1,
            kEqual = 0,
            kNotEqual = 1,
        };

        SerializedType();
        SerializedType(const Ozmar::Type* type, bool isStrippedType, int16_t scriptTypeIndex);
        SerializedType(const SerializedType& other);
        ~SerializedType();
        SerializedType& operator=(const SerializedType&) = delete;

        const Ozmar::Type* GetType() const { return m_Type; }
        int32_t GetPersistentTypeID() const;
        int32_t GetEqualityState() const { return m_Equals.load(std::memory_order_relaxed); }
        void SetEqualityState(int32_t state) { m_Equals.store(state, std::memory_order_relaxed); }

        const Ozmar::Type* m_Type; // null for -1; a stub for unknown identifiers
        Hash128 m_ScriptID;
        Hash128 m_OldTypeHash;
        bool m_IsStrippedType;
        bool m_MayCompare; // false once the record's class was substituted
        int16_t m_ScriptTypeIndex;
        TypeTree* m_OldType; // owned, kMemTypeTree; may be null
        // Two loading threads may compare at once.
        std::atomic<int32_t> m_Equals;
        // Reference types carry these; this format fills none of them.
        dynamic_array<int32_t> m_TypeDependencies;
        core::string m_KlassName;
        core::string m_NameSpace;
        core::string m_AsmName;
        uint64_t m_Reserved;
    };

    // Byte start already includes the data offset and is relative to the
    // read offset; type index is a position in the type table.
    struct ObjectInfo
    {
        uint32_t byteStart;
        uint32_t byteSize;
        uint32_t typeID;
    };

    struct ObjectEntry
    {
        int64_t localIdentifier;
        ObjectInfo info;
    };

    typedef std::vector<SerializedType> TypeVector;
    typedef dynamic_array<ObjectEntry> ObjectMap; // ascending local identifier
    typedef dynamic_block_array<FileIdentifier, 64> FileIdentifierArray;
    typedef dynamic_array<LocalSerializedObjectIdentifier> ScriptTypeArray;

    // Empty tables, reference count 1, no cache reader.
    explicit SerializedFile(const MemLabelId& label);

    // Opens the file at path (readEnd 4294967295: the end of the file) over
    // a file cacher and reads header and metadata. Takes over the group's
    // resource images. A failure is logged with its message and returned.
    SerializedFileLoadError InitializeRead(const core::string& path, ResourceImageGroup& resourceImages, uint32_t cacheSize, bool prefetch,
        TransferInstructionFlags options, uint32_t readOffset = 0, uint32_t readEnd = 0xFFFFFFFFu);
    // Takes the options (byte order from kSwapEndianess) and, when a cache
    // reader is set, reads header and metadata; 0 with no cache reader.
    SerializedFileLoadError FinalizeInit(TransferInstructionFlags options);
    SerializedFileLoadError ReadHeader();

    // Reads the object of the identifier into object. safeLoaded (when not
    // null) is cleared first and set when the type-tree-driven reader ran;
    // oldTypeTree (when not null) receives the stored tree. An absent
    // identifier changes nothing else.
    void ReadObject(int64_t localIdentifier, ObjectCreationMode mode, bool isPersistent, const TypeTree** oldTypeTree, bool* safeLoaded, Object& object);

    bool IsAvailable(int64_t localIdentifier) const;
    const Ozmar::Type* GetTypeIfExists(int64_t localIdentifier) const;
    // The identifier must be present (check IsAvailable).
    const Ozmar::Type* GetType(int64_t localIdentifier) const;
    // The last object's identifier, 0 for no objects.
    int64_t GetHighestID() const;
    // Appends the identifiers of objects whose type has a factory.
    void GetAllFileIDs(dynamic_array<int64_t>& out) const;
    // False when absent; else the type, the script of its type record
    // (file index -1, identifier 0 for none) and the file label.
    bool GetProduceData(int64_t localIdentifier, const Ozmar::Type*& type, LocalSerializedObjectIdentifier& scriptIdentifier, MemLabelId& label) const;

    void AddExternalRef(const FileIdentifier& identifier);
    const FileIdentifierArray& GetExternalRefs() const { return m_Externals; }

    // The caller keeps the reader it swaps in and puts the file's own back.
    CacheReaderBase* GetCacheReader() const { return m_ReadFile; }
    void SetCacheReader(CacheReaderBase* reader) { m_ReadFile = reader; }

    void Release();

    // The record of the type with the stripped flag and script type index:
    // an existing one, or a new one appended that shares the source record's
    // stored tree when the source carries a tree hash. Returns its index.
    static int FindOrCreateSerializedTypeForOzmarType(TypeVector& types, const Ozmar::Type* type, bool isStripped, int16_t scriptTypeIndex, int sourceIndex);

    static void PrintSerializedFileLoadError(const core::string& path, uint64_t fileLength, SerializedFileLoadError error);
    static bool TypeNeedsRemappingToNewTypeForBuild(const Ozmar::Type* type);

    const TypeVector& GetTypes() const { return m_Types; }
    const TypeVector& GetReferenceTypes() const { return m_RefTypes; }
    const ObjectMap& GetObjects() const { return m_Object; }
    const ScriptTypeArray& GetScriptTypes() const { return m_ScriptTypes; }
    size_t GetObjectCount() const { return m_Object.size(); }
    TransferInstructionFlags GetOptions() const { return m_Options; }
    bool IsBigEndian() const { return m_FileEndianess != 0; }
    bool HasTypeTrees() const { return m_EnableTypeTree != 0; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    uint32_t GetReadEnd() const { return m_ReadEnd; }
    const MemLabelId& GetFileLabel() const { return m_MemLabel; }
    const MemLabelId& GetObjectLabel() const { return m_ObjectMemLabel; }
    void SetObjectLabel(const MemLabelId& label) { m_ObjectMemLabel = label; }
    bool IsKeepLoaded() const { return m_KeepLoaded != 0; }
    void SetKeepLoaded(bool keepLoaded) { m_KeepLoaded = keepLoaded ? 1 : 0; }
    int GetReferenceCount() const { return m_RefCount.load(); }

    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

private:
    friend class SerializedFileMetadata;

    ~SerializedFile();

    const ObjectEntry* FindObject(int64_t localIdentifier) const;
    void PatchRemapDeprecatedClasses();
    void OutOfBoundsReadingError(const Ozmar::Type* type, uint64_t expectedSize, uint64_t readSize, Object& object) const;

    TypeVector m_Types;
    TypeVector m_RefTypes;
    MemLabelId m_MemLabel;
    MemLabelId m_ObjectMemLabel;
    uint32_t m_ReadOffset;
    uint32_t m_ReadEnd;
    ObjectMap m_Object;
    uint8_t m_FileEndianess;
    uint8_t m_KeepLoaded;
    TransferInstructionFlags m_Options;
    uint8_t m_EnableTypeTree;
    int32_t m_TargetPlatform;
    ScriptTypeArray m_ScriptTypes;
    FileIdentifierArray m_Externals;
    CacheReaderBase* m_ReadFile; // owned while it is the file's own
    CacheReaderBase* m_OwnReadFile; // the one the file made and frees
    ResourceImageGroup m_ResourceImageGroup; // owned
    std::atomic<int32_t> m_RefCount;
};
