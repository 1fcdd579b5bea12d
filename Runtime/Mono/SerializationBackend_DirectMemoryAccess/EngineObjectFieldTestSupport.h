#pragma once
// Test support only: the serialization fixtures and engine objects whose
// wrappers the reference-field tests store. Each object is bound to a wrapper
// of the class the test names (no native texture type exists, so a
// "texture" is an engine object bound to a Texture2D wrapper), and a test
// persistent manager binds a GameObject wrapper to what it loads.

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerTestDouble.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <vector>

namespace FieldExecutorTesting
{
    // Objects of its files are GameObjects with their wrappers bound.
    class WrappingPersistentManager : public PersistentManagerTestDouble
    {
    public:
        WrappingPersistentManager() : PersistentManagerTestDouble(1, TypeOf<GameObject>()) {}

        Object* ReadObject(int instanceID, AwakeFromLoadMode mode) override
        {
            Object* object = PersistentManagerTestDouble::ReadObject(instanceID, mode);
            if (object != nullptr)
                scripting_ozmar_engine_object_new(SerializationTesting::EngineClass("OzmarEngine", "GameObject"), object);
            return object;
        }
    };

    struct EngineObjectFixture
    {
        EngineObjectFixture()
            : loaded(scripts.loaded)
        {
            if (!loaded)
                return;
            textureClass = SerializationTesting::EngineClass("OzmarEngine", "Texture2D");
            gameObjectClass = SerializationTesting::EngineClass("OzmarEngine", "GameObject");
            objectClass = SerializationTesting::EngineClass("OzmarEngine", "Object");
            object = SerializationTesting::NewInstance(SerializationTesting::FixtureClass("EngineObjectFields"));
            loaded = textureClass != nullptr && gameObjectClass != nullptr && !object.IsNull();
        }

        ~EngineObjectFixture()
        {
            // Tests destroy some themselves: only what is still alive goes.
            for (int instanceID : createdInstanceIDs)
            {
                if (Object* created = Object::LookUpInstanceID(instanceID))
                    DestroySingleObject(created);
            }
        }

        Object* NewTexture()
        {
            GameObject* native = CreateObjectFromCode<GameObject>();
            createdInstanceIDs.push_back(native->GetInstanceID());
            scripting_ozmar_engine_object_new(textureClass, native);
            return native;
        }

        Object* NewGameObject()
        {
            GameObject* native = CreateObjectFromCode<GameObject>();
            createdInstanceIDs.push_back(native->GetInstanceID());
            scripting_ozmar_engine_object_new(gameObjectClass, native);
            return native;
        }

        ScriptingObjectPtr Field(const char* name) const { return SerializationTesting::ReadReferenceField(object, name); }

        ScriptingArrayPtr ArrayField(const char* name) const
        {
            return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(Field(name).GetBackendPointer()));
        }

        SerializationTesting::ScopedSerializationScripts scripts;
        bool loaded;
        ScriptingClassPtr textureClass = nullptr;
        ScriptingClassPtr gameObjectClass = nullptr;
        ScriptingClassPtr objectClass = nullptr;
        ScriptingObjectPtr object;
        std::vector<int> createdInstanceIDs;
    };
}
