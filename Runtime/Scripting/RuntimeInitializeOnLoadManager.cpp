#include "Runtime/Scripting/RuntimeInitializeOnLoadManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/SceneManager/SceneLoadingMode.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

OZMAR_CLASS_TRAITS_WITH_HOOKS(RuntimeInitializeOnLoadManager, "", "RuntimeInitializeOnLoadManager", 300, kTypeFlagSealed,
    &RuntimeInitializeOnLoadManager::InitializeClass, nullptr, &RuntimeInitializeOnLoadManager::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(RuntimeInitializeOnLoadManager)

namespace
{
    bool IsFirstSceneMode(SceneLoadingMode mode)
    {
        return mode == kSceneLoadFirstScene || mode == kSceneOpenEditorPlayMode;
    }

    void Execute(RuntimeInitializeLoadType loadType)
    {
        if (RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager())
            manager->ExecuteInitializeOnLoad(loadType);
    }

    template<typename T>
    const T* At(const dynamic_array<T>& array, int32_t index)
    {
        return index >= 0 && size_t(index) < array.size() ? &array[size_t(index)] : nullptr;
    }
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_AssemblyNames(kMemManager)
    , m_NamespaceNames(kMemManager)
    , m_ClassInfos(kMemManager)
    , m_ClassMethodInfos(kMemManager)
    , m_BeforeOzmarMethodExecutionOrders(kMemManager)
    , m_AfterOzmarMethodExecutionOrders(kMemManager)
    , m_BeforeMethodExecutionOrders(kMemManager)
    , m_AfterMethodExecutionOrders(kMemManager)
    , m_AfterAssembliesLoadedOzmarMethodExecutionOrders(kMemManager)
    , m_AfterAssembliesLoadedMethodExecutionOrders(kMemManager)
    , m_BeforeSplashScreenOzmarMethodExecutionOrders(kMemManager)
    , m_BeforeSplashScreenMethodExecutionOrders(kMemManager)
    , m_SubsystemRegistrationOzmarMethodExecutionOrders(kMemManager)
    , m_SubsystemRegistrationMethodExecutionOrders(kMemManager)
{
}

template<typename TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    TRANSFER(m_AssemblyNames);
    TRANSFER(m_NamespaceNames);
    transfer.Align();
    TRANSFER(m_ClassInfos);
    TRANSFER(m_ClassMethodInfos);
    TRANSFER(m_BeforeOzmarMethodExecutionOrders);
    TRANSFER(m_AfterOzmarMethodExecutionOrders);
    TRANSFER(m_BeforeMethodExecutionOrders);
    TRANSFER(m_AfterMethodExecutionOrders);
    TRANSFER(m_AfterAssembliesLoadedOzmarMethodExecutionOrders);
    TRANSFER(m_AfterAssembliesLoadedMethodExecutionOrders);
    TRANSFER(m_BeforeSplashScreenOzmarMethodExecutionOrders);
    TRANSFER(m_BeforeSplashScreenMethodExecutionOrders);
    TRANSFER(m_SubsystemRegistrationOzmarMethodExecutionOrders);
    TRANSFER(m_SubsystemRegistrationMethodExecutionOrders);
}

const RuntimeInitializeOnLoadManager::OrderList* RuntimeInitializeOnLoadManager::GetExecutionOrders(RuntimeInitializeLoadType loadType, bool engine) const
{
    return const_cast<RuntimeInitializeOnLoadManager*>(this)->GetExecutionOrders(loadType, engine);
}

RuntimeInitializeOnLoadManager::OrderList* RuntimeInitializeOnLoadManager::GetExecutionOrders(RuntimeInitializeLoadType loadType, bool engine)
{
    switch (loadType)
    {
        case kAfterSceneLoad:
            return engine ? &m_AfterOzmarMethodExecutionOrders : &m_AfterMethodExecutionOrders;
        case kBeforeSceneLoad:
            return engine ? &m_BeforeOzmarMethodExecutionOrders : &m_BeforeMethodExecutionOrders;
        case kAfterAssembliesLoaded:
            return engine ? &m_AfterAssembliesLoadedOzmarMethodExecutionOrders : &m_AfterAssembliesLoadedMethodExecutionOrders;
        case kBeforeSplashScreen:
            return engine ? &m_BeforeSplashScreenOzmarMethodExecutionOrders : &m_BeforeSplashScreenMethodExecutionOrders;
        case kSubsystemRegistration:
            return engine ? &m_SubsystemRegistrationOzmarMethodExecutionOrders : &m_SubsystemRegistrationMethodExecutionOrders;
    }
    return nullptr;
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(RuntimeInitializeLoadType loadType)
{
    const OrderList* engine = GetExecutionOrders(loadType, true);
    const OrderList* game = GetExecutionOrders(loadType, false);
    if (engine == nullptr || game == nullptr)
        return;
    // Copies: a method may reach the manager again.
    OrderList orders(kMemTempAlloc);
    orders.assign(engine->begin(), engine->end());
    RunMethods(orders);
    orders.assign(game->begin(), game->end());
    RunMethods(orders);
}

void RuntimeInitializeOnLoadManager::RunMethods(const OrderList& orders)
{
    for (int32_t order : orders)
    {
        const ClassMethodInfo* method = At(m_ClassMethodInfos, order);
        const ClassInfo* klass = method != nullptr ? At(m_ClassInfos, method->m_ClassIndex) : nullptr;
        const core::string* assembly = klass != nullptr ? At(m_AssemblyNames, klass->m_AssemblyNameIndex) : nullptr;
        const core::string* nameSpace = klass != nullptr ? At(m_NamespaceNames, klass->m_NamespaceIndex) : nullptr;
        if (assembly == nullptr || nameSpace == nullptr)
            continue;
        ScriptingClassPtr scriptingClass = scripting_class_from_fullname(assembly->c_str(), nameSpace->c_str(), klass->m_ClassName.c_str());
        if (scriptingClass == nullptr)
            continue;
        ScriptingMethodPtr scriptingMethod = scripting_class_get_method_from_name(scriptingClass, method->m_MethodName.c_str(), -1);
        if (scriptingMethod == nullptr)
            continue;
        ScriptingInvocation invocation(scriptingMethod);
        invocation.Invoke<void>();
    }
}

void RuntimeInitializeOnSceneLoadedBeforeAwake(int, AwakeFromLoadQueue& awakeQueue, SceneLoadingMode loadingMode)
{
    if (!IsFirstSceneMode(loadingMode))
        return;
    RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager();
    if (manager == nullptr)
        return;
    // The game's before-scene-load methods may use transforms before anything is awoken.
    if (!manager->GetExecutionOrders(kBeforeSceneLoad, false)->empty())
        awakeQueue.EnsureTransformHierarchiesExist();
    if (loadingMode == kSceneOpenEditorPlayMode)
    {
        manager->ExecuteInitializeOnLoad(kSubsystemRegistration);
        manager->ExecuteInitializeOnLoad(kAfterAssembliesLoaded);
        manager->ExecuteInitializeOnLoad(kBeforeSplashScreen);
    }
    manager->ExecuteInitializeOnLoad(kBeforeSceneLoad);
}

void RuntimeInitializeOnSceneIntegrated(SceneLoadingMode loadingMode)
{
    if (IsFirstSceneMode(loadingMode))
        Execute(kAfterSceneLoad);
}

void RuntimeInitializeSubsystemRegistration()
{
    Execute(kSubsystemRegistration);
}

void RuntimeInitializeAfterAssembliesLoaded()
{
    Execute(kAfterAssembliesLoaded);
}

void RuntimeInitializeBeforeSplashScreen()
{
    Execute(kBeforeSplashScreen);
}

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    REGISTER_GLOBAL_CALLBACK(sceneLoadedBeforeAwake, RuntimeInitializeOnSceneLoadedBeforeAwake);
    REGISTER_GLOBAL_CALLBACK(doneInitializingEngineGraphics, RuntimeInitializeSubsystemRegistration);
    REGISTER_GLOBAL_CALLBACK(doneInitializingEngineGraphics, RuntimeInitializeAfterAssembliesLoaded);
    REGISTER_GLOBAL_CALLBACK(playerLoadFirstScenePreAwake, RuntimeInitializeBeforeSplashScreen);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    UNREGISTER_GLOBAL_CALLBACK(sceneLoadedBeforeAwake, RuntimeInitializeOnSceneLoadedBeforeAwake);
    UNREGISTER_GLOBAL_CALLBACK(doneInitializingEngineGraphics, RuntimeInitializeSubsystemRegistration);
    UNREGISTER_GLOBAL_CALLBACK(doneInitializingEngineGraphics, RuntimeInitializeAfterAssembliesLoaded);
    UNREGISTER_GLOBAL_CALLBACK(playerLoadFirstScenePreAwake, RuntimeInitializeBeforeSplashScreen);
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    Object* const manager = GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager);
    return manager != nullptr && manager->Is<RuntimeInitializeOnLoadManager>() ? static_cast<RuntimeInitializeOnLoadManager*>(manager) : nullptr;
}

namespace
{
    void RegisterRuntimeInitializeOnLoadManagerClass()
    {
        RegisterOzmarClass<RuntimeInitializeOnLoadManager>("Core");
    }

    StaticClassRegistration gRuntimeInitializeOnLoadManagerRegistration(&RegisterRuntimeInitializeOnLoadManagerClass);
}
