#include "Runtime/Testing/Testing.h"

#include "Runtime/Serialize/AllowNameConversions.h"

#include <string.h>

UNIT_TEST_SUITE(AllowNameConversions)
{
    TEST(Register_SameRenameTwice_KeepsOneOldName_InBothOwnershipModes)
    {
        for (bool copyOldNames : { false, true })
        {
            AllowNameConversions registry(copyOldNames);
            char oldName[] = "m_Old";
            RegisterAllowNameConversion(&registry, "Holder", oldName, "m_New");
            RegisterAllowNameConversion(&registry, "Holder", "m_Old", "m_New");
            RegisterAllowNameConversion(&registry, "Holder", "m_Older", "m_New");
            const AllowNameConversions::OldNames* names = GetAllowNameConversions(&registry, "Holder", "m_New");
            CHECK_NOT_NULL(names);
            if (names == nullptr)
                continue;
            CHECK_EQUAL(2u, names->size());
            // A copying registry keeps its own text; the other the caller's.
            CHECK_EQUAL(copyOldNames, *names->begin() != oldName);
            CHECK_EQUAL("m_Old", *names->begin());
        }
    }

    TEST(Lookup_IsExactAndCaseSensitive_AndANullRegistryHasNothing)
    {
        AllowNameConversions registry(false);
        RegisterAllowNameConversion(&registry, "Holder", "m_Old", "m_New");
        CHECK_NULL(GetAllowNameConversions(&registry, "holder", "m_New"));
        CHECK_NULL(GetAllowNameConversions(&registry, "Holder", "m_new"));
        CHECK_NULL(GetAllowNameConversions(&registry, "Holder", "m_Old"));
        CHECK_NULL(GetAllowNameConversions(nullptr, "Holder", "m_New"));
        const AllowNameConversions::OldNames* names = GetAllowNameConversions(&registry, "Holder", "m_New");
        CHECK(names != nullptr && names->count("m_Old") == 1 && names->count("M_Old") == 0);
    }

    TEST(GlobalRegistry_ExistsAfterStartUp_AndKeepsTheEnginesOwnRenames)
    {
        CHECK_NOT_NULL(GetGlobalAllowNameConversions());
        RegisterAllowNameConversion("AllowNameConversionsTestHolder", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations");
        RegisterAllowNameConversion("AllowNameConversionsTestHolder", "m_SolverVelocityIterationCount", "m_DefaultSolverVelocityIterations");
        const AllowNameConversions::OldNames* names =
            GetAllowNameConversions(GetGlobalAllowNameConversions(), "AllowNameConversionsTestHolder", "m_DefaultSolverVelocityIterations");
        CHECK(names != nullptr && names->size() == 2);
    }
}
