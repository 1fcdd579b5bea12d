// The project's runtime library, the layer over Debian's Boehm build: which
// entry points it resolves, and the environment its loading sets.
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace
{
    // Required entry points the layer does not provide yet; each one of them
    // makes LoadMono fail, so this list must end empty.
    const char* const kRequiredNotYetInTheLayer[] = {
        "mono_runtime_unhandled_exception_policy_set",
        "mono_assembly_name_parse",
        "mono_class_get_userdata_offset",
        "mono_class_get_userdata",
        "mono_class_set_userdata",
        "mono_type_get_name_full",
        "mono_type_get_attrs",
        "mono_class_is_blittable",
        "mono_class_is_generic",
        "ozmar_mono_method_is_generic",
        "ozmar_mono_method_is_inflated",
        "ozmar_mono_reflection_method_get_method",
        "mono_ozmar_loader_get_last_error_and_error_prepare_exception",
        "mono_ozmar_liveness_stop_gc_world",
        "mono_ozmar_liveness_finalize",
        "mono_ozmar_liveness_start_gc_world",
        "mono_ozmar_liveness_free_struct",
        "mono_ozmar_liveness_calculation_begin",
        "mono_ozmar_liveness_calculation_end",
        "mono_ozmar_liveness_calculation_from_root",
        "mono_ozmar_liveness_calculation_from_statics",
        "mono_ozmar_capture_memory_snapshot",
        "mono_ozmar_free_captured_memory_snapshot",
    };

    // Optional entry points the layer leaves out, so the features behind them
    // stay off: the thread-local interface, incremental collection, write
    // barrier checks, per-method coverage resets and IL-offset source lines.
    const char* const kOptionalAbsentFromTheLayer[] = {
        "mono_ozmar_install_ozmartls_interface",
        "mono_gc_get_max_time_slice_ns",
        "mono_gc_set_max_time_slice_ns",
        "mono_gc_is_incremental",
        "mono_gc_set_incremental",
        "GC_dirty_inner",
        "GC_malloc_kind",
        "mono_gc_collect_a_little",
        "mono_debug_lookup_source_location_by_il",
        "mono_profiler_reset_coverage",
        "mono_profiler_get_all_coverage_data",
        "mono_profiler_reset_all_coverage",
    };

    template<size_t Count>
    std::string JoinNames(const char* const (&names)[Count])
    {
        std::string joined;
        for (const char* name : names)
            joined += std::string(name) + "\n";
        return joined;
    }

    // The two variables the layer sets, as a child process sees them after
    // opening the layer at the path with the given starting values (null:
    // unset).
    std::string EnvironmentAfterLoading(const std::string& layerPath, const char* suspend, const char* debug)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return "pipe failed";
        const pid_t child = fork();
        if (child == 0)
        {
            close(channel[0]);
            if (suspend != nullptr)
                setenv("MONO_THREADS_SUSPEND", suspend, 1);
            else
                unsetenv("MONO_THREADS_SUSPEND");
            if (debug != nullptr)
                setenv("MONO_DEBUG", debug, 1);
            else
                unsetenv("MONO_DEBUG");
            std::string report = "no layer";
            if (dlopen(layerPath.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr)
            {
                const char* suspendAfter = getenv("MONO_THREADS_SUSPEND");
                const char* debugAfter = getenv("MONO_DEBUG");
                report = std::string(suspendAfter ? suspendAfter : "(unset)") + " | " + (debugAfter ? debugAfter : "(unset)");
            }
            const ssize_t written = write(channel[1], report.data(), report.size());
            _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
        }
        close(channel[1]);
        std::string report;
        char buffer[256];
        ssize_t count;
        while ((count = read(channel[0], buffer, sizeof(buffer))) > 0)
            report.append(buffer, static_cast<size_t>(count));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return report;
    }
}

INTEGRATION_TEST_SUITE(MonoLayer)
{
    TEST(Layer_ResolvesEveryRequiredEntryPoint_AndLeavesOutTheListedOptionalOnes)
    {
        void* const layer = dlopen(MONO_LAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        CHECK_NOT_NULL(layer);
        if (layer == nullptr)
            return;
        std::string missingRequired;
        std::string absentOptional;
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
        {
            if (dlsym(layer, table[i].name) != nullptr)
                continue;
            (table[i].requirement == kMonoRequired ? missingRequired : absentOptional) += std::string(table[i].name) + "\n";
        }
        CHECK_EQUAL(JoinNames(kRequiredNotYetInTheLayer), missingRequired);
        CHECK_EQUAL(JoinNames(kOptionalAbsentFromTheLayer), absentOptional);
        dlclose(layer);
    }

    TEST(Layer_OnLoading_SetsPreemptiveSuspension_AndKeepsGdbOutOfCrashes_UnlessTheUserChoseOtherwise)
    {
        struct Case
        {
            const char* suspend;
            const char* debug;
            const char* expected;
        };
        const Case cases[] = {
            { nullptr, nullptr, "preemptive | no-gdb-backtrace" },
            { "coop", nullptr, "coop | no-gdb-backtrace" },
            { nullptr, "", "preemptive | no-gdb-backtrace" },
            { nullptr, "casts", "preemptive | casts,no-gdb-backtrace" },
            { nullptr, "casts,no-gdb-backtrace", "preemptive | casts,no-gdb-backtrace" },
            { nullptr, "no-gdb-backtrace-x", "preemptive | no-gdb-backtrace-x,no-gdb-backtrace" },
        };
        // A copy, which no test of this process has loaded yet, so its
        // constructor runs in each child.
        ScopedTemporaryFolder folder;
        const std::string layerPath = folder.Join("libmonobdwgc-2.0.so");
        CHECK(WriteTextFile(layerPath, ReadTextFile(MONO_LAYER_LIBRARY)));
        for (const Case& test : cases)
            CHECK_EQUAL(test.expected, EnvironmentAfterLoading(layerPath, test.suspend, test.debug));
    }
}
