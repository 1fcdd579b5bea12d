#pragma once
// The fixture of the game object utility suites, and the destruction their
// tests use for what they create: every component, then the game object.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectFactory.h"

// Components first, in list order, then the game object itself; null does nothing.
inline void DestroyGameObjectAndComponents(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    gameObject->WillDestroyGameObject();
    while (gameObject->GetComponentCount() != 0)
    {
        Ozmar::Component* component = gameObject->GetComponentPtrAtIndex(0);
        GameObject::RemoveComponentFromGameObjectInternal(*component);
        DestroySingleObject(component);
    }
    DestroySingleObject(gameObject);
}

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
