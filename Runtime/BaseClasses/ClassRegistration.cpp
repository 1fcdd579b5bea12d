#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Transform/Transform.h"

class Polygon2D;
class Vector3f;
class AudioMixerLiveUpdateBool;
class AudioMixerLiveUpdateFloat;
class Collision;
class Collision2D;
class MonoObject;
class RootMotionData;

namespace
{
    StaticClassRegistration* gFirstRegistration = nullptr;
    StaticClassRegistration** gLastRegistrationLink = &gFirstRegistration;
}

StaticClassRegistration::StaticClassRegistration(RegisterFunction* function)
    : m_Function(function)
    , m_Next(nullptr)
{
    *gLastRegistrationLink = this;
    gLastRegistrationLink = &m_Next;
}

void StaticClassRegistration::RegisterAll()
{
    for (StaticClassRegistration* registration = gFirstRegistration; registration != nullptr; registration = registration->m_Next)
        registration->m_Function();
}

void RegisterBuiltinTypes()
{
    struct BuiltinType
    {
        int persistentTypeID;
        RTTI* type;
        const char* name;
    };
    // In this order.
    const BuiltinType builtinTypes[] = {
        { 100000, &TypeContainer<int>::rtti, "int" },
        { 100001, &TypeContainer<bool>::rtti, "bool" },
        { 100002, &TypeContainer<float>::rtti, "float" },
        { 100011, &TypeContainer<void>::rtti, "void" },
        { 100010, &TypeContainer<Polygon2D>::rtti, "Polygon2D" },
        { 100005, &TypeContainer<Vector3f>::rtti, "Vector3f" },
        { 100009, &TypeContainer<AudioMixerLiveUpdateBool>::rtti, "AudioMixerLiveUpdateBool" },
        { 100008, &TypeContainer<AudioMixerLiveUpdateFloat>::rtti, "AudioMixerLiveUpdateFloat" },
        { 100004, &TypeContainer<Collision>::rtti, "Collision" },
        { 100007, &TypeContainer<Collision2D>::rtti, "Collision2D" },
        { 100003, &TypeContainer<MonoObject>::rtti, "MonoObject" },
        { 100006, &TypeContainer<RootMotionData>::rtti, "RootMotionData" },
    };
    for (const BuiltinType& builtin : builtinTypes)
        TypeManager::Get().RegisterNonObjectType(builtin.persistentTypeID, builtin.type, builtin.name, "");
}

const Ozmar::Type* ManagedObjectArgumentType()
{
    return TypeOf<MonoObject>();
}

void RegisterAllClasses()
{
    RegisterBuiltinTypes();
    // The core classes, in their fixed order.
    GameManagerClasses::RegisterClasses();
    NamedObjectClasses::RegisterClasses();
    DelayedCallManagerClasses::RegisterClasses();
    GameObjectClasses::RegisterClasses();
    TransformClasses::RegisterClasses();
    BehaviourClasses::RegisterClasses();
    RendererClasses::RegisterClasses();
    TimeManagerClasses::RegisterClasses();
    ResourceManagerClasses::RegisterClasses();
    TagManagerClasses::RegisterClasses();
    PlayerSettingsClasses::RegisterClasses();
    BuildSettingsClasses::RegisterClasses();
    ObjectProduceTestTypes::RegisterClasses();
    EmptyObjectClasses::RegisterClasses();
    StaticClassRegistration::RegisterAll();
    // The modules' classes, before anything numbers the types. Loading runs
    // once: when the scripting runtime started first, its internal-call
    // registration registered them already.
    ModuleManager::Get().Load();
}

void InitializeAllClassesAndMessages()
{
    RegisterAllClasses();
    TypeManager::Get().InitializeAllTypes();
    MessageHandler::Get().Initialize(TypeOf<Object>());
    TypeManager::Get().CallInitializeTypes();
    MessageHandler::Get().ResolveCallbacks();
}

void CleanupAllClassesAndMessages()
{
    MessageHandler::Get().Cleanup();
    TypeManager::Get().CleanupAllTypes();
}
