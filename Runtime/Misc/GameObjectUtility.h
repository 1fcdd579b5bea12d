#pragma once
// Building game objects from code: adding a component of a type (native or
// script) together with every component it requires, refusing additions
// that would break the game object's rules with a precise message, creating
// game objects from a name and a list of component class names, and the
// built-in primitive shapes.
//
// Adding has two phases: a collection that walks the requirement graph
// without touching the game object and yields the components to create in
// dependency order (or fails with one message, leaving the game object as it
// was), then the unchecked creation and attachment of each.
//
// Refusal texts go only into the caller's error string; AddComponents and
// the CreateGameObject family log each failed name as an error. Main thread
// only; nothing holds the object-creation lock across an addition, so the
// callbacks it runs may create and destroy objects.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdarg.h>

class GameObject;
class MonoScript;

namespace Ozmar
{
    class Component;
    class Type;
}

// One pending addition: the native type and, for a script component, its class.
struct AddComponentData
{
    const Ozmar::Type* type;
    ScriptingClassPtr scriptClass;
};

// Adding. The created component (the requested one) or null; failure texts
// are appended to error when given.
Ozmar::Component* AddComponent(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass, core::string* error);
// By class name ("OzmarEngine." prefix allowed), native class or script.
Ozmar::Component* AddComponent(GameObject& gameObject, const char* className, core::string* error);
// A null-terminated list of class names; each failure is logged and the next name tried.
void AddComponents(GameObject& gameObject, const char* className, ...);
void AddComponentsFromVAList(GameObject& gameObject, const char* className, va_list names);

// False for null, a duplicate of a type that allows one instance, or a
// conflict with an existing component.
bool CanAddComponent(GameObject& gameObject, const Ozmar::Type* type);
// Components whose type derives from the given one.
unsigned CountDerivedComponents(const GameObject& gameObject, const Ozmar::Type* type);
// The first existing component, in list order, of a type the given type conflicts with.
Ozmar::Component* FindConflictingComponent(const GameObject& gameObject, const Ozmar::Type* type);
bool IsComponentSubclassOfMonoClass(Ozmar::Component& component, ScriptingClassPtr klass);
// False when the game object holds a script of the class's disallowing
// ancestor; both out-arguments are optional.
bool CanAddScript(GameObject& gameObject, ScriptingClassPtr klass, ScriptingClassPtr* disallowingClass, ScriptingClassPtr* existingClass);
bool ValidateScriptComponent(MonoScript* script, core::string* error);
// False for an abstract type, with the list of its concrete classes in the text.
bool CheckForAbstractClass(GameObject& gameObject, const Ozmar::Type* type, core::string* error);
// A fresh, reset component of the type, or null with the failure text.
Object* ProduceComponentFromCode(const Ozmar::Type* type, core::string* error);
// Creates and attaches one component without the collection's checks.
Ozmar::Component* AddComponentUnchecked(GameObject& gameObject, const Ozmar::Type* type, ScriptingClassPtr scriptClass, core::string* error);
// A transform for a game object that lacks one, bypassing every check.
Object* AddTransformComponentUnchecked(GameObject& gameObject, const Ozmar::Type* type);
// Binds a new script component; false when it did not survive.
bool SetupScriptForMonoBehaviour(Ozmar::Component& behaviour, ScriptingClassPtr scriptClass, MonoScript* script);

// Creating. Never null: a failed component is logged and left out.
GameObject* CreateGameObject(const core::string& name, const char* className, ...);
GameObject* CreateGameObjectWithVAList(const core::string& name, const char* className, va_list names);
// Activated only when asked; an inactive one still gets its components.
GameObject* CreateGameObjectWithHideFlags(const core::string& name, bool activate, Object::HideFlags flags, const char* className, ...);
// Reset, named, awoken in mode 4, then activated.
void ActivateGameObject(GameObject& gameObject, const core::string& name);
// Reset, named, awoken in mode 4; stays inactive.
void SetNameAndResetGameObject(GameObject& gameObject, const core::string& name);
// Reset, smart reset, awake in mode 0.
void SmartResetObject(Object& object);

enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

// Null, creating nothing, for a kind outside 0 to 5.
GameObject* CreatePrimitive(int type);
GameObject* CreatePrimitive(const core::string& name, int type);
