// Write-barrier validation: refused on Debian's collector and on a fake one
// whose function is too short for the jump (nothing patched, one error);
// installed on the fake collector the test build makes, where blocks and
// barrier stores are hand-made, with real managed classes for the object
// layouts. Patching is for good, so those tests run alone in a fresh process.
#include "Runtime/Scripting/ScriptingGCInstrumentation.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Bootstrap/BootConfigData.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

namespace
{
    const uint32_t kReportMode = 0x40004;
    const char kReportPrefix[] = "##vqe:{\"type\":\"WriteBarriers\",\"missingBarriers\":[";

    // The fake collector's functions, bound to the runtime's pointers as
    // the runtime's own would be.
    struct FakeCollector
    {
        explicit FakeCollector(const char* path)
            : library(dlopen(path, RTLD_NOW | RTLD_LOCAL))
        {
            if (library == nullptr)
                return;
            Bind(GC_malloc_kind, "GC_malloc_kind");
            Bind(GC_malloc, "GC_malloc");
            Bind(GC_malloc_atomic, "GC_malloc_atomic");
            Bind(GC_malloc_uncollectable, "GC_malloc_uncollectable");
            Bind(GC_gcj_malloc, "GC_gcj_malloc");
            Bind(GC_free, "GC_free");
            Bind(GC_dirty_inner, "GC_dirty_inner");
            Bind(store, "fake_collector_store");
        }

        template<typename Function>
        void Bind(Function& function, const char* name)
        {
            void* const symbol = dlsym(library, name);
            memcpy(&function, &symbol, sizeof(symbol));
        }

        void* library;
        void (*store)(void** slot, void* value) = nullptr;
    };

    std::string FirstBytes(const void* function)
    {
        std::string text;
        char hex[4];
        for (int i = 0; i < 12; ++i)
        {
            snprintf(hex, sizeof(hex), "%02x", static_cast<const uint8_t*>(function)[i]);
            text += hex;
        }
        return text;
    }

    // The permissions of the mapping that holds the address, as /proc shows them.
    std::string PagePermissions(const void* address)
    {
        FILE* const maps = fopen("/proc/self/maps", "r");
        if (maps == nullptr)
            return "";
        char line[512];
        std::string permissions;
        const uintptr_t target = reinterpret_cast<uintptr_t>(address);
        while (fgets(line, sizeof(line), maps) != nullptr)
        {
            unsigned long start = 0, end = 0;
            char mode[5] = {};
            if (sscanf(line, "%lx-%lx %4s", &start, &end, mode) == 3 && target >= start && target < end)
                permissions = mode;
        }
        fclose(maps);
        return permissions;
    }

    void RunFreshAndCheck(const char* testName)
    {
        const std::string output = RunAloneInFreshTestProcess(testName);
        CHECK_EQUAL(std::string::npos, output.find("child failed"));
        if (output.find("child failed") != std::string::npos)
            printf("%s\n", output.c_str());
    }

    std::string Pointer(const void* address)
    {
        char text[32];
        snprintf(text, sizeof(text), "%p", address);
        return text;
    }

    bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    // The report record of one verification.
    std::string VerifyAndReport(std::string& console)
    {
        ScopedLogRecordRecorder records;
        ScopedConsoleTextRecorder recorder;
        VerifyHeapIfNeeded();
        console = recorder.GetText();
        std::string report;
        for (const RecordedLogEntry& entry : records.Records())
        {
            if (entry.message.compare(0, 6, "##vqe:") == 0 && entry.mode == kReportMode)
                report = entry.message;
        }
        return report;
    }
}

INTEGRATION_TEST_SUITE(ScriptingGCInstrumentation)
{
    TEST(OnDebiansCollector_OneErrorNamesWhatIsMissing_AndNothingIsPatched)
    {
        CHECK(MonoLayerRuntime().domain != nullptr);
        CHECK(GC_malloc != nullptr && GC_malloc_kind == nullptr && GC_dirty_inner == nullptr);
        const std::string before = FirstBytes(reinterpret_cast<const void*>(GC_malloc));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Write-barrier validation is off, nothing was instrumented: the scripting runtime lacks GC_malloc_kind, GC_dirty_inner.");
        SetupGCInstrumentation();
        CHECK(!GCInstrumentationIsEnabled());
        CHECK_EQUAL(before, FirstBytes(reinterpret_cast<const void*>(GC_malloc)));
        // Nothing installed, nothing to verify.
        std::string console;
        CHECK_EQUAL(std::string(), VerifyAndReport(console));
        CHECK_EQUAL(std::string(), console);
    }

    TEST(AFunctionShorterThanTheJump_OneError_AndNoFunctionIsPatched)
    {
        MonoLayerRuntime();
        FakeCollector fake(FAKE_COLLECTOR_SHORT_FREE_LIBRARY);
        CHECK(fake.library != nullptr && GC_free != nullptr);
        const std::string before = FirstBytes(reinterpret_cast<const void*>(GC_malloc));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Write-barrier validation is off, nothing was instrumented: no room for the jump in GC_free.");
        SetupGCInstrumentation();
        CHECK(!GCInstrumentationIsEnabled());
        CHECK_EQUAL(before, FirstBytes(reinterpret_cast<const void*>(GC_malloc)));
        // The runtime's own pointers again.
        MonoLayerRuntime();
    }

    TEST(TheBootKeyOnDebiansCollector_StartsTheRuntimeWithTheCollectorOff)
    {
        if (!IsFreshTestProcess())
        {
            RunFreshAndCheck("ScriptingGCInstrumentation.TheBootKeyOnDebiansCollector_StartsTheRuntimeWithTheCollectorOff");
            return;
        }
        BootConfig::GetGlobalConfig().Set("validate-write-barriers", "1");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Write-barrier validation is off, nothing was instrumented: the scripting runtime lacks GC_malloc_kind, GC_dirty_inner.");
        CHECK(MonoLayerRuntime().domain != nullptr);
        CHECK(!GCInstrumentationIsEnabled());
        CHECK(mono_ozmar_gc_is_disabled());
    }

    TEST(OnTheFakeCollector_UnbarrieredAndChangedSlotsAreReported_AsTheLayoutsSay)
    {
        if (!IsFreshTestProcess())
        {
            RunFreshAndCheck("ScriptingGCInstrumentation.OnTheFakeCollector_UnbarrieredAndChangedSlotsAreReported_AsTheLayoutsSay");
            return;
        }
        // The runtime and the classes first: binding the runtime again would
        // take the fake collector's pointers away.
        MonoDomain* const domain = MonoLayerRuntime().domain;
        MonoImage* const image = LoadTestAssembly(WRITE_BARRIER_FIXTURE_ASSEMBLY);
        CHECK(domain != nullptr && image != nullptr);
        if (image == nullptr)
            return;
        MonoClass* const holder = mono_class_from_name(image, "WriteBarrierFixture", "Holder");
        void* const holderVTable = mono_class_vtable(domain, holder);
        CHECK_EQUAL(16, mono_field_get_offset(mono_class_get_field_from_name(holder, "reference")));
        CHECK_EQUAL(24, mono_field_get_offset(mono_class_get_field_from_name(holder, "number")));

        FakeCollector fake(FAKE_COLLECTOR_LIBRARY);
        CHECK(fake.library != nullptr && fake.store != nullptr);
        SetupGCInstrumentation();
        CHECK(GCInstrumentationIsEnabled());
        // The jump is in, and the code is executable again, not writable.
        CHECK_EQUAL(std::string("48b8"), FirstBytes(reinterpret_cast<const void*>(GC_malloc)).substr(0, 4));
        CHECK_EQUAL(std::string("r-xp"), PagePermissions(reinterpret_cast<const void*>(GC_malloc)));
        CHECK_EQUAL(std::string("r-xp"), PagePermissions(reinterpret_cast<const void*>(GC_dirty_inner)));

        void** const plain = static_cast<void**>(GC_malloc(64));
        char* const target = static_cast<char*>(GC_malloc(64));
        void* const uncollectable = GC_malloc_uncollectable(32);
        void** const pointerFree = static_cast<void**>(GC_malloc_atomic(32));
        void** const object = static_cast<void**>(GC_malloc(32));
        void** const large = static_cast<void**>(GC_malloc(4096 + 64));
        uintptr_t descriptor[2] = { 0, (uintptr_t(1) << 61) | 1 }; // a bitmap: word 2 only
        void** const typed = static_cast<void**>(GC_gcj_malloc(48, descriptor));
        CHECK(typed != nullptr && typed[0] == static_cast<void*>(descriptor));
        GC_free(target); // ignored while validating

        fake.store(&plain[2], target); // through the barrier, unchanged
        fake.store(&plain[3], target + 8);
        plain[3] = target + 16; // changed after its barrier
        plain[4] = uncollectable;
        plain[5] = plain; // the block itself
        plain[6] = target + 64; // past the end of every block it might be in
        pointerFree[2] = target;
        memcpy(&object[0], &holderVTable, sizeof(holderVTable)); // a Holder
        object[2] = target; // its reference field, stored plainly
        object[3] = target + 8; // its integer field
        large[4096 / 8] = target;
        typed[2] = target; // a reference word of its bitmap
        typed[3] = target; // not one

        std::string console;
        const std::string report = VerifyAndReport(console);
        const std::string mismatch = Pointer(&plain[3]) + " does not match tracked value (" + Pointer(&plain[3]) + "!=" + Pointer(target + 8) + ").";
        const std::string holderReference = Pointer(&object[2]) + " looks like a reference to " + Pointer(target) + ", but was not found in tracked references";
        const std::string largeReference = Pointer(&large[4096 / 8]) + " looks like a reference to " + Pointer(target) + ", but was not found in tracked references";
        const std::string typedReference = Pointer(&typed[2]) + " looks like a reference to " + Pointer(target) + ", but was not found in tracked references";
        CHECK_EQUAL(0u, report.find(kReportPrefix));
        for (const std::string& finding : { mismatch, holderReference, largeReference, typedReference })
        {
            CHECK(Contains(report, "\"" + finding + "\""));
            CHECK(Contains(console, finding + "\n"));
        }
        CHECK_EQUAL(size_t(8), size_t(std::count(report.begin(), report.end(), '"')) - 6);
        CHECK_EQUAL(std::string("]}"), report.substr(report.size() - 2));
        CHECK(Contains(console, "Verifying heap from "));
        CHECK(Contains(console, " with 7 allocations.\n"));
        CHECK(Contains(console, "checking #0\n"));
        // Detail lines for the small blocks, none for the slot 4096 bytes in.
        CHECK(Contains(console, "In object " + Pointer(object) + " (WriteBarrierFixture::Holder) with size 20 at offset 10, allocated at \n"));
        CHECK(Contains(console, "Points to object " + Pointer(target) + " of type ()\n"));
        CHECK(Contains(console, "Field: Object reference\n"));
        CHECK(!Contains(console, "In object " + Pointer(large) + " "));
        CHECK(Contains(console, "In object " + Pointer(typed) + " () with size 30 at offset 10"));

        // A clean run after it: both records were emptied, a failed
        // allocation is not recorded, a barrier-stored slot not reported.
        CHECK(GC_malloc(0) == nullptr);
        void** const clean = static_cast<void**>(GC_malloc(32));
        void* const other = GC_malloc(32);
        fake.store(&clean[2], other);
        CHECK_EQUAL(std::string("##vqe:{\"type\":\"WriteBarriers\",\"missingBarriers\":[]}"), VerifyAndReport(console));
        CHECK(Contains(console, " with 2 allocations.\n"));

        // The fake collector's blocks come from malloc.
        for (void* block : { static_cast<void*>(plain), static_cast<void*>(target), uncollectable, static_cast<void*>(pointerFree),
                 static_cast<void*>(object), static_cast<void*>(large), static_cast<void*>(typed), static_cast<void*>(clean), other })
            free(block);
    }
}
