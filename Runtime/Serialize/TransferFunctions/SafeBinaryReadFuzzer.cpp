// An object read against a stored type tree, both from outside data: one
// flag byte (bit 0: the other byte order), the 32-bit length of a tree in the
// binary form of format version 20, the tree, then the object's bytes in a
// block of exactly their size. Whatever the tree and bytes say, no container
// may hold more elements than the object has bytes.

#include "Runtime/BaseClasses/BaseObjectManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StaticArrayTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/Hash128.h"

#include <string.h>

#include <vector>

namespace
{
    struct FuzzedNested
    {
        static const char* GetTypeString() { return "FuzzedNested"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Value, "m_Value");
            transfer.Transfer(m_Values, "m_Values");
        }

        int m_Value = 0;
        dynamic_array<int> m_Values;
    };

    struct FuzzedObject
    {
        static const char* GetTypeString() { return "FuzzedObject"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Int, "m_Int");
            transfer.Transfer(m_Float, "m_Float");
            transfer.Transfer(m_Flag, "m_Flag");
            transfer.Transfer(m_Long, "m_Long");
            transfer.Transfer(m_Type, "m_Type");
            transfer.Transfer(m_Name, "m_Name");
            transfer.Transfer(m_Names, "m_Names");
            transfer.Transfer(m_Bytes, "m_Bytes");
            transfer.Transfer(m_Nested, "m_Nested");
            transfer.Transfer(m_List, "m_List");
            transfer.Transfer(m_Map, "m_Map");
            transfer.Transfer(m_Floats, "m_Floats");
            transfer.Transfer(m_Colours, "m_Colours");
            transfer.Transfer(m_Texts, "m_Texts");
            transfer.Transfer(m_TypeHashes, "m_TypeHashes");
            transfer.Transfer(m_Constant, "m_Constant");
            transfer.Transfer(m_Pair, "m_Pair");
            StaticArrayTransfer<int, kIndexCount> indexArray(m_IndexArray);
            transfer.Transfer(indexArray, "m_IndexArray");
            m_IndexCount = indexArray.count;
            unsigned typeless = 0;
            transfer.TransferTypeless(&typeless, "m_Image");
            m_Image.resize(typeless);
            transfer.TransferTypelessData(typeless, m_Image.empty() ? nullptr : m_Image.data());
        }

        int m_Int = 0;
        float m_Float = 0;
        bool m_Flag = false;
        int64_t m_Long = 0;
        const Ozmar::Type* m_Type = nullptr;
        core::string m_Name;
        std::vector<core::string> m_Names;
        dynamic_array<uint8_t> m_Bytes;
        FuzzedNested m_Nested;
        std::vector<FuzzedNested> m_List;
        core::hash_map<core::string, int> m_Map;
        dynamic_array<float> m_Floats;
        dynamic_array<ColorRGBA32> m_Colours;
        core::hash_map<core::string, core::string> m_Texts;
        vector_map<const Ozmar::Type*, Hash128> m_TypeHashes;
        std::vector<uint8_t> m_Image;
        ConstantString m_Constant;
        std::pair<int, ConstantString> m_Pair;
        static const size_t kIndexCount = 200;
        int m_IndexArray[kIndexCount] = {};
        uint64_t m_IndexCount = 0;
    };

    void RegisterRenames()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        // Stored type identifiers are looked up in the type registry. Named
        // here so the registry's start-up is linked into the target; it
        // does nothing when the engine start already made it.
        BaseObjectManager::StaticInitialize();
        InitializeStdConverters();
        RegisterAllowNameConversion("FuzzedObject", "m_OldInt", "m_Int");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    RegisterRenames();
    FuzzInput input(data, size);
    const bool swap = (input.TakeByte() & 1) != 0;
    const uint32_t treeLength = input.TakeUInt32();
    if (treeLength > input.RestSize())
        return 0;

    FuzzBuffer treeBytes(treeLength == 0 ? 1 : treeLength);
    memcpy(treeBytes.data(), input.Rest(), treeLength);
    TypeTree tree(kMemTypeTree, false);
    const uint8_t* cursor = treeBytes.data();
    if (!TypeTreeIO::ReadTypeTree(tree, cursor, treeBytes.data() + treeLength, 20, swap) || tree.IsEmpty())
        return 0;

    const uint8_t* objectStart = input.Rest() + treeLength;
    const size_t objectSize = input.RestSize() - treeLength;
    dynamic_array<uint8_t> objectBytes(kMemTempAlloc);
    objectBytes.assign(objectStart, objectStart + objectSize);

    MemoryCacheReader source(objectBytes);
    SafeBinaryRead reader;
    CachedReader& cache = reader.Init(tree.Root(), 0, static_cast<int64_t>(objectSize), swap ? kSwapEndianess : kNoTransferInstructionFlags, kMemDefault);
    cache.InitRead(source, 0, objectSize);
    FuzzedObject object;
    ConversionFunction* converter = nullptr;
    if (reader.BeginTransfer("Base", FuzzedObject::GetTypeString(), &converter, true) != 0)
    {
        object.Transfer(reader);
        reader.EndTransfer();
    }
    cache.End();

    FuzzCheck(object.m_Name.size() <= objectSize, "a string longer than the object");
    FuzzCheck(object.m_Names.size() <= objectSize, "more strings than the object has bytes");
    FuzzCheck(object.m_Bytes.size() <= objectSize, "more bytes than the object has");
    FuzzCheck(object.m_List.size() <= objectSize, "more structures than the object has bytes");
    FuzzCheck(object.m_Map.size() <= objectSize, "more map entries than the object has bytes");
    FuzzCheck(object.m_Floats.size() <= objectSize, "more floats than the object has bytes");
    FuzzCheck(object.m_Colours.size() <= objectSize, "more colours than the object has bytes");
    FuzzCheck(object.m_Texts.size() <= objectSize, "more text entries than the object has bytes");
    FuzzCheck(object.m_TypeHashes.size() <= objectSize, "more type entries than the object has bytes");
    FuzzCheck(object.m_Image.size() <= objectSize, "typeless data longer than the object");
    FuzzCheck(strlen(object.m_Constant.c_str()) <= objectSize, "a constant string longer than the object");
    FuzzCheck(strlen(object.m_Pair.second.c_str()) <= objectSize, "a pair's constant string longer than the object");
    FuzzCheck(object.m_IndexCount <= FuzzedObject::kIndexCount, "more index entries than the table has");
    FuzzCheck(reader.GetCurrentStackInfo() == nullptr, "a level left open");
    return 0;
}
