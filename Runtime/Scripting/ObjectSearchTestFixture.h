#pragma once
// Test support only: whole player-loop frames with a scripting manager over
// the engine's assemblies and the object-search fixture assembly (an engine
// module, so the native test component ShapeComponent has the managed class
// OzmarEngine.ShapeComponent, which implements OzmarEngine.IShape), and
// helpers that make game objects with transforms, script components and
// script objects, all destroyed again at the end.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"

#include <vector>

class GameObject;
class MonoBehaviour;

namespace ObjectSearchTesting
{
    class ShapeComponent : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(ShapeComponent, Ozmar::Component)
    public:
        ShapeComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
    };

    struct ObjectSearchFixture : PlayerFrameTesting::PlayerFrameFixture
    {
        ObjectSearchFixture();
        ~ObjectSearchFixture();

        // A fixture class: an engine one in "OzmarEngine", a script one in
        // "ObjectSearchFixture".
        ScriptingClassPtr Class(const char* nameSpace, const char* name) const;
        ScriptingClassPtr Script(const char* name) const { return Class("ObjectSearchFixture", name); }
        // The class's System.Type object.
        static ScriptingSystemTypeObjectPtr TypeObject(ScriptingClassPtr klass);

        // Active unless told otherwise, with a transform, under parent when given.
        GameObject* Make(const char* name, GameObject* parent = nullptr, bool selfActive = true);
        // A script component of the fixture script, awoken as adding awakes it.
        MonoBehaviour* AddScript(GameObject& gameObject, const char* className, bool enabled = true);
        ShapeComponent* AddShape(GameObject& gameObject);
        // A free-standing script object of the fixture script.
        MonoBehaviour* NewScriptObject(const char* className);

        ScriptingManagerTesting::ScopedMonoHandles handles;
        ScriptingManagerTesting::ScopedScriptingManager scope;
        ScriptingManagerTesting::ScopedEngineScriptingClasses classes;
        MonoImage* image;
        bool ready; // the runtime, the assemblies and the class tables are there
        std::vector<int> made; // instance identifiers of roots and script objects
    };
}
