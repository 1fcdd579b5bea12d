#pragma once
// Test classes and the fixture of the game object and message suites: a
// component that records what is done to it, a component that stands in for
// the transform's parent and child links, and a fixture that builds game
// objects and hierarchies from them and destroys them at tear-down.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Testing/TestFixtures.h"

#include <algorithm>
#include <vector>

namespace GameObjectTestTypes
{
    struct CallRecord
    {
        enum Kind
        {
            kAwake,
            kDeactivate,
            kSupportedMessagesDidChange,
            kWillDestroy,
            kMessage,
        };

        Kind kind;
        int instanceID;
        int64_t value;
    };

    // What the test classes saw, in order, since the fixture was set up.
    std::vector<CallRecord>& Calls();
    // Only while a fixture lives: the all-classes suites make the test
    // classes too, and their records would outlive every test.
    bool IsRecordingCalls();
    // Records from construction to destruction; the fixtures hold one.
    struct CallRecordingScope
    {
        CallRecordingScope();
        ~CallRecordingScope();
        CallRecordingScope(const CallRecordingScope&) = delete;
        CallRecordingScope& operator=(const CallRecordingScope&) = delete;
    };

    inline void Record(CallRecord::Kind kind, const Object& object, int64_t value)
    {
        if (IsRecordingCalls())
            Calls().push_back(CallRecord{ kind, object.GetInstanceID(), value });
    }

    class RecordingComponent : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(RecordingComponent, Ozmar::Component)
    public:
        typedef void Hook(RecordingComponent& component);

        RecordingComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            Record(CallRecord::kAwake, *this, mode);
            if (onAwake != nullptr)
                onAwake(*this);
        }
        uint32_t CalculateSupportedMessages() override { return supportedMessages; }
        void SupportedMessagesDidChange(uint32_t mask) override { Record(CallRecord::kSupportedMessagesDidChange, *this, mask); }
        void WillDestroyComponent() override
        {
            Record(CallRecord::kWillDestroy, *this, 0);
            if (onWillDestroy != nullptr)
                onWillDestroy(*this);
        }
        void Deactivate(DeactivateOperation operation) override
        {
            Record(CallRecord::kDeactivate, *this, operation);
            if (onDeactivate != nullptr)
                onDeactivate(*this);
        }

        uint32_t supportedMessages = 0;
        Hook* onAwake = nullptr;
        Hook* onDeactivate = nullptr;
        Hook* onWillDestroy = nullptr;
    };

    // Parent and child links as the transform keeps them.
    class HierarchyComponent : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(HierarchyComponent, Ozmar::Component)
    public:
        HierarchyComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        // Appends to the new parent's children; null makes a root.
        void SetParentLink(HierarchyComponent* newParent)
        {
            if (parent != nullptr)
                parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), this), parent->children.end());
            parent = newParent;
            if (newParent != nullptr)
                newParent->children.push_back(this);
        }

        HierarchyComponent* parent = nullptr;
        std::vector<HierarchyComponent*> children;
    };

    // Installs the hierarchy links for the test (restoring the installed ones
    // afterwards); builds game objects whose
    // component 0 is a HierarchyComponent.
    struct GameObjectFixture : public TestFixtureBase
    {
        GameObjectFixture();
        ~GameObjectFixture();

        // Inactive, named, with a hierarchy component under the parent (or a root).
        GameObject* MakeGameObject(const char* name, GameObject* parent = nullptr, bool destroyAtTearDown = true);
        // Added with AddComponentInternal; the component's creation awake is not recorded.
        template<typename T>
        T* AddComponent(GameObject& gameObject, bool destroyAtTearDown = true)
        {
            const size_t before = Calls().size();
            T* component = NewTestObject<T>(destroyAtTearDown);
            Calls().resize(before);
            gameObject.AddComponentInternal(component);
            return component;
        }
        static HierarchyComponent& Links(GameObject& gameObject);
        // The instance identifiers of the records of one kind, in order.
        static std::vector<int> InstanceIDsOf(CallRecord::Kind kind);

    private:
        CallRecordingScope m_Recording;
        // The transform's links, put back at tear-down.
        const TransformHierarchyAccess* m_PreviousHierarchyAccess;
    };
}
