// Write-barrier validation: refused on Debian's collector and on a fake one
// whose function is too short for the jump (nothing patched, one error);
// installed on the fake collector the test build makes, where blocks and
// barrier stores are hand-made, with real managed classes for the object
// layouts. Patching is for good, so those tests run alone in a fresh process.
#include "Runtime/Scripting/ScriptingGCInstrumentation.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Bootstrap/BootConfigData.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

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

#ifndef SYS_mseal
    const long SYS_mseal = 462;
#endif

    // The findings of a report: its strings, each in two quotes, after the
    // three quoted words of the prefix.
    size_t FindingCount(const std::string& report)
    {
        return report.empty() ? 0 : (size_t(std::count(report.begin(), report.end(), '"')) - 6) / 2;
    }

    MonoClass* FieldClass(MonoClass* klass, const char* field)
    {
        return mono_class_from_mono_type(mono_field_get_type(mono_class_get_field_from_name(klass, field)));
    }

    // The runtime and the fixture's classes, before the fake collector is
    // bound: binding the runtime again would take its pointers away.
    MonoImage* StartWithFixture(MonoDomain*& domain)
    {
        domain = MonoLayerRuntime().domain;
        MonoImage* const image = LoadTestAssembly(WRITE_BARRIER_FIXTURE_ASSEMBLY);
        CHECK(domain != nullptr && image != nullptr);
        return image;
    }

    // The report record of one verification (and the messages of the error
    // records it logged).
    std::string VerifyAndReport(std::string& console, std::string* errors = nullptr)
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
            if (errors != nullptr && entry.type == LogType_Error)
                *errors += entry.message;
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
            RunAloneInFreshTestProcessAndCheck("ScriptingGCInstrumentation.TheBootKeyOnDebiansCollector_StartsTheRuntimeWithTheCollectorOff");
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
            RunAloneInFreshTestProcessAndCheck("ScriptingGCInstrumentation.OnTheFakeCollector_UnbarrieredAndChangedSlotsAreReported_AsTheLayoutsSay");
            return;
        }
        MonoDomain* domain = nullptr;
        MonoImage* const image = StartWithFixture(domain);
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

    // Sealed code refuses mprotect: the system's error is logged and no
    // function is written, every page executable as before.
    TEST(APageThatCannotBeMadeWritable_LogsTheSystemsError_AndNoFunctionIsWritten)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingGCInstrumentation.APageThatCannotBeMadeWritable_LogsTheSystemsError_AndNoFunctionIsWritten");
            return;
        }
        MonoLayerRuntime();
        FakeCollector fake(FAKE_COLLECTOR_LIBRARY);
        CHECK(fake.library != nullptr);
        if (fake.library == nullptr)
            return;
        const void* const functions[] = { reinterpret_cast<const void*>(GC_dirty_inner), reinterpret_cast<const void*>(GC_free),
            reinterpret_cast<const void*>(GC_malloc), reinterpret_cast<const void*>(GC_malloc_uncollectable),
            reinterpret_cast<const void*>(GC_malloc_atomic), reinterpret_cast<const void*>(GC_gcj_malloc) };
        std::vector<std::string> before;
        for (const void* function : functions)
            before.push_back(FirstBytes(function));
        // The last one's page: any before it on other pages are made
        // writable first and must be put back.
        const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t last = reinterpret_cast<uintptr_t>(functions[5]);
        const uintptr_t end = (last + 12 + pageSize - 1) & ~(pageSize - 1);
        const uintptr_t start = last & ~(pageSize - 1);
        // Sealing came with Linux 6.10; an older kernel or a filter that
        // refuses the call leaves nothing to provoke the failure with.
        if (syscall(SYS_mseal, start, end - start, 0) != 0)
        {
            printf("skipped APageThatCannotBeMadeWritable_LogsTheSystemsError_AndNoFunctionIsWritten: the kernel cannot seal pages (%s)\n", strerror(errno));
            return;
        }

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "mprotect failed: Operation not permitted");
        SetupGCInstrumentation();
        CHECK(!GCInstrumentationIsEnabled());
        for (size_t i = 0; i < before.size(); ++i)
        {
            CHECK_EQUAL(before[i], FirstBytes(functions[i]));
            CHECK_EQUAL(std::string("r-xp"), PagePermissions(functions[i]));
        }
        std::string console;
        CHECK_EQUAL(std::string(), VerifyAndReport(console));
    }

    // One block per case, whose first word makes it an object of the class,
    // with one word pointing into an object of the nested class.
    TEST(OnTheFakeCollector_ArrayRules_UncoveredWords_UnknownTypes_AndNestedNames)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingGCInstrumentation.OnTheFakeCollector_ArrayRules_UncoveredWords_UnknownTypes_AndNestedNames");
            return;
        }
        MonoDomain* domain = nullptr;
        MonoImage* const image = StartWithFixture(domain);
        if (image == nullptr)
            return;
        MonoClass* const outer = mono_class_from_name(image, "WriteBarrierFixture", "Outer");
        MonoClass* inner = nullptr;
        void* iterator = nullptr;
        while (MonoClass* const nested = mono_class_get_nested_types(outer, &iterator))
            inner = nested;
        MonoClass* const gapped = mono_class_from_name(image, "WriteBarrierFixture", "Gapped");
        MonoClass* const arrays = mono_class_from_name(image, "WriteBarrierFixture", "Arrays");
        CHECK(inner != nullptr && gapped != nullptr && arrays != nullptr);
        if (inner == nullptr || gapped == nullptr || arrays == nullptr)
            return;
        MonoClass* const references = FieldClass(arrays, "references");
        MonoClass* const pairs = FieldClass(arrays, "pairs");
        MonoClass* const padded = FieldClass(arrays, "padded");
        MonoClass* const grid = FieldClass(arrays, "grid");
        CHECK_EQUAL(16, mono_array_element_size(pairs));
        CHECK_EQUAL(24, mono_array_element_size(padded));
        CHECK_EQUAL(16, mono_field_get_offset(mono_class_get_field_from_name(gapped, "reference")));
        CHECK_EQUAL(32, mono_field_get_offset(mono_class_get_field_from_name(gapped, "number")));
        void* const innerVTable = mono_class_vtable(domain, inner);

        FakeCollector fake(FAKE_COLLECTOR_LIBRARY);
        CHECK(fake.library != nullptr);
        SetupGCInstrumentation();
        CHECK(GCInstrumentationIsEnabled());
        if (!GCInstrumentationIsEnabled())
            return;

        struct Case
        {
            const char* name;
            MonoClass* klass;
            size_t size;
            size_t offset; // of the word that points into the other object
            bool reported;
            const char* objectName; // in the detail line of a reported word
            const char* console; // further text the console must hold
            const char* error; // the one error record logged
        };
        const Case cases[] = {
            { "reference array, element", references, 48, 32, true, "System::Object[]", nullptr, nullptr },
            { "structure array, reference word", pairs, 64, 40, true, "WriteBarrierFixture::Pair[]", "Field: Object reference\n", nullptr },
            { "structure array, integer word", pairs, 64, 48, false, nullptr, nullptr, nullptr },
            { "structure array, length word", pairs, 64, 24, false, nullptr, nullptr, nullptr },
            { "structure array, uncovered word", padded, 80, 40, false, nullptr,
                "Can't figure out what is at offset 18 of Padded.\nCandidate field: Object reference 10-18\nCandidate field: Int64 number 20-38\n",
                nullptr },
            { "class, uncovered word", gapped, 48, 24, true, "WriteBarrierFixture::Gapped",
                "Can't figure out what is at offset 18 of Gapped.\nCandidate field: Object reference 10-18\nCandidate field: Int64 number 20-38\n",
                nullptr },
            { "two-dimensional array", grid, 64, 48, false, nullptr, nullptr, "Unknown scripting type.\n" },
            { "nested class, reference field", inner, 24, 16, true, "WriteBarrierFixture::Outer/Inner", "Field: Object reference\n", nullptr },
        };
        for (const Case& entry : cases)
        {
            void** const block = static_cast<void**>(GC_malloc(entry.size));
            void** const target = static_cast<void**>(GC_malloc(24));
            void* const vtable = mono_class_vtable(domain, entry.klass);
            memcpy(&block[0], &vtable, sizeof(vtable));
            memcpy(&target[0], &innerVTable, sizeof(innerVTable));
            block[entry.offset / 8] = target;
            std::string console;
            std::string errors;
            const std::string report = VerifyAndReport(console, &errors);
            const std::string label = std::string(entry.name) + ": ";
            CHECK_EQUAL(label + (entry.error != nullptr ? entry.error : ""), label + errors);
            CHECK_EQUAL(label + (entry.reported ? "1" : "0"), label + std::to_string(FindingCount(report)));
            if (entry.reported)
            {
                CHECK_EQUAL(label + "reported", label + (Contains(report, Pointer(&block[entry.offset / 8]) + " looks like a reference to ") ? "reported" : "not"));
                const std::string detail = "In object " + Pointer(block) + " (" + entry.objectName + ") with size ";
                CHECK_EQUAL(label + detail, label + (Contains(console, detail) ? detail : console));
                const std::string pointsTo = "Points to object " + Pointer(target) + " of type (WriteBarrierFixture::Outer/Inner)\n";
                CHECK_EQUAL(label + pointsTo, label + (Contains(console, pointsTo) ? pointsTo : console));
            }
            if (entry.console != nullptr)
                CHECK_EQUAL(label + entry.console, label + (Contains(console, entry.console) ? entry.console : console));
            free(block);
            free(target);
        }
    }

    // The validation records the collector's blocks on the engine's heap, so
    // an unused-asset collection leaves allocations allowed while it marks.
    TEST(WhileValidating_TheUnusedAssetCollection_LeavesAllocationsAllowedOnItsThread)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingGCInstrumentation.WhileValidating_TheUnusedAssetCollection_LeavesAllocationsAllowedOnItsThread");
            return;
        }
        MonoLayerRuntime();
        FakeCollector fake(FAKE_COLLECTOR_LIBRARY);
        CHECK(fake.library != nullptr);
        SetupGCInstrumentation();
        CHECK(GCInstrumentationIsEnabled());
        if (!GCInstrumentationIsEnabled())
            return;
        AllocationsWhileMarkingProbe probe;
        {
            ScopedConsoleTextRecorder quiet;
            GarbageCollectSharedAssets(true, false);
        }
        CHECK_EQUAL(1, probe.calls);
        CHECK(probe.allowed);
        CHECK(MemoryManager::AreAllocationsAllowedOnThisThread());
    }
}
