#pragma once
// Engine-wide settings and services kept as singleton objects: global
// managers belong to the project, level managers to a scene. The manager
// context is the fixed table of slots through which the engine finds each.

#include "Runtime/BaseClasses/Object.h"

class GameManager : public Object
{
    DECLARE_OBJECT_CLASS(GameManager, Object)
public:
    GameManager(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    ~GameManager() override { ThreadedCleanup(); }

    // Clears every context slot that holds this manager; overrides call it.
    void MainThreadCleanup() override;

    virtual bool ShouldWriteForBuild() const { return true; }
    virtual void NetworkOnApplicationQuit() {}
    virtual void NetworkUpdate() {}

private:
    void ThreadedCleanup() {}
};

class GlobalGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~GlobalGameManager() override { ThreadedCleanup(); }

    // The concrete class's name.
    const char* GetName() const override;

private:
    void ThreadedCleanup() {}
};

class LevelGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(LevelGameManager, GameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~LevelGameManager() override { ThreadedCleanup(); }

    // The concrete class's name.
    const char* GetName() const override;

private:
    void ThreadedCleanup() {}
};

// Neither adds a field: their type tree is the root alone.
template<typename TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template<typename TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

class ManagerContext
{
public:
    enum Managers
    {
        kPlayerSettings = 0,
        kInputManager,
        kTagManager,
        kAudioManager,
        kScriptMapper,
        kMonoManager,
        kGraphicsSettings,
        kTimeManager,
        kDelayedCallManager,
        kPhysicsManager,
        kBuildSettings,
        kQualitySettings,
        kResourceManager,
        kNavMeshProjectSettings,
        kPhysics2DSettings,
        kClusterInputManager,
        kRuntimeInitializeOnLoadManager,
        kOzmarConnectSettings,
        kStreamingManager,
        kVFXManager,
        // Per scene: the active scene's managers.
        kOcclusionCullingSettings,
        kRenderSettings,
        kLightmapSettings,
        kNavMeshSettings,
        kManagerCount
    };

    ManagerContext();
    // Each slot's class by exact name; null when the class is not in this build.
    void InitializeClasses();

    Object* m_Managers[kManagerCount];
    const Ozmar::Type* m_ManagerClasses[kManagerCount];
};

// The class name looked up for each slot.
extern const char* const kManagerContextClassNames[ManagerContext::kManagerCount];

// Slots are 0 to 23, unchecked. The getters never create a manager.
ManagerContext& GetManagerContext();
Object* GetManagerPtrFromContext(int index);
Object* GetManagerFromContext(int index);
Object* GetGameManagerIfExists(int index);
void SetManagerPtrInContext(int index, Object* manager);
bool IsManagerContextAvailable(int index);
void ManagerContextInitializeClasses();

namespace GameManagerClasses
{
    // GameManager, GlobalGameManager, LevelGameManager, module "Core".
    void RegisterClasses();
}
