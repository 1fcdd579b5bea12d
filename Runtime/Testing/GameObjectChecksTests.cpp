#include "Runtime/Testing/GameObjectChecks.h"

#include "External/UnitTest++/src/tests/RecordingReporter.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <limits>

namespace
{
    // Checks run against results of their own, so that the failures they
    // are meant to report do not fail the running test.
    struct CheckFixture : public TestFixtureBase
    {
        CheckFixture() : results(&reporter), details("test", "suite", "Unit", "file", 1) {}

        Transform* MakeTransform(const char* name, const Vector3f& position)
        {
            Transform* transform = NewTestObject<Transform>();
            GameObject* gameObject = NewTestObject<GameObject>();
            gameObject->AddComponentInternal(transform);
            gameObject->SetName(name);
            transform->SetPosition(position);
            return transform;
        }

        RecordingReporter reporter;
        UnitTest::TestResults results;
        const UnitTest::TestDetails details;
    };
}

UNIT_TEST_SUITE(GameObjectChecks)
{
    TEST_FIXTURE(CheckFixture, CheckGameObjectPosition_PassesWithin1e6_AndFailsBeyond)
    {
        Transform* transform = MakeTransform("object", Vector3f(1.0f, 2.0f, 3.0f));
        struct Case
        {
            Vector3f expected;
            bool passes;
        };
        const Case cases[] = {
            { Vector3f(1.0f, 2.0f, 3.0f), true },
            { Vector3f(1.000001f, 2.0f, 3.0f), true },
            { Vector3f(1.0f, 2.0f, 3.0f - 1e-6f), true },
            { Vector3f(1.000002f, 2.0f, 3.0f), false },
            { Vector3f(1.0f, 2.0f + 2e-6f, 3.0f), false },
            { Vector3f(1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()), false },
        };
        for (const Case& testCase : cases)
        {
            const int before = results.GetFailureCount();
            CHECK_EQUAL(testCase.passes, testing::CheckGameObjectPosition(results, testCase.expected, transform->GetGameObjectPtr(),
                                             testing::kGameObjectWorldSpace, details));
            CHECK_EQUAL(testCase.passes ? 0 : 1, results.GetFailureCount() - before);
        }
    }

    TEST_FIXTURE(CheckFixture, CheckGameObjectPosition_Failure_PrintsExpectedThenActual)
    {
        Transform* transform = MakeTransform("object", Vector3f(1.0f, 2.0f, 3.0f));
        CHECK(!testing::CheckGameObjectPosition(results, Vector3f(4.0f, 5.0f, 6.0f), transform->GetGameObjectPtr(), testing::kGameObjectWorldSpace, details));
        CHECK_EQUAL("Expected position Vector3f (4.000000f, 5.000000f, 6.000000f)  but passed GameObject has position Vector3f (1.000000f, 2.000000f, 3.000000f) ",
            reporter.lastFailedMessage);
    }

    TEST_FIXTURE(CheckFixture, CheckGameObjectPosition_InLocalSpace_ReadsThePositionRelativeToTheParent)
    {
        Transform* parent = MakeTransform("parent", Vector3f(10.0f, 10.0f, 10.0f));
        Transform* child = MakeTransform("child", Vector3f(12.0f, 10.0f, 10.0f));
        child->SetParent(parent, Transform::kKeepWorldPose);
        CHECK(testing::CheckGameObjectPosition(results, Vector3f(2.0f, 0.0f, 0.0f), child->GetGameObjectPtr(), testing::kGameObjectLocalSpace, details));
        CHECK(testing::CheckGameObjectPosition(results, Vector3f(12.0f, 10.0f, 10.0f), child->GetGameObjectPtr(), testing::kGameObjectWorldSpace, details));
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST_FIXTURE(CheckFixture, Checks_OnAGameObjectWithoutTransform_FailWithItsName)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->SetName("bare");
        CHECK(!testing::CheckGameObjectPosition(results, Vector3f(0.0f, 0.0f, 0.0f), gameObject, testing::kGameObjectWorldSpace, details));
        CHECK_EQUAL("Expected a Transform component on GameObject'bare", reporter.lastFailedMessage);
        CHECK(!testing::CheckGameObjectParent(results, nullptr, gameObject, details));
        CHECK_EQUAL("Expected a Transform component on GameObject'bare", reporter.lastFailedMessage);
    }

    TEST_FIXTURE(CheckFixture, CheckGameObjectParent_WithNullExpectedParent_PassesForARoot)
    {
        Transform* root = MakeTransform("root", Vector3f(0.0f, 0.0f, 0.0f));
        CHECK(testing::CheckGameObjectParent(results, nullptr, root->GetGameObjectPtr(), details));
        CHECK_EQUAL(0, results.GetFailureCount());
    }

    TEST_FIXTURE(CheckFixture, CheckGameObjectParent_WithAnotherParent_FailsNamingBoth)
    {
        Transform* parent = MakeTransform("parent", Vector3f(0.0f, 0.0f, 0.0f));
        Transform* other = MakeTransform("other", Vector3f(0.0f, 0.0f, 0.0f));
        Transform* child = MakeTransform("child", Vector3f(0.0f, 0.0f, 0.0f));
        child->SetParent(parent, Transform::kKeepWorldPose);
        CHECK(testing::CheckGameObjectParent(results, parent, child->GetGameObjectPtr(), details));
        CHECK(!testing::CheckGameObjectParent(results, other, child->GetGameObjectPtr(), details));
        CHECK_EQUAL("Expected Transform other but passed GameObjects parent was parent", reporter.lastFailedMessage);
        CHECK(!testing::CheckGameObjectParent(results, nullptr, child->GetGameObjectPtr(), details));
        CHECK_EQUAL("Expected Transform (none) but passed GameObjects parent was parent", reporter.lastFailedMessage);
    }
}
