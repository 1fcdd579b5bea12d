#include "Runtime/Scripting/GetComponentsFromScripting.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/Marshalling/OzmarObjectExports.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // The searched type, resolved once.
    struct CompareParameters
    {
        enum Kind
        {
            kByNativeType = 0,
            kByScriptClass = 1,
            kByInterface = 2,
        };

        Kind kind;
        const Ozmar::Type* nativeType; // kByNativeType
        ScriptingClassPtr klass; // kByScriptClass, kByInterface
    };

    CompareParameters DetermineSearchMethod(ScriptingClassPtr klass)
    {
        CompareParameters parameters = { CompareParameters::kByScriptClass, nullptr, klass };
        // The scripting manager stores the native type of engine classes in
        // the class's user data.
        if (const Ozmar::Type* nativeType = scripting_class_get_ozmarclassinformation(klass))
        {
            parameters.kind = CompareParameters::kByNativeType;
            parameters.nativeType = nativeType;
        }
        else if (scripting_class_is_interface(klass))
            parameters.kind = CompareParameters::kByInterface;
        return parameters;
    }

    bool IsScriptHostingType(uint32_t typeIndex)
    {
        return Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(typeIndex);
    }

    ScriptingClassPtr ManagedReferenceClass(const Ozmar::Component& component)
    {
        const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(&component);
        return reference != nullptr ? reference->GetClass() : nullptr;
    }

    bool Matches(const ComponentPair& entry, const CompareParameters& parameters)
    {
        const uint32_t typeIndex = entry.GetTypeIndex();
        switch (parameters.kind)
        {
            case CompareParameters::kByNativeType:
                return typeIndex - parameters.nativeType->GetRuntimeTypeIndex() < parameters.nativeType->GetDescendantCount();
            case CompareParameters::kByScriptClass:
            {
                if (!IsScriptHostingType(typeIndex))
                    return false;
                const ScriptingClassPtr klass = ManagedReferenceClass(*entry.GetComponentPtr());
                return klass != nullptr && (klass == parameters.klass || scripting_class_has_parent(klass, parameters.klass));
            }
            case CompareParameters::kByInterface:
            {
                const Ozmar::Component& component = *entry.GetComponentPtr();
                const ScriptingClassPtr klass = IsScriptHostingType(typeIndex) ? ManagedReferenceClass(component)
                                                                              : Scripting::TypeToScriptingType(component.GetType());
                return klass != nullptr && scripting_class_is_subclass_of(klass, parameters.klass);
            }
        }
        return false;
    }

    // What one search found: the first match, or every match in order.
    class ComponentSearch
    {
    public:
        ComponentSearch(const CompareParameters& parameters, bool onlyOne)
            : m_Parameters(parameters)
            , m_OnlyOne(onlyOne)
            , m_First(nullptr)
            , m_All(kMemTempAlloc)
        {
        }

        // True when the search is over (first-match mode found one).
        bool Search(const GameObject& gameObject, bool includeInactive)
        {
            if (!includeInactive && !gameObject.IsActive())
                return false;
            const GameObject::Container& components = gameObject.GetComponentContainerInternal();
            for (const ComponentPair& entry : components)
            {
                if (entry.GetComponentPtr() == nullptr || !Matches(entry, m_Parameters))
                    continue;
                if (m_OnlyOne)
                {
                    m_First = entry.GetComponentPtr();
                    return true;
                }
                if (m_All.capacity() == 0)
                    m_All.reserve(10);
                m_All.push_back(entry.GetComponentPtr());
            }
            return false;
        }

        Ozmar::Component* First() const { return m_First; }
        const dynamic_array<Ozmar::Component*>& All() const { return m_All; }

    private:
        const CompareParameters& m_Parameters;
        bool m_OnlyOne;
        Ozmar::Component* m_First;
        dynamic_array<Ozmar::Component*> m_All;
    };

    const char kHierarchyNotLoaded[] = "Accessing game object transform hiearchy before loading of scene has completed. This is not allowed.";

    // Depth first in pre-order with a stack of its own: hierarchies read from
    // files can be thousands of levels deep. A child whose own active flag is
    // off is passed over with its subtree unless inactive objects count.
    void SearchDescendants(GameObject& start, bool includeInactive, ComponentSearch& search, ScriptingExceptionPtr* exception)
    {
        if (search.Search(start, true))
            return;
        Transform* const root = start.QueryComponent<Transform>();
        if (root == nullptr)
            return;
        struct Frame
        {
            Transform* transform;
            int nextChild;
        };
        dynamic_array<Frame> stack(kMemTempAlloc);
        stack.push_back(Frame { root, 0 });
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.nextChild >= frame.transform->GetChildrenCount())
            {
                stack.resize_uninitialized(stack.size() - 1);
                continue;
            }
            Transform& child = frame.transform->GetChild(frame.nextChild++);
            GameObject* const childObject = child.GetGameObjectPtr();
            if (childObject == nullptr)
            {
                *exception = Scripting::CreateInvalidOperationException("%s", kHierarchyNotLoaded);
                return;
            }
            if (!includeInactive && !childObject->IsSelfActive())
                continue;
            if (search.Search(*childObject, true))
                return;
            stack.push_back(Frame { &child, 0 });
        }
    }

    void SearchAncestors(GameObject& start, bool includeInactive, ComponentSearch& search)
    {
        if (search.Search(start, includeInactive))
            return;
        for (Transform* transform = start.QueryComponent<Transform>(); transform != nullptr;)
        {
            transform = transform->GetParent();
            GameObject* const ancestor = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
            if (ancestor != nullptr && search.Search(*ancestor, includeInactive))
                return;
        }
    }

    ScriptingClassPtr ArrayElementClass(const ScriptingGetComponentsArgs& args, ScriptingClassPtr searched)
    {
        return args.useSearchTypeAsArrayReturnType ? searched : GetCoreScriptingClasses().Component;
    }

    ScriptingObjectPtr ConvertResults(const ScriptingGetComponentsArgs& args, ScriptingClassPtr searched, const ComponentSearch& search)
    {
        if (args.getOnlyOne)
            return Scripting::ScriptingWrapperFor(search.First());
        const dynamic_array<Ozmar::Component*>& found = search.All();
        if (!args.resultList.IsNull())
        {
            // A new item array takes the list's own element class, so the
            // list keeps accepting what its type allows.
            Marshalling::ListFields fields;
            if (Marshalling::GetListFields(args.resultList, fields))
                FillScriptingListFromOzmarObjects(args.resultList, fields.elementClass, found);
            return nullptr;
        }
        ScriptingArrayPtr array = scripting_array_new(ArrayElementClass(args, searched), int(sizeof(void*)), uint32_t(found.size()));
        if (array.IsNull())
            return nullptr;
        for (size_t i = 0; i < found.size(); ++i)
            Scripting::SetScriptingArrayObjectElementImpl(array, int32_t(i), Scripting::ScriptingWrapperFor(found[i]));
        return array.ToScriptingObject();
    }

    bool IsOrDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
    {
        return klass != nullptr && (klass == base || scripting_class_is_subclass_of(klass, base));
    }

    // The class of the name among the game object's script components, by
    // full class name; the last one in list order wins.
    ScriptingClassPtr ScriptClassOnGameObjectNamed(const GameObject& gameObject, const core::string& name)
    {
        ScriptingClassPtr klass = nullptr;
        for (const ComponentPair& entry : gameObject.GetComponentContainerInternal())
        {
            if (entry.GetComponentPtr() == nullptr || !IsScriptHostingType(entry.GetTypeIndex()))
                continue;
            const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(entry.GetComponentPtr());
            if (reference != nullptr && reference->GetScriptFullClassName() == name)
                klass = reference->GetClass();
        }
        return klass;
    }
}

ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args, ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr unused;
    if (exception == nullptr)
        exception = &unused;
    if (args.systemTypeInstance.IsNull())
    {
        *exception = Scripting::CreateArgumentException("%s", "Type cannot be null.");
        return nullptr;
    }
    const ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(args.systemTypeInstance);
    if (klass == nullptr || args.gameObject == nullptr)
        return nullptr;
    const CompareParameters parameters = DetermineSearchMethod(klass);
    ComponentSearch search(parameters, args.getOnlyOne);
    if (!args.recursive)
        search.Search(*args.gameObject, true);
    else if (args.direction == kGetComponentsDescendants)
        SearchDescendants(*args.gameObject, args.includeInactive, search, exception);
    else if (args.direction == kGetComponentsAncestors)
        SearchAncestors(*args.gameObject, args.includeInactive, search);
    return ConvertResults(args, klass, search);
}

ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args)
{
    ScriptingExceptionPtr exception;
    ScriptingObjectPtr result = ScriptingGetComponentsOfTypeFromGameObject(args, &exception);
    if (!exception.IsNull())
        scripting_raise_exception(exception);
    return result;
}

ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObjectFastPath(GameObject* gameObject, ScriptingSystemTypeObjectPtr type, bool flag)
{
    const ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(type);
    const Ozmar::Type* nativeType = klass != nullptr ? scripting_class_get_ozmarclassinformation(klass) : nullptr;
    if (nativeType != nullptr)
    {
        Ozmar::Component* component = gameObject != nullptr ? gameObject->QueryComponentByType(nativeType) : nullptr;
        if (component == nullptr)
            return nullptr;
        const ScriptingObjectPtr cached = component->GetCachedScriptingObject();
        return !cached.IsNull() ? cached : Scripting::ScriptingWrapperFor(component);
    }
    ScriptingGetComponentsArgs args;
    args.gameObject = gameObject;
    args.systemTypeInstance = type;
    args.resultList = nullptr;
    args.recursive = false;
    args.getOnlyOne = true;
    args.includeInactive = true;
    args.direction = kGetComponentsDescendants;
    args.useSearchTypeAsArrayReturnType = true;
    args.bindingFlag0 = true;
    args.bindingFlag1 = flag;
    return ScriptingGetComponentsOfTypeFromGameObject(args);
}

ScriptingObjectPtr Scripting::GetScriptingWrapperOfComponentOfGameObject(GameObject& gameObject, const core::string& className)
{
    const Ozmar::Type* type = Ozmar::Type::FindTypeByName(className.c_str());
    if (type != nullptr && type->IsDerivedFrom<Ozmar::Component>())
        return ScriptingWrapperFor(gameObject.QueryComponentByType(type));

    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoScript* script = manager != nullptr ? manager->GetMonoScriptManager().FindRuntimeScript(className) : nullptr;
    ScriptingClassPtr klass = nullptr;
    if (script != nullptr)
        klass = script->GetClass();
    else if (!className.empty())
        klass = ScriptClassOnGameObjectNamed(gameObject, className);
    if (klass == nullptr)
        return nullptr;

    const Ozmar::Type* const scriptComponentType = TypeOf<MonoBehaviour>();
    for (const ComponentPair& entry : gameObject.GetComponentContainerInternal())
    {
        const uint32_t index = entry.GetTypeIndex();
        if (entry.GetComponentPtr() == nullptr || index - scriptComponentType->GetRuntimeTypeIndex() >= scriptComponentType->GetDescendantCount())
            continue;
        const ScriptingObjectPtr instance = static_cast<MonoBehaviour*>(entry.GetComponentPtr())->GetInstance();
        if (!instance.IsNull() && IsOrDerivesFrom(scripting_object_get_class(instance), klass))
            return instance;
    }
    return nullptr;
}
