#pragma once
// The fixture of the game object utility suites.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectFactory.h"

// No state, no set-up, no tear-down.
struct GameObjectUtilityFixture
{
    // Registered, reset and awoken in the default mode: no name, no
    // components, never activated.
    GameObject* NewGameObject()
    {
        GameObject* gameObject = static_cast<GameObject*>(BaseObjectInternal::NewObject<GameObject>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(gameObject);
        gameObject->Reset();
        gameObject->AwakeFromLoad(kDefaultAwakeFromLoad);
        return gameObject;
    }
};
