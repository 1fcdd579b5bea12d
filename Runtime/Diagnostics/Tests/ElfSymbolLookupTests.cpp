#include "Runtime/Diagnostics/ElfSymbolLookup.h"

#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <unistd.h>

namespace ElfSymbolLookupTestsDetail
{
    // Not exported: only the full symbol table names it.
    __attribute__((noinline)) int LocalFunctionToName(int value)
    {
        __asm__ volatile("" ::: "memory");
        return value * 3 + 1;
    }

    int gData = 5;
}

using namespace ElfSymbolLookupTestsDetail;

UNIT_TEST_SUITE(ElfSymbolLookup)
{
    TEST(ACodeAddressOfTheProgram_IsNamedFromTheFullSymbolTable)
    {
        char name[256];
        const char* inside = reinterpret_cast<const char*>(&LocalFunctionToName) + 1;
        CHECK(LookUpElfFunctionName(inside, name, sizeof(name)));
        CHECK(strstr(name, "LocalFunctionToName") != nullptr);
    }

    TEST(ACodeAddressOfASharedLibrary_IsNamed)
    {
        char name[256];
        CHECK(LookUpElfFunctionName(reinterpret_cast<const void*>(&getpid), name, sizeof(name)));
        CHECK(strstr(name, "getpid") != nullptr);
    }

    TEST(ANameLongerThanTheBuffer_IsCut)
    {
        char name[8];
        memset(name, 'x', sizeof(name));
        CHECK(LookUpElfFunctionName(reinterpret_cast<const char*>(&LocalFunctionToName) + 1, name, sizeof(name)));
        CHECK_EQUAL(7u, strlen(name));
    }

    TEST(AddressesOutsideAnyFunction_AreNotNamed)
    {
        char name[64];
        CHECK(!LookUpElfFunctionName(reinterpret_cast<const void*>(uintptr_t(16)), name, sizeof(name)));
        CHECK(!LookUpElfFunctionName(&gData, name, sizeof(name)));
        CHECK(!LookUpElfFunctionName(reinterpret_cast<const void*>(&LocalFunctionToName), name, 1));
    }
}
