#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

OZMAR_CLASS_TRAITS(GameManager, "", "GameManager", 9, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(GlobalGameManager, "", "GlobalGameManager", 6, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(LevelGameManager, "", "LevelGameManager", 3, kTypeFlagAbstract)

IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)
IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)

const char* const kManagerContextClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "MonoManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NavMeshProjectSettings",
    "Physics2DSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "OzmarConnectSettings",
    "StreamingManager",
    "VFXManager",
    "OcclusionCullingSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

namespace
{
    // Zero-initialised before any constructor runs.
    ManagerContext gManagerContext;

    const char* RuntimeTypeName(const Object& object)
    {
        const Ozmar::Type* type = object.GetRuntimeType();
        return type != nullptr ? type->GetName() : object.GetType()->GetName();
    }
}

void GameManager::MainThreadCleanup()
{
    ManagerContext& context = GetManagerContext();
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
    {
        if (context.m_Managers[i] == this)
            context.m_Managers[i] = nullptr;
    }
}

const char* GlobalGameManager::GetName() const
{
    return RuntimeTypeName(*this);
}

const char* LevelGameManager::GetName() const
{
    return RuntimeTypeName(*this);
}

ManagerContext::ManagerContext()
{
    for (int i = 0; i < kManagerCount; ++i)
        m_Managers[i] = nullptr;
}

void ManagerContext::InitializeClasses()
{
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClasses[i] = nullptr;
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClasses[i] = Ozmar::Type::FindTypeByName(kManagerContextClassNames[i]);
}

ManagerContext& GetManagerContext()
{
    return gManagerContext;
}

Object* GetManagerPtrFromContext(int index)
{
    return gManagerContext.m_Managers[index];
}

Object* GetManagerFromContext(int index)
{
    return gManagerContext.m_Managers[index];
}

Object* GetGameManagerIfExists(int index)
{
    return gManagerContext.m_Managers[index];
}

void SetManagerPtrInContext(int index, Object* manager)
{
    gManagerContext.m_Managers[index] = manager;
}

bool IsManagerContextAvailable(int index)
{
    return gManagerContext.m_Managers[index] != nullptr;
}

void ManagerContextInitializeClasses()
{
    gManagerContext.InitializeClasses();
}

void GameManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<GameManager>("Core");
    RegisterOzmarClass<GlobalGameManager>("Core");
    RegisterOzmarClass<LevelGameManager>("Core");
}
