#include "Runtime/Testing/GameObjectChecks.h"

#include "External/UnitTest++/src/MemoryOutStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"

#include <cmath>

namespace testing
{
    namespace
    {
        Transform* FindTransform(UnitTest::TestResults& results, const GameObject* gameObject, const UnitTest::TestDetails& details)
        {
            Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
            if (transform != nullptr)
                return transform;
            UnitTest::MemoryOutStream stream(256);
            stream << "Expected a Transform component on GameObject'" << (gameObject != nullptr ? gameObject->GetName() : "");
            results.OnTestFailure(details, stream.GetText());
            return nullptr;
        }

        bool Within(float expected, float actual)
        {
            // Written so that a NaN difference fails.
            return std::fabs(expected - actual) <= 1e-6f;
        }

        void WriteVector(UnitTest::MemoryOutStream& stream, const Vector3f& value)
        {
            stream << "Vector3f (" << value.x << ", " << value.y << ", " << value.z << ") ";
        }

        const char* NameOf(const Transform* transform)
        {
            return transform != nullptr ? transform->GetName() : "(none)";
        }
    }

    bool CheckGameObjectPosition(UnitTest::TestResults& results, const Vector3f& expected, const GameObject* gameObject,
        GameObjectTransformSpace space, const UnitTest::TestDetails& details)
    {
        Transform* transform = FindTransform(results, gameObject, details);
        if (transform == nullptr)
            return false;
        const Vector3f actual = space == kGameObjectWorldSpace ? transform->GetPosition() : transform->GetLocalPosition();
        if (Within(expected.x, actual.x) && Within(expected.y, actual.y) && Within(expected.z, actual.z))
            return true;
        UnitTest::MemoryOutStream stream(256);
        stream << "Expected position ";
        WriteVector(stream, expected);
        stream << " but passed GameObject has position ";
        WriteVector(stream, actual);
        results.OnTestFailure(details, stream.GetText());
        return false;
    }

    bool CheckGameObjectParent(UnitTest::TestResults& results, const Transform* expectedParent, const GameObject* gameObject,
        const UnitTest::TestDetails& details)
    {
        Transform* transform = FindTransform(results, gameObject, details);
        if (transform == nullptr)
            return false;
        const Transform* actualParent = transform->GetParent();
        if (actualParent == expectedParent)
            return true;
        UnitTest::MemoryOutStream stream(256);
        stream << "Expected Transform " << NameOf(expectedParent) << " but passed GameObjects parent was " << NameOf(actualParent);
        results.OnTestFailure(details, stream.GetText());
        return false;
    }
}
