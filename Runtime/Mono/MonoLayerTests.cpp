// The project's runtime library, the layer over Debian's Boehm build: which
// entry points it resolves, and the environment its loading sets.
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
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

    // The class user-data entry points, looked up on the layer. The table
    // never looks inside a class record, so addresses of a plain buffer
    // stand in for classes.
    struct ClassUserData
    {
        void* layer = nullptr;
        int (*offset)() = nullptr;
        void* (*get)(void* klass) = nullptr;
        void (*set)(void* klass, void* userData) = nullptr;

        ClassUserData()
        {
            layer = dlopen(MONO_LAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (layer == nullptr)
                return;
            offset = reinterpret_cast<int (*)()>(dlsym(layer, "mono_class_get_userdata_offset"));
            get = reinterpret_cast<void* (*)(void*)>(dlsym(layer, "mono_class_get_userdata"));
            set = reinterpret_cast<void (*)(void*, void*)>(dlsym(layer, "mono_class_set_userdata"));
        }
        ~ClassUserData()
        {
            if (layer != nullptr)
                dlclose(layer);
        }
        bool Bound() const { return offset != nullptr && get != nullptr && set != nullptr; }

        ClassUserData(const ClassUserData&) = delete;
        ClassUserData& operator=(const ClassUserData&) = delete;
    };

    // Stand-in class records, spaced as real ones would be, and a distinct
    // user-data value for each.
    struct StandInClasses
    {
        StandInClasses(const ClassUserData& userData, size_t count)
            : table(userData), storage(count * 64) {}
        // The addresses may later hold real class records of a runtime in
        // this process: leave them without user data.
        ~StandInClasses()
        {
            for (size_t i = 0; i * 64 < storage.size(); ++i)
                table.set(Class(i), nullptr);
        }
        void* Class(size_t index) { return &storage[index * 64]; }
        static void* Value(size_t index, size_t generation) { return reinterpret_cast<void*>((index + 1) * 16 + generation); }

        const ClassUserData& table;
        std::vector<char> storage;
    };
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
        CHECK_EQUAL("", missingRequired);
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

    TEST(ClassUserData_HasNoSlotInTheClassRecord_AndKeepsEachClassValueInTheSideTable)
    {
        ClassUserData userData;
        CHECK(userData.Bound());
        if (!userData.Bound())
            return;
        CHECK_EQUAL(0, userData.offset());

        // Enough classes to make the table grow several times.
        const size_t kCount = 5000;
        StandInClasses classes(userData, kCount + 1);
        for (size_t i = 0; i < kCount; ++i)
            userData.set(classes.Class(i), StandInClasses::Value(i, 0));
        for (size_t i = 0; i < kCount; i += 2)
            userData.set(classes.Class(i), StandInClasses::Value(i, 1));
        userData.set(classes.Class(7), nullptr);

        size_t wrong = 0;
        for (size_t i = 0; i < kCount; ++i)
        {
            void* const expected = i == 7 ? nullptr : StandInClasses::Value(i, i % 2 == 0 ? 1 : 0);
            wrong += userData.get(classes.Class(i)) != expected ? 1 : 0;
        }
        CHECK_EQUAL(0u, wrong);
        CHECK_NULL(userData.get(classes.Class(kCount)));

        // A null class has no user data and cannot be given any.
        userData.set(nullptr, StandInClasses::Value(0, 0));
        CHECK_NULL(userData.get(nullptr));
    }

    TEST(ClassUserData_ReadersOnOtherThreads_SeeEveryPublishedValue_WhileTheTableGrows)
    {
        ClassUserData userData;
        CHECK(userData.Bound());
        if (!userData.Bound())
            return;
        const size_t kCount = 20000;
        StandInClasses classes(userData, kCount);
        std::atomic<size_t> published(0);
        std::atomic<size_t> wrong(0);
        std::vector<std::thread> readers;
        for (int reader = 0; reader < 3; ++reader)
        {
            readers.emplace_back([&, reader] {
                size_t seen = 0;
                for (size_t round = 0; seen < kCount; ++round)
                {
                    seen = published.load(std::memory_order_acquire);
                    // Every class published so far, newest first, where the
                    // growth happens.
                    for (size_t i = seen; i > 0 && seen - i < 64; --i)
                    {
                        if (userData.get(classes.Class(i - 1)) != StandInClasses::Value(i - 1, 2))
                            wrong.fetch_add(1);
                    }
                    const size_t spot = (round * 7919 + static_cast<size_t>(reader)) % (seen + 1);
                    if (spot < seen && userData.get(classes.Class(spot)) != StandInClasses::Value(spot, 2))
                        wrong.fetch_add(1);
                }
            });
        }
        for (size_t i = 0; i < kCount; ++i)
        {
            userData.set(classes.Class(i), StandInClasses::Value(i, 2));
            published.store(i + 1, std::memory_order_release);
        }
        for (std::thread& reader : readers)
            reader.join();
        CHECK_EQUAL(0u, wrong.load());
    }

    // The runtime takes the legacy policy only from the configuration of a
    // program it runs as its main program, so asking for it changes nothing:
    // an exception nobody catches on a managed thread ends the process.
    TEST(UncaughtExceptionOnAManagedWorkerThread_EndsTheProcess_WhicheverPolicyWasAskedFor)
    {
        ScopedTemporaryFolder folder;
        const char* const policies[] = { "current", "legacy" };
        for (const char* policy : policies)
        {
            const ChildProcessResult result = RunExecutable(MONO_LAYER_SELF_TEST,
                { "worker-exception", MONO_LAYER_SELF_TEST_ASSEMBLY, folder.Path(), policy });
            const std::string row = std::string(policy) + ": ";
            CHECK_EQUAL(row + "exit 1", row + (result.exited ? "exit " + std::to_string(result.exitCode) : "signal " + std::to_string(result.signalNumber)));
            CHECK(result.output.find("Unhandled Exception:") != std::string::npos);
            CHECK(result.output.find("uncaught on a worker") != std::string::npos);
            CHECK(result.output.find("survived") == std::string::npos);
        }
    }
}
