#pragma once
// Checks on a game object's transform, in the framework's form for custom
// checks: they report their own failure for the given location and return
// whether they passed. They never break into a debugger.

#include "External/UnitTest++/src/CheckMacros.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestResults.h"
#include "Runtime/Math/Vector3.h"

class GameObject;
class Transform;

namespace testing
{
    // 0: the transform's world position; any other value: its position
    // relative to its parent.
    enum GameObjectTransformSpace
    {
        kGameObjectWorldSpace = 0,
        kGameObjectLocalSpace = 1,
    };

    // Every component within 1e-6 of expected; a NaN difference fails.
    bool CheckGameObjectPosition(UnitTest::TestResults& results, const Vector3f& expected, const GameObject* gameObject,
        GameObjectTransformSpace space, const UnitTest::TestDetails& details);
    // The transform's parent is expectedParent (both may be null).
    bool CheckGameObjectParent(UnitTest::TestResults& results, const Transform* expectedParent, const GameObject* gameObject,
        const UnitTest::TestDetails& details);
}

// The checks at the calling line of the running test.
#define CHECK_GAMEOBJECT_POSITION(expected, gameObject, space) \
    ::testing::CheckGameObjectPosition(UNITTEST_CURRENT_RESULTS(), (expected), (gameObject), (space), UNITTEST_CHECK_DETAILS())
#define CHECK_GAMEOBJECT_PARENT(expectedParent, gameObject) \
    ::testing::CheckGameObjectParent(UNITTEST_CURRENT_RESULTS(), (expectedParent), (gameObject), UNITTEST_CHECK_DETAILS())
