// The managed attribute manager's three answers on the real runtime over the
// attribute fixture, and their caches, which last until the domain reloads.
#include "Runtime/Scripting/ManagedAttributeManager.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Scripting/ManagedAttributeTestFixture.h"

#include <string>

namespace
{
    using namespace ManagedAttributeTesting;

    struct ManagerFixture : ManagedAttributeFixture
    {
        std::string Required(const char* className)
        {
            dynamic_array<ScriptingClassPtr> result(kMemTempAlloc);
            result.push_back(Class("C"));
            Manager().GetRequiredComponents(Class(className), result);
            std::string names;
            for (ScriptingClassPtr klass : result)
                names += std::string(names.empty() ? "" : ",") + scripting_class_get_name(klass);
            return names;
        }
    };
}

UNIT_TEST_SUITE(ManagedAttributeManager)
{
    TEST_FIXTURE(ManagerFixture, RequiredComponents_OfTwoAttributes_AreAThenBThenC_NullTypesSkipped)
    {
        CHECK_EQUAL("A,B,C", Required("TwoRequirements"));
        CHECK_EQUAL("B,C", Required("NullTypeBetween"));
        CHECK_EQUAL("", Required("NoOrder"));
        // From the cache, the caller's list emptied first.
        CHECK_EQUAL("A,B,C", Required("TwoRequirements"));
    }

    TEST_FIXTURE(ManagerFixture, RequiredComponents_OfADerivedClassWithoutItsOwn_RepeatTheInheritedOne)
    {
        CHECK_EQUAL("A,A", Required("DerivedFromRequiresA"));
        CHECK_EQUAL("A", Required("RequiresA"));
    }

    TEST_FIXTURE(ManagerFixture, DisallowingBase_IsTheMarkedClassClosestToTheRoot)
    {
        CHECK(Manager().GetParentTypeDisallowingMultipleInclusion(Class("DisallowingDerived")) == Class("DisallowingBase"));
        CHECK(Manager().GetParentTypeDisallowingMultipleInclusion(Class("BelowDisallowing")) == Class("DisallowingBase"));
        CHECK(Manager().GetParentTypeDisallowingMultipleInclusion(Class("DisallowingBase")) == Class("DisallowingBase"));
        CHECK(Manager().GetParentTypeDisallowingMultipleInclusion(Class("A")) == nullptr);
    }

    TEST_FIXTURE(ManagerFixture, DefaultExecutionOrder_IsTheAttributesOrder_OrZero_AndStaysCachedUntilTheDomainReloads)
    {
        CHECK_EQUAL(0, Manager().GetDefaultExecutionOrder(Class("NoOrder")));
        CHECK_EQUAL(-100, Manager().GetDefaultExecutionOrder(Class("Early")));

        // Without the attribute class every fresh answer would be 0: the
        // cached ones stay until the reload's callbacks run.
        ScriptingClassPtr& entry = GetCoreScriptingClasses().DefaultExecutionOrder;
        ScriptingClassPtr const saved = entry;
        entry = nullptr;
        CHECK_EQUAL(-100, Manager().GetDefaultExecutionOrder(Class("Early")));
        GlobalCallbacks::Get().didReloadMonoDomain.Invoke(false);
        CHECK_EQUAL(0, Manager().GetDefaultExecutionOrder(Class("Early")));
        entry = saved;
        GlobalCallbacks::Get().didReloadMonoDomain.Invoke(false);
        CHECK_EQUAL(-100, Manager().GetDefaultExecutionOrder(Class("Early")));
    }

    TEST_FIXTURE(ManagerFixture, MissingAttributeClasses_AnswerNothing)
    {
        CoreScriptingClasses& core = GetCoreScriptingClasses();
        const CoreScriptingClasses saved = core;
        core.RequireComponent = nullptr;
        core.DisallowMultipleComponent = nullptr;
        CHECK_EQUAL("", Required("TwoRequirements"));
        CHECK(Manager().GetParentTypeDisallowingMultipleInclusion(Class("DisallowingBase")) == nullptr);
        core.RequireComponent = saved.RequireComponent;
        core.DisallowMultipleComponent = saved.DisallowMultipleComponent;
    }
}
