#include "Runtime/Modules/LoadDynamicLibrary.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>

#include <string>

namespace
{
    const char kTestLibrary[] = DYNAMIC_LIBRARY_TEST_LIBRARY;

    bool IsMapped(const char* path)
    {
        return ReadTextFile("/proc/self/maps").find(path) != std::string::npos;
    }
}

INTEGRATION_TEST_SUITE(LoadDynamicLibrary)
{
    TEST(LoadAndUnload_OpenOncePerPath_AndCloseOnFirstUnload)
    {
        const core::string path(kTestLibrary);
        CHECK(!IsMapped(kTestLibrary));

        void* const first = LoadDynamicLibrary(path, false);
        CHECK_NOT_NULL(first);
        CHECK(first == LoadDynamicLibrary(path, true));
        CHECK(IsMapped(kTestLibrary));

        // One unload closes it: it was opened only once.
        UnloadDynamicLibrary(first);
        CHECK(!IsMapped(kTestLibrary));
        // A second unload, and handles never loaded here, are ignored.
        UnloadDynamicLibrary(first);
        void* const self = dlopen(nullptr, RTLD_NOW);
        UnloadDynamicLibrary(self);
        UnloadDynamicLibrary(nullptr);

        void* const again = LoadDynamicLibrary(path, false);
        CHECK_NOT_NULL(again);
        CHECK(IsMapped(kTestLibrary));
        UnloadDynamicLibrary(again);
        CHECK(!IsMapped(kTestLibrary));
        dlclose(self);
    }

    TEST(LoadDynamicLibrary_OfAMissingLibrary_IsNullWithoutAMessage)
    {
        ScopedTemporaryFolder folder;
        const core::string missing(folder.Join("libmissing.so").c_str());
        CHECK_NULL(LoadDynamicLibrary(missing, false));
        CHECK(WriteTextFile(folder.Join("libnotalibrary.so"), "not a library"));
        CHECK_NULL(LoadDynamicLibrary(core::string(folder.Join("libnotalibrary.so").c_str()), false));
    }

    TEST(LookupSymbol_LogsOnlyAMissingRequiredSymbol)
    {
        void* const library = LoadDynamicLibrary(core::string(kTestLibrary), false);
        CHECK_NOT_NULL(library);

        struct Case
        {
            const char* name;
            SymbolRequirement requirement;
            bool found;
        };
        const Case cases[] = {
            { "ozmar_dynamic_library_test_symbol", kRequiredSymbol, true },
            { "ozmar_dynamic_library_test_symbol", kOptionalSymbol, true },
            { "ozmar_dynamic_library_missing_symbol", kOptionalSymbol, false },
            { "ozmar_dynamic_library_missing_symbol", kRequiredSymbol, false },
        };
        for (const Case& c : cases)
        {
            if (!c.found && c.requirement == kRequiredSymbol)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Could not load symbol ozmar_dynamic_library_missing_symbol : ");
            void* const symbol = LookupSymbol(library, c.name, c.requirement);
            CHECK_EQUAL(std::string(c.name) + (c.found ? " found" : " missing"), std::string(c.name) + (symbol != nullptr ? " found" : " missing"));
        }

        typedef int (*TestFunction)();
        TestFunction function = reinterpret_cast<TestFunction>(LookupSymbol(library, "ozmar_dynamic_library_test_symbol", kRequiredSymbol));
        CHECK_EQUAL(42, function != nullptr ? function() : 0);
        UnloadDynamicLibrary(library);
    }
}
