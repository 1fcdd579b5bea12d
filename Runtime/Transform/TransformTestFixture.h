#pragma once
// The fixture of the transform suites: named transforms, each on its own
// game object, destroyed at tear-down; five change systems registered with
// the engine-wide change dispatch, one per common interest; and the closing
// check that none of them still has a changed transform waiting. Tests that
// expect an operation to change nothing rely on that check alone.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

// A root transform on a new game object named name, made the way engine
// objects are made in code; both destroyed by fixture at tear-down
// (transform first) when trackForCleanup.
Transform* NewTestTransform(TestFixtureBase& fixture, const char* name, bool trackForCleanup);

namespace UI
{
    class RectTransform;
}

// The game object "Transform", holding only its Transform, and the game
// object "RectTransform", holding only its RectTransform, made by name (so
// the object model's component rules run) by Create, destroyed by Destroy.
struct TransformAndRectTransformObjects
{
    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr;
    GameObject* m_rectGameObject = nullptr;
    UI::RectTransform* m_rectTransform = nullptr;

    void CreateObjects();
    void DestroyObjects();
};

class TransformFixture : public TestFixtureBase
{
public:
    TransformFixture();
    ~TransformFixture();

    // A root transform on a new game object named name; both destroyed at
    // tear-down (transform first) when trackForCleanup.
    Transform* MakeTransform(const char* name, bool trackForCleanup = true);

    // parent has exactly the count children of expected, in that order, in
    // m_Children and on its block's used thread. None of them has children.
    void ValidateChildrenOrder(Transform* parent, Transform** expected, size_t count);
    // No fixture system has a changed transform waiting.
    void ExpectDispatchNothingChanged();
    // Checks that nothing is waiting, clears every interest bit of the
    // transform and its descendants, then destroys its game object with the
    // whole hierarchy. For objects not tracked for clean-up; null does nothing.
    void DestroyGameObjectClearInterests(Transform* transform);
    // Collects and clears the system's changes, checking that a second query
    // finds nothing.
    void GetChangedTransformsAndSetupDebug(TransformChangeSystemHandle system, dynamic_array<TransformAccessReadOnly>& changed);

    TransformChangeDispatch& dispatch;
    TransformChangeSystemHandle kSystemTRS;
    TransformChangeSystemHandle kSystemT;
    TransformChangeSystemHandle kSystemR;
    TransformChangeSystemHandle kSystemS;
    TransformChangeSystemHandle kSystemRS;
    dynamic_array<TransformChangeSystemHandle> systems;
    bool skipUnnecessaryHierarchiesCheck;
    // For a debugger only: the last change query's first names and count.
    const char* debugChangedNames[16];
    int debugChangedCount;
};
