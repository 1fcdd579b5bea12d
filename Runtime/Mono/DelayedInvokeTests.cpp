// Script methods invoked by name after a delay, on the real runtime through
// whole frames of the player loop: disabled behaviours, one-shot and
// repeating calls, cancelling by name and methods that take parameters.
#include "Runtime/Mono/DelayedInvoke.h"

#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Testing/Testing.h"

using ScriptServicesTesting::ScriptServicesFixture;

INTEGRATION_TEST_SUITE(DelayedInvoke)
{
    TEST_FIXTURE(ScriptServicesFixture, InvokeOnADisabledBehaviour_StillRuns)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* behaviour = AddScript(*NewGameObject("Invoker"), "Invoked", false);
        InvokeDelayed(*behaviour, "A", 0.1f, 0.0f);
        CHECK(IsInvoking(*behaviour, "A"));
        CHECK_EQUAL("A", Frames(2));
        CHECK(!IsInvoking(*behaviour));
    }

    TEST_FIXTURE(ScriptServicesFixture, DisablingTheBehaviourOrDeactivatingItsGameObject_CancelsNoInvoke)
    {
        CHECK(classes.loaded);
        struct Case
        {
            const char* what;
            bool deactivate;
        };
        const Case cases[] = {
            { "the behaviour disabled", false },
            { "its game object deactivated", true },
        };
        for (const Case& testCase : cases)
        {
            GameObject* gameObject = NewGameObject("Invoker");
            MonoBehaviour* behaviour = AddScript(*gameObject, "Invoked");
            InvokeDelayed(*behaviour, "A", 0.1f, 0.0f);
            InvokeDelayed(*behaviour, "B", 0.1f, 10.0f);
            if (testCase.deactivate)
                gameObject->Deactivate(kDeactivateNormal);
            else
                behaviour->SetEnabled(false);
            CHECK(IsInvoking(*behaviour, "A"));
            CHECK_EQUAL("A B", Frames(2));
            CHECK(IsInvoking(*behaviour, "B"));
            CancelInvoke(*behaviour);
            DestroyObjectHighLevel(gameObject);
        }
    }

    TEST_FIXTURE(ScriptServicesFixture, RepeatRateZero_RunsOnce_ANonzeroRateKeepsRunningUntilCancelled)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = AddScript(*NewGameObject("Invoker"), "Invoked");
        InvokeDelayed(*behaviour, "A", 0.0f, 0.0f);
        CHECK_EQUAL("A", Frames(4));
        CHECK(!IsInvoking(*behaviour, "A"));

        // Due now and every 0.3 s: at 0, 0.3, 0.6 and 0.9 over three frames of 0.3 s.
        InvokeDelayed(*behaviour, "B", 0.0f, 0.3f);
        CHECK_EQUAL("B B B B", Frames(3));
        CHECK(IsInvoking(*behaviour, "B"));
        CancelInvoke(*behaviour);
        CHECK(!IsInvoking(*behaviour));
        CHECK_EQUAL("", Frames(2));
    }

    TEST_FIXTURE(ScriptServicesFixture, CancelInvokeOfOneName_KeepsTheOtherPending_AndThatNameIsNoLongerInvoking)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = AddScript(*NewGameObject("Invoker"), "Invoked");
        InvokeDelayed(*behaviour, "A", 0.1f, 0.0f);
        InvokeDelayed(*behaviour, "B", 0.1f, 0.0f);
        InvokeDelayed(*behaviour, "A", 0.2f, 0.0f);
        CancelInvoke(*behaviour, "a");
        CHECK(IsInvoking(*behaviour, "A"));
        CancelInvoke(*behaviour, "A");
        CHECK(!IsInvoking(*behaviour, "A"));
        CHECK(IsInvoking(*behaviour, "B"));
        CHECK(IsInvoking(*behaviour));
        CHECK_EQUAL("B", Frames(2));
    }

    TEST_FIXTURE(ScriptServicesFixture, AMethodTakingAParameter_OrNoMethodOfTheName_IsNeverCalled_AndNothingIsLogged)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = AddScript(*NewGameObject("Invoker"), "Invoked");
        ScopedLogRecordRecorder log;
        InvokeDelayed(*behaviour, "Hit", 0.0f, 0.0f);
        InvokeDelayed(*behaviour, "Missing", 0.0f, 0.0f);
        CHECK_EQUAL("", Frames(2));
        CHECK(log.Records().empty());
        CHECK(!IsInvoking(*behaviour));
    }

    TEST_FIXTURE(ScriptServicesFixture, ADestroyedBehaviour_DropsItsInvokes)
    {
        CHECK(classes.loaded);
        GameObject* gameObject = NewGameObject("Invoker");
        MonoBehaviour* behaviour = AddScript(*gameObject, "Invoked");
        InvokeDelayed(*behaviour, "A", 0.1f, 0.3f);
        const size_t pending = delayedCalls->GetCallCount();
        CHECK(pending >= 1u);
        DestroyObjectHighLevel(gameObject);
        CHECK_EQUAL("", Frames(2));
        CHECK(delayedCalls->GetCallCount() < pending);
    }
}
