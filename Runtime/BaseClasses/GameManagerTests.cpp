#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"

#include <string.h>

namespace GameManagerTestTypes
{
    class TestGlobalManager : public GlobalGameManager
    {
        DECLARE_OBJECT_CLASS(TestGlobalManager, GlobalGameManager)
    public:
        TestGlobalManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    };

    class TestLevelManager : public LevelGameManager
    {
        DECLARE_OBJECT_CLASS(TestLevelManager, LevelGameManager)
    public:
        TestLevelManager(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(GameManagerTestTypes::TestGlobalManager, "GameManagerTestTypes", "TestGlobalManager", 990201, kTypeFlagNone)
OZMAR_CLASS_TRAITS(GameManagerTestTypes::TestLevelManager, "GameManagerTestTypes", "TestLevelManager", 990202, kTypeFlagNone)

namespace
{
    using namespace GameManagerTestTypes;

    void RegisterGameManagerTestTypes()
    {
        RegisterOzmarClass<TestGlobalManager>("Core");
        RegisterOzmarClass<TestLevelManager>("Core");
    }

    StaticClassRegistration gGameManagerTestTypes(&RegisterGameManagerTestTypes);

    // Installs managers as the test runner does, into slots that are empty
    // in the test executable, and empties them again.
    struct ManagerSlotsFixture
    {
        template<typename T>
        Object* Install(int slot)
        {
            Object* manager = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
            manager->Reset();
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            manager->SetName(TypeOf<T>()->GetName());
            SetManagerPtrInContext(slot, manager);
            return manager;
        }

        ~ManagerSlotsFixture()
        {
            for (int slot : kSlots)
            {
                DestroySingleObject(GetManagerPtrFromContext(slot));
                SetManagerPtrInContext(slot, nullptr);
            }
        }

        static constexpr int kSlots[] = { ManagerContext::kTimeManager, ManagerContext::kVFXManager, ManagerContext::kRenderSettings };
    };
}

UNIT_TEST_SUITE(GameManager)
{
    TEST(ManagerClasses_AreAbstractCoreClasses_WithTheirPersistentIdentifiers)
    {
        struct Case
        {
            const Ozmar::Type* type;
            const char* name;
            int persistentTypeID;
            const Ozmar::Type* base;
        };
        const Case cases[] = {
            { TypeOf<GameManager>(), "GameManager", 9, TypeOf<Object>() },
            { TypeOf<GlobalGameManager>(), "GlobalGameManager", 6, TypeOf<GameManager>() },
            { TypeOf<LevelGameManager>(), "LevelGameManager", 3, TypeOf<GameManager>() },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(c.name, c.type->GetName());
            CHECK_EQUAL(c.persistentTypeID, c.type->GetPersistentTypeID());
            CHECK_EQUAL(c.base, c.type->GetBaseClass());
            CHECK(c.type->IsAbstract());
            CHECK_NULL(Object::Produce(TypeOf<Object>(), c.type, 0, kMemBaseObject, kObjectCreationDefault));
        }
    }

    TEST_FIXTURE(ManagerSlotsFixture, GetName_IsTheConcreteClassName_WithoutAnyNameAssigned)
    {
        Object* global = Install<TestGlobalManager>(ManagerContext::kTimeManager);
        Object* level = Install<TestLevelManager>(ManagerContext::kRenderSettings);
        CHECK_EQUAL("TestGlobalManager", global->GetName());
        CHECK_EQUAL("TestLevelManager", level->GetName());
        CHECK(static_cast<GameManager*>(global)->ShouldWriteForBuild());
    }

    TEST_FIXTURE(ManagerSlotsFixture, DestroyingAnInstalledManager_ClearsItsSlot_AndLeavesTheOthers)
    {
        Object* time = Install<TestGlobalManager>(ManagerContext::kTimeManager);
        Object* vfx = Install<TestGlobalManager>(ManagerContext::kVFXManager);
        Object* render = Install<TestLevelManager>(ManagerContext::kRenderSettings);
        CHECK(IsManagerContextAvailable(ManagerContext::kTimeManager));
        DestroySingleObject(time);
        CHECK_NULL(GetManagerPtrFromContext(ManagerContext::kTimeManager));
        CHECK_NULL(GetManagerFromContext(ManagerContext::kTimeManager));
        CHECK_NULL(GetGameManagerIfExists(ManagerContext::kTimeManager));
        CHECK(!IsManagerContextAvailable(ManagerContext::kTimeManager));
        CHECK_EQUAL(vfx, GetManagerPtrFromContext(ManagerContext::kVFXManager));
        CHECK_EQUAL(render, GetGameManagerIfExists(ManagerContext::kRenderSettings));
    }

    TEST(InitializeClasses_LeavesSlotsOfClassesNotInThisBuildNull_AndTheirAccessorsNull)
    {
        ManagerContextInitializeClasses();
        const ManagerContext& context = GetManagerContext();
        CHECK_EQUAL("PlayerSettings", kManagerContextClassNames[ManagerContext::kPlayerSettings]);
        CHECK_EQUAL("NavMeshSettings", kManagerContextClassNames[ManagerContext::kNavMeshSettings]);
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        {
            CHECK_EQUAL(Ozmar::Type::FindTypeByName(kManagerContextClassNames[slot]), context.m_ManagerClasses[slot]);
            if (context.m_ManagerClasses[slot] == nullptr)
                CHECK_NULL(GetManagerPtrFromContext(slot));
        }
        // The look-up is exact: no slot matches a differently cased name.
        CHECK_NULL(Ozmar::Type::FindTypeByName("testglobalmanager"));
    }
}
