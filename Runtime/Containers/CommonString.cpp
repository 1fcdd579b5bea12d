#include "Runtime/Containers/CommonString.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <new>
#include <string.h>

namespace Ozmar
{
    namespace CommonString
    {
        // The file format's vocabulary, in its stored order. The literal's own
        // terminator is the empty entry at offset 1152.
        constexpr char gStringBuffer[kBufferSize] =
            "AABB\0"
            "AnimationClip\0"
            "AnimationCurve\0"
            "AnimationState\0"
            "Array\0"
            "Base\0"
            "BitField\0"
            "bitset\0"
            "bool\0"
            "char\0"
            "ColorRGBA\0"
            "Component\0"
            "data\0"
            "deque\0"
            "double\0"
            "dynamic_array\0"
            "FastPropertyName\0"
            "first\0"
            "float\0"
            "Font\0"
            "GameObject\0"
            "Generic Mono\0"
            "GradientNEW\0"
            "GUID\0"
            "GUIStyle\0"
            "int\0"
            "list\0"
            "long long\0"
            "map\0"
            "Matrix4x4f\0"
            "MdFour\0"
            "MonoBehaviour\0"
            "MonoScript\0"
            "m_ByteSize\0"
            "m_Curve\0"
            "m_EditorClassIdentifier\0"
            "m_EditorHideFlags\0"
            "m_Enabled\0"
            "m_ExtensionPtr\0"
            "m_GameObject\0"
            "m_Index\0"
            "m_IsArray\0"
            "m_IsStatic\0"
            "m_MetaFlag\0"
            "m_Name\0"
            "m_ObjectHideFlags\0"
            "m_PrefabInternal\0"
            "m_PrefabParentObject\0"
            "m_Script\0"
            "m_StaticEditorFlags\0"
            "m_Type\0"
            "m_Version\0"
            "Object\0"
            "pair\0"
            "PPtr<Component>\0"
            "PPtr<GameObject>\0"
            "PPtr<Material>\0"
            "PPtr<MonoBehaviour>\0"
            "PPtr<MonoScript>\0"
            "PPtr<Object>\0"
            "PPtr<Prefab>\0"
            "PPtr<Sprite>\0"
            "PPtr<TextAsset>\0"
            "PPtr<Texture>\0"
            "PPtr<Texture2D>\0"
            "PPtr<Transform>\0"
            "Prefab\0"
            "Quaternionf\0"
            "Rectf\0"
            "RectInt\0"
            "RectOffset\0"
            "second\0"
            "set\0"
            "short\0"
            "size\0"
            "SInt16\0"
            "SInt32\0"
            "SInt64\0"
            "SInt8\0"
            "staticvector\0"
            "string\0"
            "TextAsset\0"
            "TextMesh\0"
            "Texture\0"
            "Texture2D\0"
            "Transform\0"
            "TypelessData\0"
            "UInt16\0"
            "UInt32\0"
            "UInt64\0"
            "UInt8\0"
            "unsigned int\0"
            "unsigned long long\0"
            "unsigned short\0"
            "vector\0"
            "Vector2f\0"
            "Vector3f\0"
            "Vector4f\0"
            "m_ScriptingClassIdentifier\0"
            "Gradient\0"
            "Type*\0"
            "int2_storage\0"
            "int3_storage\0"
            "BoundsInt\0"
            "m_CorrespondingSourceObject\0"
            "m_PrefabInstance\0"
            "m_PrefabAsset\0";

        namespace
        {
            constexpr bool EntryEquals(size_t offset, const char* text)
            {
                size_t i = 0;
                for (; text[i] != 0; ++i)
                {
                    if (gStringBuffer[offset + i] != text[i])
                        return false;
                }
                return gStringBuffer[offset + i] == 0;
            }

            // Offset of the entry equal to text; the buffer size when there is none.
            constexpr size_t EntryOffset(const char* text)
            {
                size_t offset = 0;
                while (offset < kBufferSize)
                {
                    if (EntryEquals(offset, text))
                        return offset;
                    while (gStringBuffer[offset] != 0)
                        ++offset;
                    ++offset;
                }
                return kBufferSize;
            }

            constexpr size_t CountEntries()
            {
                size_t count = 0;
                for (size_t i = 0; i < kBufferSize; ++i)
                    count += gStringBuffer[i] == 0 ? 1 : 0;
                return count;
            }
        }

        // Offsets that stored files depend on.
        static_assert(CountEntries() == 108, "the common string buffer holds 108 entries");
        static_assert(gStringBuffer[kBufferSize - 2] == 0 && gStringBuffer[kBufferSize - 1] == 0, "the buffer ends with two zero bytes");
        static_assert(EntryOffset("AABB") == 0, "common string offset");
        static_assert(EntryOffset("AnimationClip") == 5, "common string offset");
        static_assert(EntryOffset("Array") == 49, "common string offset");
        static_assert(EntryOffset("pair") == 543, "common string offset");
        static_assert(EntryOffset("PPtr<Component>") == 548, "common string offset");
        static_assert(EntryOffset("PPtr<Object>") == 633, "common string offset");
        static_assert(EntryOffset("string") == 840, "common string offset");
        static_assert(EntryOffset("unsigned int") == 934, "common string offset");
        static_assert(EntryOffset("Vector4f") == 1006, "common string offset");
        static_assert(EntryOffset("m_PrefabAsset") == 1138, "common string offset");
        static_assert(EntryOffset("") == kEmptyStringOffset, "common string offset");

        constexpr const char* BufferBegin = gStringBuffer;
        constexpr const char* BufferEnd = gStringBuffer + kBufferSize;

        constexpr const char* gLiteral_Array = gStringBuffer + EntryOffset("Array");
        constexpr const char* gLiteral_bool = gStringBuffer + EntryOffset("bool");
        constexpr const char* gLiteral_char = gStringBuffer + EntryOffset("char");
        constexpr const char* gLiteral_ColorRGBA = gStringBuffer + EntryOffset("ColorRGBA");
        constexpr const char* gLiteral_data = gStringBuffer + EntryOffset("data");
        constexpr const char* gLiteral_double = gStringBuffer + EntryOffset("double");
        constexpr const char* gLiteral_first = gStringBuffer + EntryOffset("first");
        constexpr const char* gLiteral_float = gStringBuffer + EntryOffset("float");
        constexpr const char* gLiteral_int = gStringBuffer + EntryOffset("int");
        constexpr const char* gLiteral_map = gStringBuffer + EntryOffset("map");
        constexpr const char* gLiteral_pair = gStringBuffer + EntryOffset("pair");
        constexpr const char* gLiteral_PPtr_Material = gStringBuffer + EntryOffset("PPtr<Material>");
        constexpr const char* gLiteral_PPtr_Object = gStringBuffer + EntryOffset("PPtr<Object>");
        constexpr const char* gLiteral_PPtr_Sprite = gStringBuffer + EntryOffset("PPtr<Sprite>");
        constexpr const char* gLiteral_Quaternionf = gStringBuffer + EntryOffset("Quaternionf");
        constexpr const char* gLiteral_Rectf = gStringBuffer + EntryOffset("Rectf");
        constexpr const char* gLiteral_RectInt = gStringBuffer + EntryOffset("RectInt");
        constexpr const char* gLiteral_second = gStringBuffer + EntryOffset("second");
        constexpr const char* gLiteral_set = gStringBuffer + EntryOffset("set");
        constexpr const char* gLiteral_size = gStringBuffer + EntryOffset("size");
        constexpr const char* gLiteral_SInt16 = gStringBuffer + EntryOffset("SInt16");
        constexpr const char* gLiteral_SInt32 = gStringBuffer + EntryOffset("SInt32");
        constexpr const char* gLiteral_SInt64 = gStringBuffer + EntryOffset("SInt64");
        constexpr const char* gLiteral_SInt8 = gStringBuffer + EntryOffset("SInt8");
        constexpr const char* gLiteral_staticvector = gStringBuffer + EntryOffset("staticvector");
        constexpr const char* gLiteral_string = gStringBuffer + EntryOffset("string");
        constexpr const char* gLiteral_UInt16 = gStringBuffer + EntryOffset("UInt16");
        constexpr const char* gLiteral_UInt32 = gStringBuffer + EntryOffset("UInt32");
        constexpr const char* gLiteral_UInt64 = gStringBuffer + EntryOffset("UInt64");
        constexpr const char* gLiteral_UInt8 = gStringBuffer + EntryOffset("UInt8");
        constexpr const char* gLiteral_unsigned_int = gStringBuffer + EntryOffset("unsigned int");
        constexpr const char* gLiteral_vector = gStringBuffer + EntryOffset("vector");
        constexpr const char* gLiteral_Vector2f = gStringBuffer + EntryOffset("Vector2f");
        constexpr const char* gLiteral_Vector3f = gStringBuffer + EntryOffset("Vector3f");
        constexpr const char* gLiteral_Vector4f = gStringBuffer + EntryOffset("Vector4f");
    }
}

namespace
{
    CommonStringTable* gCommonStringTable = nullptr;

    RegisterRuntimeInitializeAndCleanup gCommonStringTableRegistration(&CommonStringTable::StaticInitialize, &CommonStringTable::StaticCleanup, -1);
}

CommonStringTable::CommonStringTable(const MemLabelId& label)
    : m_Label(label)
{
    // Every bucket lives under the table's label and root.
    for (size_t i = 0; i < kBucketCount; ++i)
    {
        dynamic_array<Entry> labelled(m_Label);
        m_Buckets[i].swap(labelled);
    }
}

uint32_t CommonStringTable::Hash(const char* text)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        hash ^= *p;
        hash *= 16777619u;
    }
    return hash;
}

const char* CommonStringTable::FindCommonString(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    if (Ozmar::CommonString::IsInBuffer(text))
        return text;

    const uint32_t hash = Hash(text);
    const dynamic_array<Entry>& bucket = m_Buckets[hash % kBucketCount];
    for (const Entry& entry : bucket)
    {
        if (entry.hash == hash && strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

void CommonStringTable::StaticInitialize(void*)
{
    using namespace Ozmar::CommonString;

    // The table becomes an allocation root of its own, so the table, its
    // buckets and every shared constant string text are charged to it.
    NewWithLabelConstructor<CommonStringTable> memory(kMemString, alignof(CommonStringTable), "Managers", "SharedStrings", __FILE__, __LINE__);
    CommonStringTable* table = new (memory.GetMemory()) CommonStringTable(memory.GetLabel());

    for (size_t offset = 0; offset < kBufferSize;)
    {
        const char* const text = gStringBuffer + offset;
        const Entry entry = { Hash(text), text };
        table->m_Buckets[entry.hash % kBucketCount].push_back(entry);
        offset += strlen(text) + 1;
    }

    // After start-up the table never allocates again.
    for (size_t i = 0; i < kBucketCount; ++i)
    {
        dynamic_array<Entry>& bucket = table->m_Buckets[i];
        if (bucket.owns_data())
            bucket.resize_buffer_nocheck(bucket.size(), kResizeExact);
    }

    if (memory.HasPushedRoot())
        pop_allocation_root();
    gCommonStringTable = table;
}

void CommonStringTable::StaticCleanup(void*)
{
    // Members go last to first, so the buckets are destroyed in that order.
    gCommonStringTable->~CommonStringTable();
    free_alloc_internal(gCommonStringTable, kMemString);
    gCommonStringTable = nullptr;
}

CommonStringTable& GetCommonStringTable()
{
    AssertMsg(gCommonStringTable != nullptr, "The common string table is used outside run-time initialisation and clean-up.");
    return *gCommonStringTable;
}
