// The executor tables of the built-in transfer functions over the loaded
// engine assembly: slots, rows in order with their classes, meta flags and
// reference marks, the immediate-mode GUI row, and refilling a record.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace SerializationTesting;

namespace
{
    struct ExpectedRow
    {
        const char* nameSpace;
        const char* name;
        uint32_t metaFlags;
        bool holdsObjectReferences;
    };

    const ExpectedRow kRows[] = {
        { "System", "Int32", 0, false },
        { "System", "Boolean", 0x100, false },
        { "System", "Single", 0, false },
        { "System", "String", 0, false },
        { "OzmarEngine", "Vector3", 0, false },
        { "OzmarEngine", "Vector3Int", 0, false },
        { "OzmarEngine", "Vector2", 0, false },
        { "OzmarEngine", "Vector2Int", 0, false },
        { "OzmarEngine", "Quaternion", 0, false },
        { "OzmarEngine", "Color", 0, false },
        { "OzmarEngine", "Bounds", 0, false },
        { "OzmarEngine", "BoundsInt", 0, false },
        { "System", "Byte", 0, false },
        { "System", "Int16", 0, false },
        { "System", "Int64", 0, false },
        { "System", "Char", 0x2000000, false },
        { "OzmarEngine", "Vector4", 0, false },
        { "OzmarEngine", "Rect", 0, false },
        { "OzmarEngine", "RectInt", 0, false },
        { "OzmarEngine", "Matrix4x4", 0, false },
        { "OzmarEngine", "Color32", 0, false },
        { "OzmarEngine", "LayerMask", 0, false },
        { "OzmarEngine", "PropertyName", 0, false },
        { "OzmarEngine.Rendering", "SphericalHarmonicsL2", 0, false },
        { "OzmarEngine", "AnimationCurve", 0, false },
        { "OzmarEngine", "Gradient", 0, false },
        { "OzmarEngine", "RectOffset", 0, false },
        { "System", "SByte", 0, false },
        { "System", "UInt16", 0, false },
        { "System", "UInt32", 0, false },
        { "System", "UInt64", 0, false },
        { "System", "Double", 0, false },
    };
    const size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

    std::string Describe(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return "null";
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }

    std::string DescribeGroup(const TransferFunctionScriptingTraits::CommandGroup& group)
    {
        return Describe(group.klass) + " " + std::to_string(unsigned(group.metaFlags)) + (group.holdsObjectReferences ? " references" : "");
    }

    std::string DescribeExpected(const char* nameSpace, const char* name, uint32_t metaFlags, bool holdsObjectReferences)
    {
        return std::string(nameSpace) + "." + name + " " + std::to_string(metaFlags) + (holdsObjectReferences ? " references" : "");
    }

    // Engine value classes the loaded engine assembly lacks have a row
    // without a class.
    std::string DescribeExpected(const ExpectedRow& row)
    {
        const bool corlib = strcmp(row.nameSpace, "System") == 0;
        ScriptingClassPtr klass = corlib ? CoreLibraryClass(row.nameSpace, row.name) : EngineClass(row.nameSpace, row.name);
        if (klass == nullptr)
            return std::string("null ") + std::to_string(row.metaFlags) + (row.holdsObjectReferences ? " references" : "");
        return DescribeExpected(row.nameSpace, row.name, row.metaFlags, row.holdsObjectReferences);
    }

    struct StyleModule : IIMGUI
    {
        ScriptingClassPtr styleClass = nullptr;
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return styleClass; }
    };

    // Installs the module for the scope.
    struct ScopedStyleModule
    {
        explicit ScopedStyleModule(IIMGUI* module) : previous(GetIIMGUI()) { SetIIMGUI(module); }
        ~ScopedStyleModule() { SetIIMGUI(previous); }
        IIMGUI* previous;
    };

    struct TraitsTableFixture
    {
        TraitsTableFixture() { ClearTransferFunctionScriptingTraitsCache(); }
        ~TraitsTableFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }
        ScopedSerializationScripts scripts;
    };

    const TransferType kBuiltIn[] = { kStreamedBinaryRead, kStreamedBinaryWrite, kSafeBinaryRead, kGenerateTypeTreeTransfer, kRemapPPtrTransfer };

    void CheckRows(const TransferFunctionScriptingTraits& traits, size_t expectedCount)
    {
        CHECK_EQUAL(expectedCount, traits.commandGroups.size());
        std::string expected, actual;
        for (size_t i = 0; i < kRowCount && i < traits.commandGroups.size(); ++i)
        {
            expected += DescribeExpected(kRows[i]) + "\n";
            actual += DescribeGroup(traits.commandGroups[i]) + "\n";
        }
        CHECK_EQUAL(expected, actual);
        CHECK_EQUAL("OzmarEngine.Object 0 references", DescribeGroup(traits.engineObject));
        CHECK_EQUAL("null 0", DescribeGroup(traits.managedObject));
        CHECK_EQUAL("null 0", DescribeGroup(traits.managedObjectRef));
    }
}

UNIT_TEST_SUITE(TransferFunctionScriptingTraitsTable)
{
    TEST_FIXTURE(TraitsTableFixture, BuiltInFunctions_EightSlots_EmptyAtZeroTwoFour_EveryRecordTheSameThirtyTwoRowsInOrder)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        CHECK_NULL(GetIIMGUI());
        CHECK_NOT_NULL(EngineClass("OzmarEngine", "Vector3"));
        AddCommonTransferFunctionsToScriptingTraitsCache();

        CHECK_EQUAL(8u, GetTransferFunctionScriptingTraitsCacheSize());
        for (int type : { 0, 2, 4 })
            CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(type)));
        for (TransferType type : kBuiltIn)
        {
            const TransferFunctionScriptingTraits* traits = GetScriptingTraitsForTransferType(type);
            CHECK_NOT_NULL(traits);
            if (traits != nullptr)
                CheckRows(*traits, kRowCount);
        }
    }

    TEST_FIXTURE(TraitsTableFixture, WithTheGUIModule_AThirtyThirdRowForItsStyleClass_HoldingReferences)
    {
        if (!scripts.loaded)
            return;
        StyleModule module;
        module.styleClass = FixtureClass("GUIStyleStandIn");
        CHECK_NOT_NULL(module.styleClass);
        ScopedStyleModule installed(&module);
        AddCommonTransferFunctionsToScriptingTraitsCache();

        for (TransferType type : kBuiltIn)
        {
            const TransferFunctionScriptingTraits* traits = GetScriptingTraitsForTransferType(type);
            CHECK_NOT_NULL(traits);
            if (traits == nullptr)
                continue;
            CheckRows(*traits, kRowCount + 1);
            if (traits->commandGroups.size() == kRowCount + 1)
                CHECK_EQUAL(DescribeExpected(kFixtureNamespace, "GUIStyleStandIn", 0, true), DescribeGroup(traits->commandGroups[kRowCount]));
        }
    }

    TEST_FIXTURE(TraitsTableFixture, InitializingARecordTwice_LeavesOneCopyOfTheTable)
    {
        if (!scripts.loaded)
            return;
        TransferFunctionScriptingTraits* traits = CreateTransferFunctionScriptingTraits();
        InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryRead>(*traits);
        InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryRead>(*traits);
        CheckRows(*traits, kRowCount);
        AddTransferFunctionScriptingTraitsToCache(kStreamedBinaryRead, traits);
    }

    TEST_FIXTURE(TraitsTableFixture, ClearingAnEmptyCache_LeavesItEmpty)
    {
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
        ClearTransferFunctionScriptingTraitsCache();
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK(IsTransferFunctionScriptingTraitsCacheCreated());
    }
}
