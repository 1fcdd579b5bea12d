#include "Runtime/PluginInterface/PluginInterface.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/PluginInterface/Headers/IOzmarGraphicsVulkan.h"
#include "Runtime/PluginInterface/PluginInterfaceGraphics.h"
#include "Runtime/PluginInterface/PluginInterfaceProfilerCallbacks.h"
#include "Runtime/PluginInterface/PluginInterfaceRecordLayout.h"
#include "Runtime/PluginInterface/PluginInterfaceVulkan.h"
#include "Runtime/Testing/Testing.h"

#include <stdalign.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <type_traits>

namespace
{
    // Identifiers of this suite only, apart from every registered interface.
    const uint64_t kTestHigh = 0x0DDBA11CAFE50000ULL;

    IOzmarInterface* Record(int& object) { return reinterpret_cast<IOzmarInterface*>(&object); }

#define FIELD_SIZE(record, field) sizeof(static_cast<record*>(nullptr)->field)
    const CRecordField kCppFields[] = {
#define RECORD_FIELD(record, field) { #record, #field, sizeof(record), alignof(record), offsetof(record, field), FIELD_SIZE(record, field) },
#include "Runtime/PluginInterface/PluginInterfaceRecordFields.h"
#undef RECORD_FIELD
    };
#undef FIELD_SIZE

    std::string Describe(const char* record, const char* field, size_t size, size_t alignment, size_t offset, size_t fieldSize)
    {
        return std::string(record) + "." + field + " size " + std::to_string(size) + " align " + std::to_string(alignment) +
            " offset " + std::to_string(offset) + " width " + std::to_string(fieldSize);
    }

    void CleanupAndQuery(void*)
    {
        int a = 0;
        GetOzmarInterfaces()->RegisterInterfaceSplit(kTestHigh, 0x100, Record(a));
        StaticCleanupIOzmarInterfaces(nullptr);
        const bool goneAfterCleanup = GetOzmarInterfaces()->GetInterfaceSplit(kTestHigh, 0x100) == nullptr &&
            GetOzmarInterfaces()->GetInterfaceSplit(OZMAR_IOZMARGRAPHICS_GUID_HIGH, OZMAR_IOZMARGRAPHICS_GUID_LOW) == nullptr;
        GetOzmarInterfaces()->RegisterInterfaceSplit(kTestHigh, 0x100, Record(a));
        const bool ignoredWithoutMap = GetOzmarInterfaces()->GetInterfaceSplit(kTestHigh, 0x100) == nullptr;
        StaticInitializeIOzmarInterfaces(nullptr);
        GetOzmarInterfaces()->RegisterInterfaceSplit(kTestHigh, 0x100, Record(a));
        const bool openAgain = GetOzmarInterfaces()->GetInterfaceSplit(kTestHigh, 0x100) == Record(a);
        printf("%d%d%d\n", goneAfterCleanup, ignoredWithoutMap, openAgain);
    }
}

UNIT_TEST_SUITE(PluginInterface)
{
    TEST(RegisterInterface_TwiceUnderOneIdentifier_KeepsTheFirstRecord)
    {
        int a = 0;
        int b = 0;
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        const OzmarInterfaceGUID x(kTestHigh, 1);
        interfaces->RegisterInterface(x, Record(a));
        interfaces->RegisterInterface(x, Record(b));
        CHECK(interfaces->GetInterface(x) == Record(a));
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(kTestHigh, 2)) == nullptr);
    }

    TEST(RegisterInterface_OfANullRecord_BlocksEveryLaterRegistration)
    {
        int a = 0;
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        interfaces->RegisterInterfaceSplit(kTestHigh, 3, nullptr);
        interfaces->RegisterInterfaceSplit(kTestHigh, 3, Record(a));
        interfaces->RegisterInterface(OzmarInterfaceGUID(kTestHigh, 3), Record(a));
        CHECK(interfaces->GetInterfaceSplit(kTestHigh, 3) == nullptr);
    }

    TEST(GetInterfaceSplit_EqualsGetInterface_AndTheLowWordTellsEntriesApart)
    {
        int a = 0;
        int b = 0;
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        interfaces->RegisterInterfaceSplit(kTestHigh, 4, Record(a));
        interfaces->RegisterInterface(OzmarInterfaceGUID(kTestHigh, 5), Record(b));
        CHECK(interfaces->GetInterfaceSplit(kTestHigh, 4) == interfaces->GetInterface(OzmarInterfaceGUID(kTestHigh, 4)));
        CHECK(interfaces->GetInterfaceSplit(kTestHigh, 4) == Record(a));
        CHECK(interfaces->GetInterfaceSplit(kTestHigh, 5) == Record(b));
        // The same words in the other order are another identifier.
        CHECK(interfaces->GetInterfaceSplit(4, kTestHigh) == nullptr);
    }

    TEST(InterfaceIdentifiers_OrderByTheHighWordThenTheLow_BothUnsigned)
    {
        CHECK(OzmarInterfaceGUID(0x7FFFFFFFFFFFFFFFULL, ~0ULL) < OzmarInterfaceGUID(0x8000000000000000ULL, 0));
        CHECK(!(OzmarInterfaceGUID(0x8000000000000000ULL, 0) < OzmarInterfaceGUID(0x7FFFFFFFFFFFFFFFULL, ~0ULL)));
        CHECK(OzmarInterfaceGUID(1, 0x7FFFFFFFFFFFFFFFULL) < OzmarInterfaceGUID(1, 0x8000000000000000ULL));
        CHECK(!(OzmarInterfaceGUID(1, 2) < OzmarInterfaceGUID(1, 2)));
        // Slots 1 and 2 receive it by hidden pointer, as the C headers spell out.
        CHECK(!std::is_trivially_copyable<OzmarInterfaceGUID>::value);
        CHECK_EQUAL(16u, unsigned(sizeof(OzmarInterfaceGUID)));
    }

    TEST(CPlugIns_RegisterAndLookUp_ThroughTheIdentifiersAddress)
    {
        int a = 0;
        int b = 0;
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        CRegisterInterface(interfaces, kTestHigh, 6, Record(a));
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(kTestHigh, 6)) == Record(a));
        interfaces->RegisterInterface(OzmarInterfaceGUID(kTestHigh, 7), Record(b));
        CHECK(CGetInterface(interfaces, kTestHigh, 7) == Record(b));
        CHECK(CGetInterface(interfaces, kTestHigh, 8) == nullptr);
    }

    TEST(TheEnginesRecords_AreRegisteredUnderTheirIdentifiers)
    {
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(0x7CBA0A9CA4DDB544ULL, 0x8C5AD4926EB17B11ULL)) ==
            reinterpret_cast<IOzmarInterface*>(GetOzmarGraphicsInterface()));
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(0x95355348D4EF4E11ULL, 0x9789313DFCFFCC87ULL)) ==
            reinterpret_cast<IOzmarInterface*>(GetOzmarGraphicsVulkanInterface()));
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(0x572FDB38CE3C4B1FULL, 0xA6071A9A7C4F52D8ULL)) ==
            reinterpret_cast<IOzmarInterface*>(GetOzmarProfilerCallbacksInterface()));
        CHECK(interfaces->GetInterface(OzmarInterfaceGUID(0x5DEB59E88F2D4571ULL, 0x81E8583069A5E33CULL)) ==
            reinterpret_cast<IOzmarInterface*>(GetOzmarProfilerCallbacksV2Interface()));
    }

    TEST(RecordLayout_OfTheCTranslationUnit_AgreesWithCpp)
    {
        size_t count = 0;
        const CRecordField* cFields = GetCRecordFields(&count);
        const size_t cppCount = sizeof(kCppFields) / sizeof(kCppFields[0]);
        CHECK_EQUAL(cppCount, count);
        for (size_t i = 0; i < count && i < cppCount; ++i)
        {
            const CRecordField& c = cFields[i];
            const CRecordField& cpp = kCppFields[i];
            CHECK_EQUAL(Describe(cpp.record, cpp.field, cpp.recordSize, cpp.recordAlignment, cpp.offset, cpp.fieldSize),
                Describe(c.record, c.field, c.recordSize, c.recordAlignment, c.offset, c.fieldSize));
        }
    }

    TEST(RecordSizes_AreTheFixedOnes)
    {
        CHECK_EQUAL(32u, unsigned(sizeof(IOzmarInterfaces)));
        CHECK_EQUAL(32u, unsigned(sizeof(IOzmarGraphics)));
        CHECK_EQUAL(112u, unsigned(sizeof(IOzmarGraphicsVulkan)));
        CHECK_EQUAL(12u, unsigned(sizeof(OzmarVulkanPluginEventConfig)));
        CHECK_EQUAL(4u, unsigned(sizeof(OzmarVulkanSwapchainConfiguration)));
        CHECK_EQUAL(120u, unsigned(sizeof(OzmarVulkanInstance)));
        CHECK_EQUAL(48u, unsigned(offsetof(OzmarVulkanInstance, queueFamilyIndex)));
        CHECK_EQUAL(56u, unsigned(sizeof(OzmarVulkanRecordingState)));
        CHECK_EQUAL(72u, unsigned(sizeof(OzmarVulkanMemory)));
        CHECK_EQUAL(160u, unsigned(sizeof(OzmarVulkanImage)));
        CHECK_EQUAL(72u, unsigned(offsetof(OzmarVulkanImage, image)));
        CHECK_EQUAL(96u, unsigned(offsetof(OzmarVulkanImage, extent)));
        CHECK_EQUAL(124u, unsigned(offsetof(OzmarVulkanImage, levels)));
        CHECK_EQUAL(128u, unsigned(sizeof(OzmarVulkanBuffer)));
        CHECK_EQUAL(88u, unsigned(offsetof(OzmarVulkanBuffer, usage)));
        CHECK_EQUAL(80u, unsigned(sizeof(IOzmarProfilerCallbacks)));
        CHECK_EQUAL(96u, unsigned(sizeof(IOzmarProfilerCallbacksV2)));
        CHECK_EQUAL(16u, unsigned(sizeof(OzmarProfilerCategoryDesc)));
        CHECK_EQUAL(32u, unsigned(sizeof(OzmarProfilerMarkerDesc)));
        CHECK_EQUAL(12u, unsigned(offsetof(OzmarProfilerMarkerDesc, flags)));
        CHECK_EQUAL(16u, unsigned(sizeof(OzmarProfilerMarkerData)));
        CHECK_EQUAL(24u, unsigned(sizeof(OzmarProfilerThreadDesc)));
    }

    TEST(StaticCleanup_ForgetsEveryEntry_AndTheNextStartOpensAnEmptyRegistry)
    {
        const ChildProcessResult result = RunInChildProcess(&CleanupAndQuery, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("111\n") != std::string::npos);
    }
}
