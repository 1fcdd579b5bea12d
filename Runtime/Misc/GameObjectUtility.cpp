#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentInterface.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace
{
    typedef dynamic_array<AddComponentData> AddComponentList;

    profiling::Marker gAddComponentMarker(profiling::kScripts, "GameObject.AddComponent", 0);

    const char kEngineNamespacePrefix[] = "OzmarEngine.";
    const size_t kEngineNamespacePrefixLength = sizeof(kEngineNamespacePrefix) - 1;

    class AddComponentProfilerSample
    {
    public:
        explicit AddComponentProfilerSample(const GameObject& gameObject) { profiler_begin_object(&gAddComponentMarker, &gameObject); }
        ~AddComponentProfilerSample() { profiler_end(&gAddComponentMarker); }

        AddComponentProfilerSample(const AddComponentProfilerSample&) = delete;
        AddComponentProfilerSample& operator=(const AddComponentProfilerSample&) = delete;
    };

    bool DerivesFrom(uint32_t typeIndex, const Ozmar::Type* base)
    {
        return typeIndex - base->GetRuntimeTypeIndex() < base->GetDescendantCount();
    }

    bool DerivesFrom(const Ozmar::Type* type, const Ozmar::Type* base)
    {
        return DerivesFrom(type->GetRuntimeTypeIndex(), base);
    }

    void SetError(core::string* error, const core::string& message)
    {
        if (error != nullptr)
            *error = message;
    }

    // The class that stands for a native type in scripts, or null.
    ScriptingClassPtr ScriptingClassForNativeType(const Ozmar::Type* type)
    {
        const ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager == nullptr || type == nullptr)
            return nullptr;
        const dynamic_array<ScriptingClassPtr>& table = manager->GetNativeTypeToScriptingClass();
        const uint32_t index = type->GetRuntimeTypeIndex();
        return index < table.size() ? table[index] : nullptr;
    }

    bool IsSameOrSubclass(ScriptingClassPtr klass, ScriptingClassPtr base)
    {
        return klass != nullptr && base != nullptr && (klass == base || scripting_class_is_subclass_of(klass, base));
    }

    const Ozmar::Type* MonoBehaviourType()
    {
        return Ozmar::Type::FindTypeByName("MonoBehaviour");
    }

    MonoScript* FindRuntimeScript(ScriptingClassPtr klass)
    {
        ScriptComponentInterface* scripts = GetScriptComponentInterface();
        return scripts != nullptr && klass != nullptr ? scripts->FindRuntimeScript(klass) : nullptr;
    }

    bool HasComponentDerivedFrom(const GameObject& gameObject, const Ozmar::Type* type)
    {
        return gameObject.QueryComponentByType(type) != nullptr;
    }

    bool IsPendingDerivedFrom(const AddComponentList& processing, const Ozmar::Type* type)
    {
        for (const AddComponentData& entry : processing)
        {
            if (DerivesFrom(entry.type, type))
                return true;
        }
        return false;
    }

    // A pending entry whose script class (or, for a native entry, the class
    // of its native type) is the class or derives from it.
    bool IsPendingOfScriptClass(const AddComponentList& processing, ScriptingClassPtr klass)
    {
        for (const AddComponentData& entry : processing)
        {
            const ScriptingClassPtr entryClass = entry.scriptClass != nullptr ? entry.scriptClass : ScriptingClassForNativeType(entry.type);
            if (IsSameOrSubclass(entryClass, klass))
                return true;
        }
        return false;
    }

    bool HasComponentOfScriptClass(GameObject& gameObject, ScriptingClassPtr klass)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component != nullptr && IsComponentSubclassOfMonoClass(*component, klass))
                return true;
        }
        return false;
    }

    // A requirement's native engine class: of the engine's namespace and a
    // registered component type.
    const Ozmar::Type* NativeComponentTypeOfClass(ScriptingClassPtr klass)
    {
        const char* nameSpace = scripting_class_get_namespace(klass);
        if (nameSpace == nullptr)
            return nullptr;
        const bool engineNamespace = StrIEquals(nameSpace, "OzmarEngine")
            || strncmp(nameSpace, kEngineNamespacePrefix, kEngineNamespacePrefixLength) == 0;
        if (!engineNamespace)
            return nullptr;
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(scripting_class_get_name(klass));
        return type != nullptr && DerivesFrom(type, TypeOf<Ozmar::Component>()) ? type : nullptr;
    }

    bool CollectComponentsWithoutAdding(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass,
        AddComponentList& addList, AddComponentList& processing, core::string* error);

    bool CollectRequirement(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass,
        AddComponentList& addList, AddComponentList& processing, core::string* error)
    {
        return CheckForAbstractClass(gameObject, type, error)
            && CollectComponentsWithoutAdding(gameObject, type, scriptClass, addList, processing, error);
    }

    bool CollectScriptPart(GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentList& addList,
        AddComponentList& processing, core::string* error)
    {
        ScriptComponentInterface* scripts = GetScriptComponentInterface();
        MonoScript* script = FindRuntimeScript(scriptClass);
        core::string displayName("<NULL>");
        if (script != nullptr)
        {
            if (!ValidateScriptComponent(script, error))
                return false;
            displayName = scripts->GetScriptClassName(*script);
        }

        ScriptingClassPtr disallowingClass = nullptr;
        ScriptingClassPtr existingClass = nullptr;
        if (!CanAddScript(gameObject, scriptClass, &disallowingClass, &existingClass))
        {
            if (disallowingClass == existingClass)
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!", displayName.c_str(),
                                    gameObject.GetName(), scripting_class_get_name(disallowingClass)));
            else
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only contain one '%s' component.",
                                    displayName.c_str(), gameObject.GetName(), scripting_class_get_name(existingClass),
                                    scripting_class_get_name(disallowingClass)));
            return false;
        }

        if (scripts == nullptr || scriptClass == nullptr)
            return true;
        dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
        scripts->RequiredComponentsOf(scriptClass, required);
        for (ScriptingClassPtr requiredClass : required)
        {
            if (IsPendingOfScriptClass(processing, requiredClass) || HasComponentOfScriptClass(gameObject, requiredClass))
                continue;
            if (requiredClass == nullptr)
                continue;
            if (const Ozmar::Type* nativeType = NativeComponentTypeOfClass(requiredClass))
            {
                if (!CollectRequirement(gameObject, nativeType, nullptr, addList, processing, error))
                    return false;
                continue;
            }
            // A required script that no asset holds is not required after all.
            MonoScript* requiredScript = scripts->FindRuntimeScript(requiredClass);
            const Ozmar::Type* behaviourType = MonoBehaviourType();
            if (requiredScript == nullptr || behaviourType == nullptr)
                continue;
            if (!CollectRequirement(gameObject, behaviourType, scripts->GetScriptClass(*requiredScript), addList, processing, error))
                return false;
        }
        return true;
    }

    // The ordered list of components to create, every requirement before
    // the component needing it and the requested one last; the game object
    // is not touched.
    bool CollectComponentsWithoutAdding(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass,
        AddComponentList& addList, AddComponentList& processing, core::string* error)
    {
        if (gameObject.IsDestroying())
        {
            SetError(error, "Can't add component to object that is being destroyed.");
            return false;
        }
        if (!DerivesFrom(type, TypeOf<Ozmar::Component>()))
        {
            SetError(error, Format("Can't add component because '%s' is not derived from Component.", type->GetName()));
            return false;
        }
        if (Ozmar::Component* existing = FindConflictingComponent(gameObject, type))
        {
            SetError(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                                type->GetName(), gameObject.GetName(), existing->GetType()->GetName()));
            return false;
        }
        if (!processing.empty())
        {
            const ComponentTypeSet& conflicts = FindConflictingComponents(type);
            for (const AddComponentData& entry : processing)
            {
                for (const Ozmar::Type* conflict : conflicts)
                {
                    if (DerivesFrom(entry.type, conflict))
                    {
                        SetError(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                            type->GetName(), gameObject.GetName(), conflict->GetName()));
                        return false;
                    }
                }
            }
        }
        if (!CanAddComponent(gameObject, type))
        {
            SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the game object!",
                                type->GetName(), gameObject.GetName()));
            return false;
        }
        if (type->IsAbstract())
        {
            SetError(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                                type->GetName(), type->GetName()));
            return false;
        }

        const AddComponentData data = { type, scriptClass };
        processing.push_back(data);

        // A copy: the recursion below may query types the tables have not seen.
        const ComponentTypeSet& requiredSet = FindRequiredComponentsForComponent(type);
        dynamic_array<const Ozmar::Type*> required(kMemTempAlloc);
        required.assign(requiredSet.begin(), requiredSet.end());
        for (const Ozmar::Type* requiredType : required)
        {
            if (HasComponentDerivedFrom(gameObject, requiredType) || IsPendingDerivedFrom(processing, requiredType))
                continue;
            if (!CollectRequirement(gameObject, requiredType, nullptr, addList, processing, error))
                return false;
        }

        if (TypeHostsManagedObject(*type) && !CollectScriptPart(gameObject, scriptClass, addList, processing, error))
            return false;

        addList.push_back(data);
        return true;
    }

    void FinishAddition(GameObject& gameObject, Ozmar::Component& component)
    {
        MessageData data;
        data.SetData(&component, TypeOf<Ozmar::Component>());
        gameObject.SendMessageAny(kDidAddComponent, data);
        component.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }

    Ozmar::Component* AddTransformUnchecked(GameObject& gameObject, const Ozmar::Type* type, core::string* error)
    {
        if (type == TypeOf<Transform>() && gameObject.QueryComponentByExactType(type) != nullptr)
        {
            SetError(error, Format("Can't add a %s component because one is already added.", type->GetName()));
            return nullptr;
        }
        Transform* transform = static_cast<Transform*>(ProduceComponentFromCode(type, error));
        if (transform == nullptr)
            return nullptr;
        if (gameObject.QueryComponentByType(TypeOf<Transform>()) != nullptr)
        {
            gameObject.ReplaceTransformComponentInternal(transform);
            transform->ResetReplacement();
        }
        else
        {
            gameObject.AddFirstTransformComponentInternal(transform);
            transform->Reset();
            transform->SmartReset();
        }
        FinishAddition(gameObject, *transform);
        return transform;
    }

    Ozmar::Component* AddOtherUnchecked(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass, MonoScript* script,
        core::string* error)
    {
        Ozmar::Component* component = static_cast<Ozmar::Component*>(ProduceComponentFromCode(type, error));
        if (component == nullptr)
            return nullptr;
        gameObject.AddComponentInternal(component);
        const Ozmar::Type* behaviourType = MonoBehaviourType();
        if (behaviourType != nullptr && DerivesFrom(type, behaviourType))
        {
            if (!SetupScriptForMonoBehaviour(*component, scriptClass, script))
                return nullptr;
            const int instanceID = component->GetInstanceID();
            component->Reset();
            component->SmartReset();
            // A script's reset may have destroyed it.
            if (Object::LookUpInstanceID(instanceID) == nullptr)
                return nullptr;
        }
        else
        {
            component->Reset();
            component->SmartReset();
        }
        FinishAddition(gameObject, *component);
        return component;
    }

    void LogAddComponentFailure(const core::string& error)
    {
        if (!error.empty())
            DebugStringToFile(error, __FILE__, __LINE__, -1, kError);
    }

    GameObject* NewRegisteredGameObject()
    {
        GameObject* gameObject = static_cast<GameObject*>(BaseObjectInternal::NewObject<GameObject>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(gameObject);
        return gameObject;
    }

    struct PrimitiveRecipe
    {
        const char* name;
        const char* collider;
    };

    const PrimitiveRecipe kPrimitiveRecipes[] = {
        { "Sphere", "SphereCollider" },
        { "Capsule", "CapsuleCollider" },
        { "Cylinder", "CapsuleCollider" },
        { "Cube", "BoxCollider" },
        { "Plane", "MeshCollider" },
        { "Quad", "MeshCollider" },
    };

    const float kPrimitiveCapsuleHeight = 2.0f;
}

Ozmar::Component* AddComponent(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass, core::string* error)
{
    AddComponentProfilerSample sample(gameObject);
    if (type == nullptr)
        return nullptr;
    AddComponentList addList(kMemTempAlloc);
    AddComponentList processing(kMemTempAlloc);
    if (!CollectComponentsWithoutAdding(gameObject, type, scriptClass, addList, processing, error) || addList.empty())
        return nullptr;

    Ozmar::Component* component = nullptr;
    for (const AddComponentData& entry : addList)
    {
        if (error == nullptr)
        {
            component = AddComponentUnchecked(gameObject, entry.type, entry.scriptClass, nullptr);
            continue;
        }
        core::string entryError(kMemTempAlloc);
        component = AddComponentUnchecked(gameObject, entry.type, entry.scriptClass, &entryError);
        if (!entryError.empty())
            error->append(entryError);
    }
    return component;
}

Ozmar::Component* AddComponent(GameObject& gameObject, const char* className, core::string* error)
{
    if (strncmp(className, kEngineNamespacePrefix, kEngineNamespacePrefixLength) == 0)
        className += kEngineNamespacePrefixLength;
    const Ozmar::Type* type = Ozmar::Type::FindTypeByName(className);
    if (type != nullptr && DerivesFrom(type, TypeOf<Ozmar::Component>()))
        return AddComponent(gameObject, type, nullptr, error);

    ScriptComponentInterface* scripts = GetScriptComponentInterface();
    const Ozmar::Type* behaviourType = MonoBehaviourType();
    MonoScript* script = scripts != nullptr ? scripts->FindRuntimeScript(core::string(className, kMemTempAlloc)) : nullptr;
    if (script != nullptr && behaviourType != nullptr)
        return AddComponent(gameObject, behaviourType, scripts->GetScriptClass(*script), error);

    if (type != nullptr)
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", className));
    else
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", className));
    return nullptr;
}

void AddComponentsFromVAList(GameObject& gameObject, const char* className, va_list names)
{
    for (const char* name = className; name != nullptr; name = va_arg(names, const char*))
    {
        core::string error(kMemTempAlloc);
        if (AddComponent(gameObject, name, &error) == nullptr)
            LogAddComponentFailure(error);
    }
}

void AddComponents(GameObject& gameObject, const char* className, ...)
{
    va_list names;
    va_start(names, className);
    AddComponentsFromVAList(gameObject, className, names);
    va_end(names);
}

bool CanAddComponent(GameObject& gameObject, const Ozmar::Type* type)
{
    if (type == nullptr)
        return false;
    if (CountDerivedComponents(gameObject, type) != 0 && !DoesComponentAllowMultipleInclusion(type))
        return false;
    return FindConflictingComponent(gameObject, type) == nullptr;
}

unsigned CountDerivedComponents(const GameObject& gameObject, const Ozmar::Type* type)
{
    unsigned count = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (DerivesFrom(gameObject.GetComponentTypeIndexAtIndex(i), type))
            ++count;
    }
    return count;
}

Ozmar::Component* FindConflictingComponent(const GameObject& gameObject, const Ozmar::Type* type)
{
    const ComponentTypeSet& conflicts = FindConflictingComponents(type);
    if (conflicts.empty())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const uint32_t typeIndex = gameObject.GetComponentTypeIndexAtIndex(i);
        for (const Ozmar::Type* conflict : conflicts)
        {
            if (DerivesFrom(typeIndex, conflict))
                return gameObject.GetComponentPtrAtIndex(i);
        }
    }
    return nullptr;
}

bool IsComponentSubclassOfMonoClass(Ozmar::Component& component, ScriptingClassPtr klass)
{
    if (TypeHostsManagedObject(*component.GetType()))
    {
        if (const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(&component))
            return IsSameOrSubclass(reference->GetClass(), klass);
    }
    return IsSameOrSubclass(ScriptingClassForNativeType(component.GetType()), klass);
}

bool CanAddScript(GameObject& gameObject, ScriptingClassPtr klass, ScriptingClassPtr* disallowingClass, ScriptingClassPtr* existingClass)
{
    ScriptComponentInterface* scripts = GetScriptComponentInterface();
    const ScriptingClassPtr disallowing = scripts != nullptr && klass != nullptr ? scripts->GetParentTypeDisallowingMultipleInclusion(klass) : nullptr;
    if (disallowingClass != nullptr)
        *disallowingClass = disallowing;
    if (disallowing == nullptr)
        return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
        const SerializableManagedRef* reference = component != nullptr ? IManagedObjectHost::GetManagedReference(component) : nullptr;
        if (reference == nullptr || reference->GetClass() == nullptr)
            continue;
        if (scripting_class_is_subclass_of(reference->GetClass(), disallowing))
        {
            if (existingClass != nullptr)
                *existingClass = reference->GetClass();
            return false;
        }
    }
    return true;
}

bool ValidateScriptComponent(MonoScript* script, core::string* error)
{
    ScriptComponentInterface* scripts = GetScriptComponentInterface();
    if (script == nullptr || scripts == nullptr)
    {
        SetError(error, "Can't add script behaviour because the script couldn't be found.");
        return false;
    }
    const int scriptType = scripts->GetScriptType(*script);
    if (scriptType == 0)
        return true;
    const core::string name = scripts->GetScriptName(*script);
    const char* format = nullptr;
    switch (scriptType)
    {
        case -1:
            format = "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.";
            break;
        case -3:
            format = "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
            break;
        case -4:
            format = "Can't add script behaviour %s. The script class can't be abstract!";
            break;
        case -5:
            format = "Can't add script behaviour %s. The script can't be an interface!";
            break;
        case -6:
            format = "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
            break;
        default:
            format = "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
            break;
    }
    SetError(error, Format(format, name.c_str()));
    return false;
}

bool CheckForAbstractClass(GameObject& gameObject, const Ozmar::Type* type, core::string* error)
{
    if (!type->IsAbstract())
        return true;
    if (error != nullptr)
    {
        dynamic_array<const Ozmar::Type*, 0> concrete(kMemTempAlloc);
        type->FindAllDerivedClasses(concrete, kOnlyNonAbstract);
        core::string list(kMemTempAlloc);
        for (size_t i = 0; i < concrete.size(); ++i)
        {
            if (i != 0)
                list.append(" or ");
            list.append(Format("'%s'", concrete[i]->GetName()));
        }
        *error = Format("Adding component failed. Add required component of type %s to the game object '%s' first.", list.c_str(),
            gameObject.GetName());
    }
    return false;
}

Object* ProduceComponentFromCode(const Ozmar::Type* type, core::string* error)
{
    Object* object = Object::Produce(TypeOf<Ozmar::Component>(), type, 0, kMemBaseObject, kObjectCreationDefault);
    if (object == nullptr)
    {
        SetError(error, Format("Failure to create component of type '%s' (0x%08X)", type->GetName(), uint32_t(type->GetPersistentTypeID())));
        return nullptr;
    }
    object->Reset();
    return object;
}

Ozmar::Component* AddComponentUnchecked(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass, core::string* error)
{
    if (DerivesFrom(type, TypeOf<Transform>()))
        return AddTransformUnchecked(gameObject, type, error);
    return AddOtherUnchecked(gameObject, type, scriptClass, FindRuntimeScript(scriptClass), error);
}

Object* AddTransformComponentUnchecked(GameObject& gameObject, const Ozmar::Type* type)
{
    Ozmar::Component* component = static_cast<Ozmar::Component*>(ProduceComponentFromCode(type, nullptr));
    if (component == nullptr)
        return nullptr;
    gameObject.AddComponentInternal(component);
    component->Reset();
    component->SmartReset();
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

bool SetupScriptForMonoBehaviour(Ozmar::Component& behaviour, ScriptingClassPtr scriptClass, MonoScript* script)
{
    if (ScriptComponentInterface* scripts = GetScriptComponentInterface())
        scripts->SetScript(behaviour, script, scriptClass);
    const int instanceID = behaviour.GetInstanceID();
    if (instanceID == 0)
        return false;
    return Object::LookUpInstanceID(instanceID) != nullptr || ReadObjectFromPersistentManager(instanceID) != nullptr;
}

GameObject* CreateGameObjectWithVAList(const core::string& name, const char* className, va_list names)
{
    GameObject* gameObject = NewRegisteredGameObject();
    ActivateGameObject(*gameObject, name);
    AddComponentsFromVAList(*gameObject, className, names);
    return gameObject;
}

GameObject* CreateGameObject(const core::string& name, const char* className, ...)
{
    va_list names;
    va_start(names, className);
    GameObject* gameObject = CreateGameObjectWithVAList(name, className, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectWithHideFlags(const core::string& name, bool activate, Object::HideFlags flags, const char* className, ...)
{
    GameObject* gameObject = NewRegisteredGameObject();
    gameObject->SetHideFlags(flags);
    if (activate)
        ActivateGameObject(*gameObject, name);
    else
        SetNameAndResetGameObject(*gameObject, name);
    va_list names;
    va_start(names, className);
    AddComponentsFromVAList(*gameObject, className, names);
    va_end(names);
    return gameObject;
}

void ActivateGameObject(GameObject& gameObject, const core::string& name)
{
    SetNameAndResetGameObject(gameObject, name);
    gameObject.Activate();
}

void SetNameAndResetGameObject(GameObject& gameObject, const core::string& name)
{
    gameObject.Reset();
    gameObject.SetName(name.c_str());
    gameObject.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void SmartResetObject(Object& object)
{
    object.Reset();
    object.SmartReset();
    object.AwakeFromLoad(kDefaultAwakeFromLoad);
}

GameObject* CreatePrimitive(int type)
{
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    return CreatePrimitive(core::string(kPrimitiveRecipes[type].name, kMemTempAlloc), type);
}

GameObject* CreatePrimitive(const core::string& name, int type)
{
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    const PrimitiveRecipe& recipe = kPrimitiveRecipes[type];
    GameObject* gameObject = CreateGameObject(name, "MeshFilter", recipe.collider, "MeshRenderer", nullptr);

    // The collider set-up; a build without the collider class has none to set up.
    const Ozmar::Type* colliderType = Ozmar::Type::FindTypeByName(recipe.collider);
    Ozmar::Component* collider = colliderType != nullptr ? gameObject->QueryComponentByType(colliderType) : nullptr;
    if (collider != nullptr)
    {
        if (type == kPrimitiveCapsule || type == kPrimitiveCylinder)
        {
            if (IPhysics* physics = GetIPhysics())
                physics->CapsuleColliderSetHeight(*collider, kPrimitiveCapsuleHeight);
        }
        else if (type != kPrimitiveSphere)
            SmartResetObject(*collider);
    }
    return gameObject;
}
