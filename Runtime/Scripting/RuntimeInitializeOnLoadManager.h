#pragma once
// RuntimeInitializeOnLoadManager: the global manager in context slot 16 that
// lists the static script methods the engine calls at fixed points of
// start-up and scene loading, read from "globalgamemanagers". Each method is
// found by assembly, namespace, class and method name in the running
// runtime and invoked in the stored order, the engine's own methods before
// the game's. The lists never change at run time. Main thread.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class AwakeFromLoadQueue;
enum SceneLoadingMode : int32_t;

enum RuntimeInitializeLoadType : int32_t
{
    kAfterSceneLoad = 0,
    kBeforeSceneLoad = 1,
    kAfterAssembliesLoaded = 2,
    kBeforeSplashScreen = 3,
    kSubsystemRegistration = 4,
};

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 1;

    // One class that holds methods to run.
    struct ClassInfo
    {
        DECLARE_SERIALIZE(ClassInfo)

        ClassInfo() : m_AssemblyNameIndex(0), m_NamespaceIndex(0), m_ClassName(kMemManager), m_NumOfMethods(0), m_MethodIndex(0), m_IsOzmarClass(false) {}

        int32_t m_AssemblyNameIndex;
        int32_t m_NamespaceIndex;
        core::string m_ClassName;
        // Carried for the build step; never consulted here.
        int32_t m_NumOfMethods;
        int32_t m_MethodIndex;
        bool m_IsOzmarClass;
    };

    // One method to run.
    struct ClassMethodInfo
    {
        DECLARE_SERIALIZE(ClassMethodInfo)

        ClassMethodInfo() : m_ClassIndex(0), m_MethodName(kMemManager), m_OrderNumber(0) {}

        int32_t m_ClassIndex;
        core::string m_MethodName;
        int32_t m_OrderNumber; // carried for the build step
    };

    typedef dynamic_array<int32_t> OrderList;

    RuntimeInitializeOnLoadManager(MemLabelId label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override { ThreadedCleanup(); }

    void AwakeFromLoad(AwakeFromLoadMode) override {}
    virtual void Update() {}

    // Registers the four start-up and scene callbacks; clean-up removes them.
    static void InitializeClass();
    static void CleanupClass();

    // The engine list of the load type, then its game list; any other value
    // runs nothing. A record whose class or method is missing, or whose
    // index lies outside its array, is skipped silently; what a method
    // throws is logged and the next one runs.
    void ExecuteInitializeOnLoad(RuntimeInitializeLoadType loadType);

    // The engine (ozmar) or game list of a load type; null for other values.
    const OrderList* GetExecutionOrders(RuntimeInitializeLoadType loadType, bool engine) const;
    OrderList* GetExecutionOrders(RuntimeInitializeLoadType loadType, bool engine);

    const dynamic_array<core::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    const dynamic_array<core::string>& GetNamespaceNames() const { return m_NamespaceNames; }
    const dynamic_array<ClassInfo>& GetClassInfos() const { return m_ClassInfos; }
    const dynamic_array<ClassMethodInfo>& GetClassMethodInfos() const { return m_ClassMethodInfos; }

    // Tools and tests: the lists as a read would leave them.
    dynamic_array<core::string>& AssemblyNames() { return m_AssemblyNames; }
    dynamic_array<core::string>& NamespaceNames() { return m_NamespaceNames; }
    dynamic_array<ClassInfo>& ClassInfos() { return m_ClassInfos; }
    dynamic_array<ClassMethodInfo>& ClassMethodInfos() { return m_ClassMethodInfos; }

private:
    void ThreadedCleanup() {}
    void RunMethods(const OrderList& orders);

    dynamic_array<core::string> m_AssemblyNames;
    dynamic_array<core::string> m_NamespaceNames;
    dynamic_array<ClassInfo> m_ClassInfos;
    dynamic_array<ClassMethodInfo> m_ClassMethodInfos;
    OrderList m_BeforeOzmarMethodExecutionOrders;
    OrderList m_AfterOzmarMethodExecutionOrders;
    OrderList m_BeforeMethodExecutionOrders;
    OrderList m_AfterMethodExecutionOrders;
    OrderList m_AfterAssembliesLoadedOzmarMethodExecutionOrders;
    OrderList m_AfterAssembliesLoadedMethodExecutionOrders;
    OrderList m_BeforeSplashScreenOzmarMethodExecutionOrders;
    OrderList m_BeforeSplashScreenMethodExecutionOrders;
    OrderList m_SubsystemRegistrationOzmarMethodExecutionOrders;
    OrderList m_SubsystemRegistrationMethodExecutionOrders;
};

// The manager in context slot 16; null before one is loaded.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();

// The scene loader's hooks: before a loaded scene is awoken (the first-scene
// modes 2 and 4 only: transform hierarchies made when the game has
// before-scene-load methods, mode 4 first runs the three start-up load
// types, then the before-scene-load methods), and once it has finished
// integrating (after-scene-load methods, the same modes only).
void RuntimeInitializeOnSceneLoadedBeforeAwake(int sceneHandle, AwakeFromLoadQueue& awakeQueue, SceneLoadingMode loadingMode);
void RuntimeInitializeOnSceneIntegrated(SceneLoadingMode loadingMode);
// The start-up points: end of graphics initialisation, first scene start.
void RuntimeInitializeSubsystemRegistration();
void RuntimeInitializeAfterAssembliesLoaded();
void RuntimeInitializeBeforeSplashScreen();

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_AssemblyNameIndex);
    TRANSFER(m_NamespaceIndex);
    transfer.Align();
    TRANSFER(m_ClassName);
    TRANSFER(m_NumOfMethods);
    TRANSFER(m_MethodIndex);
    transfer.Align();
    TRANSFER(m_IsOzmarClass);
    transfer.Align();
}

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ClassIndex);
    TRANSFER(m_MethodName);
    transfer.Align();
    TRANSFER(m_OrderNumber);
}
