#include "Runtime/Mono/MonoFunctions.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct EntryPointRow
    {
        std::string name;
        bool required;
        bool inDebianBoehm;
        std::string family;
    };

    // name, "req" or "opt", in the SGen build, in the Boehm build, family.
    std::vector<EntryPointRow> ReadEntryPointTable()
    {
        std::vector<EntryPointRow> rows;
        std::istringstream lines(ReadTextFile(MONO_ENTRY_POINTS_TABLE));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line))
        {
            std::vector<std::string> columns;
            std::istringstream fields(line);
            std::string field;
            while (std::getline(fields, field, '\t'))
                columns.push_back(field);
            if (columns.size() == 5)
                rows.push_back({ columns[0], columns[1] == "req", columns[3] == "Y", columns[4] });
        }
        return rows;
    }

    const char kDebianBoehmRuntime[] = "/usr/lib/libmonoboehm-2.0.so.1";
}

UNIT_TEST_SUITE(MonoFunctions)
{
    TEST(Table_MatchesTheEntryPointList_AndTheFamilyCounts)
    {
        const std::vector<EntryPointRow> rows = ReadEntryPointTable();
        CHECK_EQUAL(277u, rows.size());
        CHECK_EQUAL(277u, GetMonoFunctionCount());
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        for (size_t i = 0; i < rows.size() && i < GetMonoFunctionCount(); ++i)
        {
            CHECK_EQUAL(rows[i].name + (rows[i].required ? " required" : " optional"),
                std::string(table[i].name) + (table[i].requirement == kMonoRequired ? " required" : " optional"));
        }

        struct FamilyCount
        {
            MonoFunctionFamily family;
            const char* name;
            int count;
            int optional;
        };
        const FamilyCount families[] = {
            { kMonoFamilyRuntime, "Runtime life cycle, configuration and threads", 32, 2 },
            { kMonoFamilyDomains, "Domains", 11, 0 },
            { kMonoFamilyAssemblies, "Assemblies and images", 21, 0 },
            { kMonoFamilyClasses, "Classes and types", 59, 0 },
            { kMonoFamilyMethods, "Methods, signatures, invocation and stack", 27, 0 },
            { kMonoFamilyFields, "Fields", 8, 0 },
            { kMonoFamilyObjects, "Objects and boxing", 9, 0 },
            { kMonoFamilyStrings, "Strings", 6, 0 },
            { kMonoFamilyArrays, "Arrays", 5, 0 },
            { kMonoFamilyExceptions, "Exceptions and errors", 11, 5 },
            { kMonoFamilyGarbageCollector, "Garbage collector, handles and write barriers", 26, 12 },
            { kMonoFamilyDebugging, "Debugging information", 8, 3 },
            { kMonoFamilyCustomAttributes, "Custom attributes", 11, 0 },
            { kMonoFamilyLiveness, "Object liveness and memory snapshots", 11, 0 },
            { kMonoFamilyProfiler, "Profiler and coverage", 32, 25 },
        };
        int required = 0;
        int optional = 0;
        for (const FamilyCount& expected : families)
        {
            int count = 0;
            int optionalCount = 0;
            for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
            {
                if (table[i].family != expected.family)
                    continue;
                ++count;
                optionalCount += table[i].requirement == kMonoOptional ? 1 : 0;
                if (i < rows.size())
                    CHECK_EQUAL(std::string(table[i].name) + ": " + rows[i].family, std::string(table[i].name) + ": " + expected.name);
            }
            CHECK_EQUAL(std::string(expected.name) + " " + std::to_string(expected.count) + "/" + std::to_string(expected.optional),
                std::string(expected.name) + " " + std::to_string(count) + "/" + std::to_string(optionalCount));
            required += count - optionalCount;
            optional += optionalCount;
        }
        CHECK_EQUAL(230, required);
        CHECK_EQUAL(47, optional);
    }

    TEST(ClearMonoFunctions_SetsEveryPointerToNull)
    {
        const MonoFunctionEntry* const table = GetMonoFunctionTable();
        int marker = 0;
        for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
            table[i].bind(&marker);
        CHECK(mono_domain_get != nullptr);
        ClearMonoFunctions();
        CHECK_EQUAL(0u, CountBoundMonoFunctions());
    }
}

INTEGRATION_TEST_SUITE(MonoFunctionsDebianRuntime)
{
    TEST(DebianRuntime_HasTheStockEntryPoints)
    {
        void* const library = LoadDynamicLibrary(core::string(kDebianBoehmRuntime), false);
        CHECK_NOT_NULL(library);
        if (library == nullptr)
            return;
        for (const EntryPointRow& row : ReadEntryPointTable())
        {
            const bool found = LookupSymbol(library, row.name.c_str(), kOptionalSymbol) != nullptr;
            CHECK_EQUAL(row.name + (row.inDebianBoehm ? " present" : " absent"), row.name + (found ? " present" : " absent"));
        }
        UnloadDynamicLibrary(library);
    }

    // Debian's runtime lacks the engine's extensions: binding it reports
    // exactly those required names, in table order, and leaves nothing bound.
    TEST(LoadMono_OfTheDebianRuntime_ReportsEachMissingRequiredEntryPoint)
    {
        std::string expected;
        for (const EntryPointRow& row : ReadEntryPointTable())
        {
            if (!row.required || row.inDebianBoehm)
                continue;
            expected += "mono: function " + row.name + " not found\n";
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, ("Could not load symbol " + row.name + " : ").c_str());
        }
        expected += "mono: function lookup failed\n";

        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        const bool loaded = LoadMono(core::string(kDebianBoehmRuntime));
        const std::string text = console.GetText();
        CHECK(!loaded);
        CHECK_NULL(g_MonoModule);
        CHECK_EQUAL(expected, MonoLines(text));
        CHECK_EQUAL(0u, CountBoundMonoFunctions());
    }
}
