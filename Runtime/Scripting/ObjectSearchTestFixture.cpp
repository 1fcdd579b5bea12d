#include "Runtime/Scripting/ObjectSearchTestFixture.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Transform/Transform.h"

OZMAR_CLASS_TRAITS(ObjectSearchTesting::ShapeComponent, "ObjectSearchTesting", "ShapeComponent", 990967, kTypeFlagNone)

namespace ObjectSearchTesting
{
    namespace
    {
        void RegisterObjectSearchTestTypes()
        {
            RegisterOzmarClass<ShapeComponent>("ObjectSearchFixture");
        }

        StaticClassRegistration gObjectSearchTestTypes(&RegisterObjectSearchTestTypes);
    }

    ObjectSearchFixture::ObjectSearchFixture()
        : classes(*scope.manager)
        , image(LoadTestAssembly(OBJECT_SEARCH_FIXTURE_ASSEMBLY))
        , ready(classes.loaded && image != nullptr)
    {
        if (!ready)
            return;
        scope.manager->AddAssembly("OzmarEngine.ObjectSearchFixtureModule.dll", 2, image);
        scope.manager->RebuildNativeTypeToScriptingClass();
        GetCoreScriptingClasses();
    }

    ObjectSearchFixture::~ObjectSearchFixture()
    {
        for (int id : made)
        {
            Object* object = Object::LookUpInstanceID(id);
            if (object == nullptr)
                continue;
            object->SetIsPersistent(false);
            DestroyObjectHighLevel(object, true);
        }
    }

    ScriptingClassPtr ObjectSearchFixture::Class(const char* nameSpace, const char* name) const
    {
        return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
    }

    ScriptingSystemTypeObjectPtr ObjectSearchFixture::TypeObject(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_class_get_object(klass) : ScriptingSystemTypeObjectPtr();
    }

    GameObject* ObjectSearchFixture::Make(const char* name, GameObject* parent, bool selfActive)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", NULL);
        if (parent != nullptr)
            gameObject->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), Transform::kKeepWorldPose);
        else
            made.push_back(gameObject->GetInstanceID());
        if (!selfActive)
            gameObject->SetSelfActive(false);
        return gameObject;
    }

    MonoBehaviour* ObjectSearchFixture::AddScript(GameObject& gameObject, const char* className, bool enabled)
    {
        MonoBehaviour* behaviour = NewScriptObject(className);
        made.pop_back();
        if (!enabled)
            behaviour->SetEnabled(false);
        gameObject.AddComponentInternal(behaviour);
        return behaviour;
    }

    ShapeComponent* ObjectSearchFixture::AddShape(GameObject& gameObject)
    {
        ShapeComponent* shape = CreateObjectFromCode<ShapeComponent>(kDefaultAwakeFromLoad);
        gameObject.AddComponentInternal(shape);
        return shape;
    }

    MonoBehaviour* ObjectSearchFixture::NewScriptObject(const char* className)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        behaviour->GetMonoReference().SetClass(behaviour, Script(className), ScriptingObjectPtr());
        made.push_back(behaviour->GetInstanceID());
        return behaviour;
    }
}
