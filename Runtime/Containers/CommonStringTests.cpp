#include "Runtime/Containers/CommonString.h"

#include "Runtime/Testing/Testing.h"

#include <string.h>

UNIT_TEST_SUITE(CommonString)
{
    using namespace Ozmar::CommonString;

    TEST(Buffer_HasStoredSize_AndEndsWithTheEmptyEntry)
    {
        CHECK_EQUAL(1153, (int)(BufferEnd - BufferBegin));
        CHECK_EQUAL(0, BufferBegin[1151]);
        CHECK_EQUAL(0, BufferBegin[1152]);

        int entries = 0;
        for (const char* p = BufferBegin; p < BufferEnd; p += strlen(p) + 1)
            ++entries;
        CHECK_EQUAL(108, entries);
    }

    struct EntryAtOffset
    {
        const char* text;
        int offset;
    };

    // Offsets that stored type trees refer to.
    const EntryAtOffset kStoredOffsets[] =
    {
        { "AABB", 0 }, { "AnimationClip", 5 }, { "Array", 49 }, { "pair", 543 }, { "PPtr<Component>", 548 },
        { "PPtr<Object>", 633 }, { "string", 840 }, { "unsigned int", 934 }, { "Vector4f", 1006 },
        { "m_PrefabAsset", 1138 }, { "", 1152 },
    };

    TEST(FindCommonString_ReturnsTheEntryAtItsStoredOffset)
    {
        for (const EntryAtOffset& entry : kStoredOffsets)
        {
            const char* const found = GetCommonStringTable().FindCommonString(entry.text);
            CHECK_EQUAL(entry.offset, found != nullptr ? (int)(found - BufferBegin) : -1);
        }
    }

    TEST(FindCommonString_FindsEveryEntry)
    {
        for (const char* p = BufferBegin; p < BufferEnd; p += strlen(p) + 1)
        {
            char copy[64];
            strcpy(copy, p);
            CHECK_EQUAL((const void*)p, (const void*)GetCommonStringTable().FindCommonString(copy));
        }
    }

    TEST(FindCommonString_OtherText_ReturnsNull)
    {
        CHECK_NULL(GetCommonStringTable().FindCommonString("Transforms"));
        CHECK_NULL(GetCommonStringTable().FindCommonString("transform"));
        CHECK_NULL(GetCommonStringTable().FindCommonString(nullptr));
    }

    TEST(FindCommonString_PointerIntoTheBuffer_IsReturnedUnchanged)
    {
        const char* const middle = BufferBegin + 7;
        CHECK_EQUAL((const void*)middle, (const void*)GetCommonStringTable().FindCommonString(middle));
    }

    TEST(Hash_IsFnv1a)
    {
        CHECK_EQUAL(2166136261u, CommonStringTable::Hash(""));
        CHECK_EQUAL(16u, CommonStringTable::Hash("") % CommonStringTable::kBucketCount);
        CHECK_EQUAL(0xE40C292Cu, CommonStringTable::Hash("a"));
        CHECK_EQUAL(0xBF9CF968u, CommonStringTable::Hash("foobar"));
    }

    struct Literal
    {
        const char* pointer;
        const char* text;
    };

    TEST(Literals_PointAtTheirEntries)
    {
        const Literal literals[] =
        {
            { gLiteral_Array, "Array" }, { gLiteral_bool, "bool" }, { gLiteral_char, "char" }, { gLiteral_ColorRGBA, "ColorRGBA" },
            { gLiteral_data, "data" }, { gLiteral_double, "double" }, { gLiteral_first, "first" }, { gLiteral_float, "float" },
            { gLiteral_int, "int" }, { gLiteral_map, "map" }, { gLiteral_pair, "pair" }, { gLiteral_PPtr_Material, "PPtr<Material>" },
            { gLiteral_PPtr_Object, "PPtr<Object>" }, { gLiteral_PPtr_Sprite, "PPtr<Sprite>" }, { gLiteral_Quaternionf, "Quaternionf" },
            { gLiteral_Rectf, "Rectf" }, { gLiteral_RectInt, "RectInt" }, { gLiteral_second, "second" }, { gLiteral_set, "set" },
            { gLiteral_size, "size" }, { gLiteral_SInt16, "SInt16" }, { gLiteral_SInt32, "SInt32" }, { gLiteral_SInt64, "SInt64" },
            { gLiteral_SInt8, "SInt8" }, { gLiteral_staticvector, "staticvector" }, { gLiteral_string, "string" },
            { gLiteral_UInt16, "UInt16" }, { gLiteral_UInt32, "UInt32" }, { gLiteral_UInt64, "UInt64" }, { gLiteral_UInt8, "UInt8" },
            { gLiteral_unsigned_int, "unsigned int" }, { gLiteral_vector, "vector" }, { gLiteral_Vector2f, "Vector2f" },
            { gLiteral_Vector3f, "Vector3f" }, { gLiteral_Vector4f, "Vector4f" },
        };
        for (const Literal& literal : literals)
        {
            CHECK(IsInBuffer(literal.pointer));
            CHECK_EQUAL(literal.text, literal.pointer);
            // The entry itself, not a tail of a longer one.
            CHECK(literal.pointer == BufferBegin || literal.pointer[-1] == 0);
        }
    }
}
