#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

namespace
{
    template<typename T>
    T* QueryGameObjectComponent(GameObject* gameObject)
    {
        return static_cast<T*>(gameObject->QueryComponentByType(TypeOf<T>()));
    }

    const int kGameObjectCount = 1024;

    // 1024 game objects; the one of slot j holds (j % modulo) + first
    // components of Other (none when modulo is 0), then one Wanted. The
    // objects go with their game objects' destruction.
    template<typename Wanted, typename Other, int first, int modulo>
    struct QueryFixture : public TestFixtureBase
    {
        Ozmar::Component* result;
        GameObject* gameObjects[kGameObjectCount];

        QueryFixture() : result(nullptr)
        {
            for (int j = 0; j < kGameObjectCount; ++j)
            {
                GameObject* gameObject = NewTestObject<GameObject>(false);
                gameObjects[j] = gameObject;
                int others = 0;
                if constexpr (modulo != 0)
                    others = j % modulo + first;
                for (int i = 0; i < others; ++i)
                    gameObject->AddComponentInternal(NewTestObject<Other>(false));
                gameObject->AddComponentInternal(NewTestObject<Wanted>(false));
            }
        }

        ~QueryFixture()
        {
            for (GameObject* gameObject : gameObjects)
                DestroyObjectHighLevel(gameObject, false);
        }

        template<typename Queried>
        void QueryAll()
        {
            PERFORMANCE_TEST_LOOP(1000, -1)
            {
                for (GameObject* gameObject : gameObjects)
                    result = QueryGameObjectComponent<Queried>(gameObject);
            }
        }
    };

    typedef QueryFixture<Transform, MeshRenderer, 0, 0> OnlyTransform;
    typedef QueryFixture<Transform, MeshRenderer, 1, 8> TransformAfter1To8MeshRenderers;
    typedef QueryFixture<Transform, MeshRenderer, 8, 9> TransformAfter8To16MeshRenderers;
    typedef QueryFixture<MeshRenderer, MeshRenderer, 0, 0> OnlyMeshRenderer;
}

PERFORMANCE_TEST_SUITE(QueryGameObjectComponentPerformance)
{
    TEST_FIXTURE(OnlyTransform, QueryTransform_FromObjectsWith_Only_1_Transform)
    {
        QueryAll<Transform>();
    }

    TEST_FIXTURE(TransformAfter1To8MeshRenderers, QueryTransform_FromObjectsWith_1_to_8_MeshRenderers)
    {
        QueryAll<Transform>();
    }

    TEST_FIXTURE(TransformAfter8To16MeshRenderers, QueryTransform_FromObjectsWith_8_to_16_MeshRenderers)
    {
        QueryAll<Transform>();
    }

    TEST_FIXTURE(OnlyMeshRenderer, QueryMeshRenderer_FromObjectsWith_Only_1_MeshRenderer)
    {
        QueryAll<MeshRenderer>();
    }
}
