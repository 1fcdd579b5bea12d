// The managed object layout the field transfer is built on, measured on the
// real runtime: header and array offsets, the list's fields by name, the
// sizes of the managed value types against their native types and their
// memory order.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PropertyName.h"

#include <string.h>

#include <string>

using namespace SerializationTesting;

namespace
{
    int32_t OffsetOf(ScriptingClassPtr klass, const char* name)
    {
        ScriptingFieldPtr field = klass != nullptr ? scripting_class_get_field_from_name(klass, name) : nullptr;
        return field != nullptr ? int32_t(scripting_field_get_offset(field)) : -1;
    }

    // The class of a field's declared type (List<int> of a fixture field).
    ScriptingClassPtr DeclaredClassOf(ScriptingClassPtr owner, const char* name)
    {
        ScriptingFieldPtr field = owner != nullptr ? scripting_class_get_field_from_name(owner, name) : nullptr;
        return field != nullptr ? scripting_class_from_type(scripting_field_get_type(field)) : nullptr;
    }
}

namespace
{
    // The real runtime's answers, with one of them bent for a test.
    MonoClassField* (*gRealFieldFromName)(MonoClass*, const char*) = nullptr;
    int32_t (*gRealInstanceSize)(MonoClass*) = nullptr;
    const char* gHiddenField = nullptr;

    MonoClassField* FieldFromNameHiding(MonoClass* klass, const char* name)
    {
        return gHiddenField != nullptr && strcmp(name, gHiddenField) == 0 ? nullptr : gRealFieldFromName(klass, name);
    }

    int32_t InstanceSizeWithWideHeader(MonoClass* klass)
    {
        return gRealInstanceSize(klass) + 8;
    }

    struct BentRuntime
    {
        BentRuntime(const char* hidden, bool wideHeader)
        {
            gRealFieldFromName = mono_class_get_field_from_name;
            gRealInstanceSize = mono_class_instance_size;
            gHiddenField = hidden;
            mono_class_get_field_from_name = &FieldFromNameHiding;
            if (wideHeader)
                mono_class_instance_size = &InstanceSizeWithWideHeader;
        }
        ~BentRuntime()
        {
            mono_class_get_field_from_name = gRealFieldFromName;
            mono_class_instance_size = gRealInstanceSize;
            gHiddenField = nullptr;
        }
    };
}

UNIT_TEST_SUITE(ManagedObjectLayout)
{
    TEST(Measure_ARuntimeThatBreaksALayoutFact_LogsOneErrorForIt_AndLeavesListFieldsOutWithoutTheirNames)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        struct Case
        {
            const char* hidden;
            bool wideHeader;
            const char* error;
            bool hasList;
        };
        const Case cases[] = {
            { "_size", false, "The core library's List`1 lacks the field '_size'; list fields are not serialized.", false },
            { "_items", false, "The core library's List`1 lacks the field '_items'; list fields are not serialized.", false },
            { nullptr, true, "The managed runtime's objects have a header of 24 bytes; direct field access needs 16.", true },
        };
        for (const Case& c : cases)
        {
            ManagedObjectLayout layout;
            bool measured = true;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, c.error);
            {
                BentRuntime bent(c.hidden, c.wideHeader);
                measured = MeasureManagedObjectLayout(layout);
            }
            CHECK(!measured);
            CHECK_EQUAL(c.hasList, layout.HasListLayout());
            CHECK_EQUAL(32, layout.arrayDataOffset);
        }
    }

    TEST(MeasuredAtDomainLoad_HeaderAndArrayOffsets_AndTheListFieldsByName_MatchWhatTheRuntimeReports)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        // Filling the class tables measured the layout.
        const ManagedObjectLayout& layout = GetManagedObjectLayout();
        CHECK_EQUAL(16, layout.objectHeaderSize);
        CHECK_EQUAL(32, layout.arrayDataOffset);
        CHECK(layout.MatchesEngineConventions());
        CHECK(layout.HasListLayout());

        // The first field of a class follows the header.
        ScriptingClassPtr probe = FixtureClass("LayoutProbe");
        CHECK_NOT_NULL(probe);
        dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
        scripting_class_get_fields(probe, fields);
        int32_t lowest = INT32_MAX;
        for (ScriptingFieldPtr field : fields)
            lowest = std::min(lowest, int32_t(scripting_field_get_offset(field)));
        CHECK_EQUAL(layout.objectHeaderSize, lowest);
        CHECK_EQUAL(layout.objectHeaderSize, OffsetOf(GetCoreScriptingClasses().Object, "m_CachedPtr"));

        // Element 0 of an int[] where the runtime puts it, and where the
        // scripting API's element address puts it.
        ScriptingArrayPtr numbers = scripting_array_new(CoreLibraryClass("System", "Int32"), 4, 3);
        const char* base = reinterpret_cast<const char*>(numbers.GetBackendPointer());
        CHECK_EQUAL(layout.arrayDataOffset, int32_t(mono_array_addr_with_size(numbers, 4, 0) - base));
        CHECK_EQUAL(layout.arrayDataOffset + 8, int32_t(static_cast<const char*>(scripting_array_element_ptr(numbers, 2, 4)) - base));

        // The measured list offsets are those of List<int> itself: _items at
        // 16 and the count at 32 on this core library (not at 24, where the
        // sync root reference lies).
        ScriptingClassPtr listOfInt = DeclaredClassOf(probe, "list");
        CHECK(listOfInt != nullptr && Scripting::IsSystemCollectionsGenericList(listOfInt));
        CHECK_EQUAL(OffsetOf(listOfInt, "_items"), layout.listItemsOffset);
        CHECK_EQUAL(OffsetOf(listOfInt, "_size"), layout.listSizeOffset);
        CHECK_EQUAL(16, layout.listItemsOffset);
        CHECK_EQUAL(32, layout.listSizeOffset);
        CHECK_EQUAL(24, OffsetOf(listOfInt, "_syncRoot"));
    }

    TEST(ListOffsets_ReadALiveList_ItsBackingArrayAndCount)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        const ManagedObjectLayout& layout = GetManagedObjectLayout();
        ScriptingObjectPtr probe = NewInstance(FixtureClass("LayoutProbe"));
        ScriptingObjectPtr list = ReadReferenceField(probe, "list");
        CHECK(!list.IsNull());
        // Add three numbers through the list's own method.
        ScriptingMethodPtr add = mono_class_get_method_from_name(scripting_object_get_class(list), "Add", 1);
        CHECK_NOT_NULL(add);
        for (int32_t value : { 7, 8, 9 })
        {
            void* arguments[] = { &value };
            MonoObject* exception = nullptr;
            mono_runtime_invoke(add, list.GetBackendPointer(), arguments, &exception);
            CHECK_NULL(exception);
        }
        char* bytes = reinterpret_cast<char*>(list.GetBackendPointer());
        int32_t count = 0;
        memcpy(&count, bytes + layout.listSizeOffset, 4);
        CHECK_EQUAL(3, count);
        MonoArray* items = nullptr;
        memcpy(&items, bytes + layout.listItemsOffset, sizeof(items));
        CHECK_NOT_NULL(items);
        int32_t third = 0;
        memcpy(&third, reinterpret_cast<char*>(items) + layout.arrayDataOffset + 8, 4);
        CHECK_EQUAL(9, third);
    }

    TEST(Measure_WithoutAnyRuntimeProblem_LogsNothing_AndSaysSo)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        ManagedObjectLayout layout;
        CHECK(MeasureManagedObjectLayout(layout));
        CHECK_EQUAL(GetManagedObjectLayout().listSizeOffset, layout.listSizeOffset);
    }

    TEST(ValueSizes_OfTheTwentyEightManagedTypes_EqualTheirNativeTypes)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        struct Case
        {
            const char* name;
            ScriptingClassPtr klass;
            int nativeSize;
        };
        const Case cases[] = {
            { "Int32", CoreLibraryClass("System", "Int32"), int(sizeof(int)) },
            { "UInt32", CoreLibraryClass("System", "UInt32"), int(sizeof(unsigned int)) },
            { "Int16", CoreLibraryClass("System", "Int16"), int(sizeof(short)) },
            { "UInt16", CoreLibraryClass("System", "UInt16"), int(sizeof(unsigned short)) },
            { "Char", CoreLibraryClass("System", "Char"), int(sizeof(unsigned short)) },
            { "SByte", CoreLibraryClass("System", "SByte"), int(sizeof(signed char)) },
            { "Byte", CoreLibraryClass("System", "Byte"), int(sizeof(unsigned char)) },
            { "Boolean", CoreLibraryClass("System", "Boolean"), int(sizeof(unsigned char)) },
            { "Int64", CoreLibraryClass("System", "Int64"), int(sizeof(long)) },
            { "UInt64", CoreLibraryClass("System", "UInt64"), int(sizeof(unsigned long)) },
            { "Single", CoreLibraryClass("System", "Single"), int(sizeof(float)) },
            { "Double", CoreLibraryClass("System", "Double"), int(sizeof(double)) },
            { "Vector2", core.Vector2, int(sizeof(Vector2f)) },
            { "Vector3", core.Vector3, int(sizeof(Vector3f)) },
            { "Vector4", core.Vector4, int(sizeof(Vector4f)) },
            { "Quaternion", core.Quaternion, int(sizeof(Quaternionf)) },
            { "Color", core.Color, int(sizeof(ColorRGBAf)) },
            { "Color32", core.Color32, int(sizeof(ColorRGBA32)) },
            { "Rect", core.Rect, int(sizeof(RectT<float>)) },
            { "RectInt", core.RectInt, int(sizeof(RectT<int>)) },
            { "Bounds", core.Bounds, int(sizeof(AABB)) },
            { "BoundsInt", core.BoundsInt, int(sizeof(BoundsInt)) },
            { "Vector2Int", core.Vector2Int, int(sizeof(math::int2_storage)) },
            { "Vector3Int", core.Vector3Int, int(sizeof(math::int3_storage)) },
            { "Matrix4x4", core.Matrix4x4, int(sizeof(Matrix4x4f)) },
            { "LayerMask", core.LayerMask, int(sizeof(BitField)) },
            { "PropertyName", core.PropertyName, int(sizeof(PropertyName)) },
            { "SphericalHarmonicsL2", core.SphericalHarmonicsL2, int(sizeof(SphericalHarmonicsL2)) },
        };
        CHECK_EQUAL(28u, sizeof(cases) / sizeof(cases[0]));
        for (const Case& c : cases)
        {
            CHECK(c.klass != nullptr && scripting_class_is_valuetype(c.klass));
            if (c.klass == nullptr)
                continue;
            CHECK_EQUAL(std::string(c.name), std::string(scripting_class_get_name(c.klass)));
            CHECK_EQUAL(c.nativeSize, scripting_class_array_element_size(c.klass));
            CHECK(scripting_class_is_blittable(c.klass) || strcmp(c.name, "Boolean") == 0 || strcmp(c.name, "Char") == 0);
        }
        // The sizes the native side relies on, named.
        struct Named
        {
            const char* name;
            int size;
        };
        const Named named[] = { { "Vector3", 12 }, { "Bounds", 24 }, { "BoundsInt", 24 }, { "Matrix4x4", 64 }, { "SphericalHarmonicsL2", 108 },
            { "Rect", 16 }, { "Quaternion", 16 }, { "Color32", 4 }, { "LayerMask", 4 }, { "PropertyName", 4 }, { "Boolean", 1 }, { "Char", 2 } };
        for (const Named& n : named)
        {
            for (const Case& c : cases)
            {
                if (strcmp(c.name, n.name) == 0)
                    CHECK_EQUAL(n.size, c.klass != nullptr ? scripting_class_array_element_size(c.klass) : -1);
            }
        }
        CHECK_EQUAL(std::string("OzmarEngine.Rendering"), std::string(scripting_class_get_namespace(core.SphericalHarmonicsL2)));
    }

    TEST(MemoryOrder_ManagedMatrixAndColor32_HoldTheBytesOfTheNativeValues)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        const int32_t header = GetManagedObjectLayout().objectHeaderSize;

        ScriptingObjectPtr matrix = NewInstance(core.Matrix4x4);
        CHECK(WriteField(matrix, "m03", 5.0f));
        CHECK(WriteField(matrix, "m21", 2.5f));
        float floats[16];
        memcpy(floats, reinterpret_cast<char*>(matrix.GetBackendPointer()) + header, sizeof(floats));
        CHECK_EQUAL(5.0f, floats[12]);
        Matrix4x4f native;
        memset(&native, 0, sizeof(native));
        native.Get(0, 3) = 5.0f;
        native.Get(2, 1) = 2.5f;
        CHECK_EQUAL(0, memcmp(native.GetPtr(), floats, sizeof(floats)));

        ScriptingObjectPtr color = NewInstance(core.Color32);
        CHECK(WriteField<uint8_t>(color, "r", 1));
        CHECK(WriteField<uint8_t>(color, "g", 2));
        CHECK(WriteField<uint8_t>(color, "b", 3));
        CHECK(WriteField<uint8_t>(color, "a", 4));
        const uint8_t expected[4] = { 1, 2, 3, 4 };
        const ColorRGBA32 nativeColor(1, 2, 3, 4);
        CHECK_EQUAL(0, memcmp(expected, reinterpret_cast<char*>(color.GetBackendPointer()) + header, 4));
        CHECK_EQUAL(0, memcmp(&nativeColor, reinterpret_cast<char*>(color.GetBackendPointer()) + header, 4));
    }
}
