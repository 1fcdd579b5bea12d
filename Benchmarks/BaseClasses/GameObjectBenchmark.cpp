// Component queries and message sending, each side by side with the plain
// C++ form a user would write: QueryComponentByType over 1024 game objects
// with 1 to 16 components against a scan of a std::vector with dynamic_cast,
// and SendMessageAny to 10^4 game objects against a loop of direct virtual
// calls. Read the ratios off the paired lines.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace GameObjectBenchmarkTypes
{
    MessageIdentifier gBenchmarkMessage("OnOzmarBenchmarkMessage", MessageIdentifier::kNoOptions, TypeOf<int>());
    int64_t gReceived = 0;

    class Filler : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(Filler, Ozmar::Component)
    public:
        Filler(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
    };

    // The queried class, always last in its game object's list.
    class Target : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(Target, Ozmar::Component)
    public:
        Target(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
        static void Receive(void*, int, MessageData& data) { gReceived += data.GetData<int>(); }
        static void InitializeClass() { MessageHandler::Get().RegisterMessageCallback(TypeOf<Target>(), gBenchmarkMessage, &Receive, TypeOf<int>()); }
    };

    // The peer's classes: a polymorphic base and two kinds.
    struct PlainComponent
    {
        virtual ~PlainComponent() {}
        virtual void Receive(int) {}
    };
    struct PlainFiller : PlainComponent
    {
    };
    struct PlainTarget : PlainComponent
    {
        void Receive(int value) override { gReceived += value; }
    };
}

OZMAR_CLASS_TRAITS(GameObjectBenchmarkTypes::Filler, "GameObjectBenchmarkTypes", "Filler", 990491, kTypeFlagNone)
OZMAR_CLASS_TRAITS_WITH_HOOKS(GameObjectBenchmarkTypes::Target, "GameObjectBenchmarkTypes", "Target", 990492, kTypeFlagNone,
    &GameObjectBenchmarkTypes::Target::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace GameObjectBenchmarkTypes;

    void RegisterBenchmarkTypes()
    {
        RegisterOzmarClass<Filler>("Core");
        RegisterOzmarClass<Target>("Core");
    }

    StaticClassRegistration gBenchmarkTypes(&RegisterBenchmarkTypes);

    // Game objects of componentCount components, the target last.
    struct Scene
    {
        Scene(size_t gameObjectCount, int componentCount)
        {
            for (size_t i = 0; i < gameObjectCount; ++i)
            {
                GameObject* gameObject = CreateObjectFromCode<GameObject>();
                std::vector<std::unique_ptr<PlainComponent>> plain;
                for (int c = 0; c < componentCount; ++c)
                {
                    Ozmar::Component* component;
                    if (c + 1 == componentCount)
                    {
                        component = CreateObjectFromCode<Target>();
                        plain.emplace_back(new PlainTarget());
                    }
                    else
                    {
                        component = CreateObjectFromCode<Filler>();
                        plain.emplace_back(new PlainFiller());
                    }
                    gameObject->AddComponentInternal(component);
                    objects.push_back(component);
                }
                gameObjects.push_back(gameObject);
                objects.push_back(gameObject);
                plainLists.push_back(std::move(plain));
            }
        }

        ~Scene()
        {
            for (Object* object : objects)
                DestroySingleObject(object);
        }

        std::vector<GameObject*> gameObjects;
        std::vector<Object*> objects;
        std::vector<std::vector<std::unique_ptr<PlainComponent>>> plainLists;
    };

    void QueryComponentByType_Engine(benchmark::State& state)
    {
        Scene scene(1024, int(state.range(0)));
        const Ozmar::Type* type = TypeOf<Target>();
        for (auto _ : state)
        {
            for (GameObject* gameObject : scene.gameObjects)
                benchmark::DoNotOptimize(gameObject->QueryComponentByType(type));
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
    }

    void QueryComponentByType_VectorDynamicCast(benchmark::State& state)
    {
        Scene scene(1024, int(state.range(0)));
        for (auto _ : state)
        {
            for (const std::vector<std::unique_ptr<PlainComponent>>& list : scene.plainLists)
            {
                PlainTarget* found = nullptr;
                for (const std::unique_ptr<PlainComponent>& component : list)
                {
                    if ((found = dynamic_cast<PlainTarget*>(component.get())) != nullptr)
                        break;
                }
                benchmark::DoNotOptimize(found);
            }
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
    }

    void SendMessage_Engine(benchmark::State& state)
    {
        Scene scene(10000, 2);
        MessageData data;
        data.SetData(1, TypeOf<int>());
        for (auto _ : state)
        {
            for (GameObject* gameObject : scene.gameObjects)
                gameObject->SendMessageAny(gBenchmarkMessage, data);
        }
        benchmark::DoNotOptimize(gReceived);
        state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
    }

    void SendMessage_DirectVirtualCalls(benchmark::State& state)
    {
        Scene scene(10000, 2);
        for (auto _ : state)
        {
            for (const std::vector<std::unique_ptr<PlainComponent>>& list : scene.plainLists)
            {
                for (const std::unique_ptr<PlainComponent>& component : list)
                    component->Receive(1);
            }
        }
        benchmark::DoNotOptimize(gReceived);
        state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
    }

    BENCHMARK(QueryComponentByType_Engine)->Arg(1)->Arg(4)->Arg(16);
    BENCHMARK(QueryComponentByType_VectorDynamicCast)->Arg(1)->Arg(4)->Arg(16);
    BENCHMARK(SendMessage_Engine);
    BENCHMARK(SendMessage_DirectVirtualCalls);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "QueryComponentByType_Engine", "QueryComponentByType_VectorDynamicCast" }, { "SendMessage_Engine", "SendMessage_DirectVirtualCalls" } };
    program.engineClasses = true;
    return RunBenchmarkProgram(argc, argv, program);
}
