#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <string.h>
#include <type_traits>
#include <utility>
#include <vector>

class Behaviour;

OZMAR_CLASS_TRAITS_WITH_HOOKS(GameObject, "", "GameObject", 1, kTypeFlagNone, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass)
OZMAR_CLASS_TRAITS(Ozmar::Component, "Ozmar", "Component", 2, kTypeFlagNone)

template<typename TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    // Cloning rebuilds the lists itself.
    if (!transfer.HasFlag(kIsCloningObject))
        TransferComponents(transfer);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

template<typename TransferFunction>
void GameObject::TransferComponents(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
    {
        // Up to version 4 each entry was (an old class identifier, the reference).
        if (transfer.IsVersionSmallerOrEqual(4))
        {
            std::vector<std::pair<int, PPtr<Ozmar::Component>>> entries;
            transfer.Transfer(entries, "m_Component", TransferMetaFlags(kComponentListMetaFlags));
            const bool threaded = transfer.HasFlag(kReadWriteFromSerializedFile) && transfer.HasFlag(kThreadedSerialization);
            for (const auto& entry : entries)
            {
                ComponentPair pair;
                SetResolvedComponent(pair, PreallocateObjectFromPersistentManager(entry.second.GetInstanceID(), threaded));
                if (pair.component != nullptr)
                    m_Component.push_back(pair);
            }
            return;
        }
    }
    transfer.Transfer(m_Component, "m_Component", TransferMetaFlags(kComponentListMetaFlags));
}

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

MessageIdentifier kLayerChanged("OnLayersChanged");
MessageIdentifier kDidAddComponent("OnDidAddComponent", MessageIdentifier::kNoOptions, TypeOf<Ozmar::Component>());
MessageIdentifier kDidRemoveComponent("OnDidRemoveComponent", MessageIdentifier::kNoOptions, TypeOf<Ozmar::Component>());

namespace
{
    GameObjectManager* gGameObjectManager = nullptr;
    const TransformHierarchyAccess* gTransformHierarchyAccess = nullptr;

    profiling::Marker gActivateMarker(profiling::kScripts, "GameObject.Activate", 0);
    profiling::Marker gDeactivateMarker(profiling::kScripts, "GameObject.Deactivate", 0);
    profiling::Marker gActivateAwakeRecursivelyMarker(profiling::kScripts, "GameObject.ActivateAwakeRecursively", 0);

    // A sample attributed to an object for the rest of the scope.
    class ObjectProfilerSample
    {
    public:
        ObjectProfilerSample(const profiling::Marker& marker, const Object* object) : m_Marker(marker) { profiler_begin_object(&m_Marker, object); }
        ~ObjectProfilerSample() { profiler_end(&m_Marker); }

        ObjectProfilerSample(const ObjectProfilerSample&) = delete;
        ObjectProfilerSample& operator=(const ObjectProfilerSample&) = delete;

    private:
        const profiling::Marker& m_Marker;
    };
}

ComponentPair ComponentPair::FromComponent(Ozmar::Component* component)
{
    ComponentPair pair;
    pair.SetComponentPtr(component);
    return pair;
}

void ComponentPair::SetComponentPtr(Ozmar::Component* newComponent)
{
    component = newComponent;
    typeIndex = newComponent != nullptr ? newComponent->GetCachedTypeIndex() : Ozmar::Type::DefaultTypeIndex;
}

void SetTransformHierarchyAccess(const TransformHierarchyAccess* access)
{
    gTransformHierarchyAccess = access;
}

const TransformHierarchyAccess* GetTransformHierarchyAccess()
{
    return gTransformHierarchyAccess;
}

GameObjectManager* GetGameObjectManagerPtr()
{
    return gGameObjectManager;
}

GameObjectManager& GetGameObjectManager()
{
    return *gGameObjectManager;
}

void GameObject::InitializeClass()
{
    if (gGameObjectManager == nullptr)
        gGameObjectManager = OZMAR_NEW(GameObjectManager, kMemBaseObject)();
}

void GameObject::CleanupClass()
{
    OZMAR_DELETE(gGameObjectManager, kMemBaseObject);
    gGameObjectManager = nullptr;
}

GameObject::GameObject(MemLabelId label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
    , m_Component(label)
    , m_Layer(0)
    , m_Tag(0)
    , m_IsActive(false)
    , m_ActiveInHierarchyCache(-1)
    , m_ActivationState(kActivationIdle)
    , m_SupportedMessageMask(0)
    , m_ActiveListNode(this)
{
}

GameObject::~GameObject()
{
    // A destroyed game object must not stay on a manager list.
    m_ActiveListNode.RemoveFromList();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (mode == kDidLoadFromDisk)
        m_ActiveInHierarchyCache = -1;
    SetSupportedMessagesDirty();
    UpdateActiveGONode();
}

void GameObject::SetName(const char* name)
{
    m_Name.assign(name != nullptr ? name : "", GetMemoryLabel());
}

void GameObject::SetHideFlags(HideFlags flags)
{
    Object::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Ozmar::Component* component = m_Component[i].component)
            component->SetHideFlags(flags);
    }
}

Ozmar::Component* GameObject::QueryComponentByType(const Ozmar::Type* type) const
{
    const uint32_t first = type->GetRuntimeTypeIndex();
    const uint32_t count = type->GetDescendantCount();
    for (const ComponentPair& pair : m_Component)
    {
        if (pair.typeIndex - first < count)
            return pair.component;
    }
    return nullptr;
}

Ozmar::Component* GameObject::QueryComponentByExactType(const Ozmar::Type* type) const
{
    const uint32_t index = type->GetRuntimeTypeIndex();
    for (const ComponentPair& pair : m_Component)
    {
        if (pair.typeIndex == index)
            return pair.component;
    }
    return nullptr;
}

int GameObject::GetComponentIndex(const Ozmar::Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return int(i);
    }
    return -1;
}

Ozmar::Component* GameObject::QueryTransformComponent() const
{
    if (gTransformHierarchyAccess == nullptr)
        return nullptr;
    return QueryComponentByType(gTransformHierarchyAccess->transformType);
}

GameObject* GameObject::GetParentGameObject() const
{
    Ozmar::Component* transform = QueryTransformComponent();
    return transform != nullptr ? gTransformHierarchyAccess->getParentGameObject(*transform) : nullptr;
}

void GameObject::FinalizeAddComponentInternal(Ozmar::Component* component)
{
    component->SetGameObjectInternal(this);
    component->SetHideFlags(GetHideFlags());
    SetSupportedMessagesDirty();
    component->AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
}

void GameObject::AddComponentInternal(Ozmar::Component* component)
{
    m_Component.push_back(ComponentPair::FromComponent(component));
    FinalizeAddComponentInternal(component);
}

void GameObject::AddComponentInternal(GameObject& gameObject, Ozmar::Component& component)
{
    gameObject.m_Component.push_back(ComponentPair::FromComponent(&component));
    component.SetGameObjectInternal(&gameObject);
}

void GameObject::AddFirstTransformComponentInternal(Ozmar::Component* transform)
{
    m_Component.insert(m_Component.begin(), ComponentPair::FromComponent(transform));
    FinalizeAddComponentInternal(transform);
}

void GameObject::ReplaceTransformComponentInternal(Ozmar::Component* transform)
{
    Ozmar::Component* old = m_Component.empty() ? nullptr : m_Component[0].component;
    const TransformHierarchyAccess* access = gTransformHierarchyAccess;
    const bool replaces = old != nullptr && access != nullptr && access->replaceTransformBegin != nullptr && old->GetType()->IsDerivedFrom(access->transformType);
    if (replaces)
        access->replaceTransformBegin(*this, *old, *transform);
    if (m_Component.empty())
        m_Component.push_back(ComponentPair::FromComponent(transform));
    else
        m_Component[0].SetComponentPtr(transform);
    if (replaces)
        old->SetGameObjectInternal(nullptr);
    FinalizeAddComponentInternal(transform);
    if (!replaces)
        return;
    DestroySingleObject(old);
    if (access->replaceTransformEnd != nullptr)
        access->replaceTransformEnd(*transform);
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const int instanceID = GetInstanceID();

    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int id = m_Component[i].component != nullptr ? m_Component[i].component->GetInstanceID() : 0;
        for (size_t j = i + 1; j < m_Component.size();)
        {
            const int other = m_Component[j].component != nullptr ? m_Component[j].component->GetInstanceID() : 0;
            if (other != id)
            {
                ++j;
                continue;
            }
            TypeManager* types = TypeManager::GetPtr();
            const RTTI* type = types != nullptr ? types->RuntimeTypeIndexToRTTI(m_Component[i].typeIndex) : nullptr;
            DebugStringToFile(Format("Object %s (named '%s') has multiple entries of the same %s component. Removing it!", "GameObject", GetName(),
                                  type != nullptr ? type->GetName() : ""),
                __FILE__, __LINE__, -1, kError, instanceID);
            m_Component.erase(m_Component.begin() + j);
        }
    }

    for (size_t i = 0; i < m_Component.size();)
    {
        Ozmar::Component* component = m_Component[i].component;
        if (component != nullptr && IsObjectAvailable(component->GetInstanceID()))
        {
            ++i;
            continue;
        }
        DebugStringToFile("Component could not be loaded when loading game object. Cleaning up!", __FILE__, __LINE__, -1, kError, instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    for (ComponentPair& pair : m_Component)
        pair.SetComponentPtr(pair.component);

    for (size_t i = 0; i < m_Component.size();)
    {
        Ozmar::Component& component = *m_Component[i].component;
        GameObject* owner = component.GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            DebugStringToFile(Format("Component (%s) has a broken GameObject reference. Fixing!", component.GetType()->GetName()), __FILE__,
                __LINE__, -1, kError, instanceID);
            component.SetGameObjectInternal(this);
            ++i;
            continue;
        }
        DebugStringToFile(Format("Component (%s) added to multiple GameObjects! Removing it!", component.GetType()->GetName()), __FILE__, __LINE__,
            -1, kError, instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    const TransformHierarchyAccess* access = gTransformHierarchyAccess;
    if (access == nullptr || access->ensureUniqueTransform == nullptr)
        return;
    if (access->ensureUniqueTransform(*this) == kTransformMultiple)
        DebugStringToFile(IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                                         : "GameObject has multiple Transform components! Merged into single one.",
            __FILE__, __LINE__, -1, kError, instanceID);
}

bool GameObject::EnsureUniqueTransform()
{
    const TransformHierarchyAccess* access = gTransformHierarchyAccess;
    if (access == nullptr || access->ensureUniqueTransform == nullptr)
        return true;
    return access->ensureUniqueTransform(*this) == kTransformUnique;
}

void GameObject::RemoveComponentAtIndex(int index)
{
    Ozmar::Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);

    MessageData data;
    data.SetData(component, TypeOf<Ozmar::Component>());
    SendMessageAny(kDidRemoveComponent, data);
    SetSupportedMessagesDirty();
}

void GameObject::RemoveComponentFromGameObjectInternal(Ozmar::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const int index = gameObject->GetComponentIndex(&component);
    if (index < 0)
        return;
    gameObject->m_Component.erase(gameObject->m_Component.begin() + index);
    component.SetGameObjectInternal(nullptr);
}

void GameObject::SwapComponents(int a, int b)
{
    std::swap(m_Component[a], m_Component[b]);
    const int positions[] = { a, b };
    for (int position : positions)
    {
        Ozmar::Component* component = m_Component[position].component;
        // Leaves and rejoins its update manager, now in the new order.
        if (component != nullptr && component->Is<Behaviour>() && component->GetEnabled())
        {
            component->SetEnabled(false);
            component->SetEnabled(true);
        }
    }
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        DebugStringToFile("A game object can only be in one layer. The layer needs to be in the range [0...31]", __FILE__, __LINE__, -1, kError);
        return;
    }
    m_Layer = uint32_t(layer);
    MessageData data;
    SendMessageAny(kLayerChanged, data);
}

void GameObject::SetTag(uint32_t tag)
{
    m_Tag = uint16_t(tag);
    UpdateActiveGONode();
    MessageData data;
    SendMessageAny(kLayerChanged, data);
}

void GameObject::CopyProperties(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    target.m_Name.assign(m_Name);
    target.m_ActiveInHierarchyCache = -1;
}

uint64_t GameObject::GetCullSceneMask() const
{
    // No scene manager exists yet: no game object is in a scene and there is
    // no active scene.
    return ~uint64_t(0);
}

void GameObject::GetSupportedMessagesRecalculate()
{
    m_SupportedMessageMask = 0;
    // A component may change the list; read its length each time.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Ozmar::Component* component = m_Component[i].component)
            m_SupportedMessageMask |= component->CalculateSupportedMessages();
    }
}

void GameObject::SetSupportedMessagesDirty()
{
    const uint32_t oldMask = m_SupportedMessageMask;
    m_SupportedMessageMask = 0;
    if (IsDestroying())
        return;
    GetSupportedMessagesRecalculate();
    if (m_SupportedMessageMask == oldMask)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Ozmar::Component* component = m_Component[i].component)
            component->SupportedMessagesDidChange(m_SupportedMessageMask);
    }
}

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if ((GetExecutionRestrictions() & kNoSendMessage) != 0)
        DebugStringToFile("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate", __FILE__, __LINE__, -1, kScriptingWarning);

    const MessageHandler& handler = MessageHandler::Get();
    const int messageID = message.GetMessageID();
    // Without a script wrapper the registry tells whether a handler
    // destroyed this game object; identifiers are never reused.
    const int instanceID = GetInstanceID();
    for (size_t j = 0; j < m_Component.size(); ++j)
    {
        const uint32_t typeIndex = m_Component[j].typeIndex;
        if (!handler.HasMessageCallback(typeIndex, messageID))
            continue;
        Ozmar::Component* component = m_Component[j].component;
        if (component == nullptr)
            continue;
        const bool pushed = push_allocation_root(kMemDefault, false);
        handler.HandleMessage(component, typeIndex, messageID, data);
        if (pushed)
            pop_allocation_root();
        if (instanceID != 0 && Object::LookUpInstanceID(instanceID) != this)
            return;
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = MessageHandler::Get();
    for (size_t j = 0; j < m_Component.size(); ++j)
    {
        const uint32_t typeIndex = m_Component[j].typeIndex;
        Ozmar::Component* component = m_Component[j].component;
        if (component != nullptr && handler.HasMessageCallback(typeIndex, message.GetMessageID())
            && handler.WillHandleMessage(component, typeIndex, message))
            return true;
    }
    return false;
}

bool GameObject::IsActive() const
{
    if (m_ActiveInHierarchyCache == 0 || m_ActiveInHierarchyCache == 1)
        return m_ActiveInHierarchyCache == 1;

    // Up the ancestors until one answers; each one's own flag is cached on
    // the way (so a cycle ends at its first revisit) and every visited game
    // object then takes the answer. A loop, not recursion: hierarchies from
    // files can be thousands of levels deep.
    dynamic_array<const GameObject*, 0> chain(kMemTempAlloc);
    const GameObject* current = this;
    bool result;
    for (;;)
    {
        if (current->m_ActiveInHierarchyCache == 0 || current->m_ActiveInHierarchyCache == 1)
        {
            result = current->m_ActiveInHierarchyCache == 1;
            break;
        }
        const bool own = current->m_IsActive && !current->IsPersistent();
        current->m_ActiveInHierarchyCache = own ? 1 : 0;
        GameObject* parent = current->GetParentGameObject();
        if (parent == nullptr)
        {
            result = own;
            break;
        }
        if (!own)
        {
            result = false;
            break;
        }
        chain.push_back(current);
        current = parent;
    }
    for (const GameObject* gameObject : chain)
        gameObject->m_ActiveInHierarchyCache = result ? 1 : 0;
    return result;
}

bool GameObject::IsActiveIgnoreImplicitPrefab() const
{
    const GameObject* current = this;
    // No chain is longer than the number of live objects; a longer walk is
    // a cycle in the data, which ends here instead of looping.
    for (size_t steps = Object::GetRegisteredObjectCount() + 1; steps != 0; --steps)
    {
        GameObject* parent = current->GetParentGameObject();
        if (parent == nullptr)
            return current->m_IsActive;
        if (!current->m_IsActive)
            return false;
        current = parent;
    }
    return current->m_IsActive;
}

void GameObject::UpdateActiveGONode()
{
    m_ActiveListNode.RemoveFromList();
    if (gGameObjectManager == nullptr || !IsActive())
        return;
    if (m_Tag != 0)
        gGameObjectManager->m_TaggedNodes.push_back(m_ActiveListNode);
    else
        gGameObjectManager->m_ActiveNodes.push_back(m_ActiveListNode);
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    ObjectProfilerSample sample(gActivateMarker, this);
    if (IsDestroying())
    {
        DebugStringToFile("GameObjects can not be made active when they are being destroyed.", __FILE__, __LINE__, -1, kError, GetInstanceID());
        return;
    }
    m_IsActive = true;
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    ObjectProfilerSample sample(gDeactivateMarker, this);
    if (IsActive())
    {
        m_IsActive = false;
        ActivateAwakeRecursively(operation);
    }
    else
        m_IsActive = false;
}

void GameObject::SetSelfActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kDeactivateNormal);
}

void GameObject::SetActiveRecursivelyDeprecated(bool active)
{
    MarkActiveRecursively(active);
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::MarkActiveRecursively(bool active)
{
    // Children before parents, this game object last.
    struct Frame
    {
        GameObject* gameObject;
        int nextChild;
    };
    dynamic_array<Frame, 0> stack(kMemTempAlloc);
    stack.push_back(Frame{ this, 0 });
    size_t budget = Object::GetRegisteredObjectCount();
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        Ozmar::Component* transform = frame.gameObject->QueryTransformComponent();
        if (transform != nullptr && frame.nextChild < gTransformHierarchyAccess->getChildCount(*transform))
        {
            GameObject* child = gTransformHierarchyAccess->getChildGameObject(*transform, frame.nextChild++);
            // No hierarchy holds more game objects than are alive; more
            // visits mean a cycle in the data.
            if (child != nullptr && budget != 0)
            {
                --budget;
                stack.push_back(Frame{ child, 0 });
            }
            continue;
        }
        frame.gameObject->m_IsActive = active;
        stack.resize_uninitialized(stack.size() - 1);
    }
}

void GameObject::TransformParentHasChanged()
{
    if (m_ActiveInHierarchyCache != -1)
        ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    ObjectProfilerSample sample(gActivateAwakeRecursivelyMarker, this);
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeFromLoad(kActivateAwakeFromLoad, false);
}

bool GameObject::BeginActivationStep(bool& becomesActive, bool& changed)
{
    if (IsActivating())
    {
        DebugStringToFile("GameObject is already being activated or deactivated.", __FILE__, __LINE__, -1, kError, GetInstanceID());
        return false;
    }
    if (m_ActiveInHierarchyCache == -1)
    {
        becomesActive = IsActive();
        changed = true;
    }
    else
    {
        const int8_t old = m_ActiveInHierarchyCache;
        m_ActiveInHierarchyCache = -1;
        becomesActive = IsActive();
        changed = old != (becomesActive ? 1 : 0);
    }
    m_ActivationState = becomesActive ? kActivatingChildren : kDeactivatingChildren;
    return true;
}

void GameObject::EndActivationStep(bool becomesActive, bool changed, DeactivateOperation operation, AwakeFromLoadQueue& queue)
{
    if (changed)
    {
        m_ActivationState = becomesActive ? kActivatingComponents : kDeactivatingComponents;
        // Components added meanwhile are reached too: the length is read each time.
        for (size_t j = 0; j < m_Component.size(); ++j)
        {
            Ozmar::Component* component = m_Component[j].component;
            if (component == nullptr)
                continue;
            if (becomesActive)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (becomesActive)
            UpdateActiveGONode();
        else
            m_ActiveListNode.RemoveFromList();
    }
    m_ActivationState = kActivationIdle;
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue)
{
    // Post-order over the hierarchy: a game object's components are handled
    // after all of its children's.
    struct Frame
    {
        GameObject* gameObject;
        int nextChild;
        bool becomesActive;
        bool changed;
    };
    dynamic_array<Frame, 0> stack(kMemTempAlloc);
    Frame root = { this, 0, false, false };
    if (!BeginActivationStep(root.becomesActive, root.changed))
        return;
    stack.push_back(root);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        Ozmar::Component* transform = frame.gameObject->QueryTransformComponent();
        // The child count is read again after every child.
        if (transform != nullptr && frame.nextChild < gTransformHierarchyAccess->getChildCount(*transform))
        {
            GameObject* child = gTransformHierarchyAccess->getChildGameObject(*transform, frame.nextChild++);
            Frame childFrame = { child, 0, false, false };
            // A game object already being walked (a cycle) is refused with the error.
            if (child != nullptr && child->BeginActivationStep(childFrame.becomesActive, childFrame.changed))
                stack.push_back(childFrame);
            continue;
        }
        const Frame done = frame;
        stack.resize_uninitialized(stack.size() - 1);
        done.gameObject->EndActivationStep(done.becomesActive, done.changed, operation, queue);
    }
}

void GameObject::WillDestroyGameObject()
{
    m_ActivationState = kBeingDestroyed;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Ozmar::Component* component = m_Component[i].component)
            component->WillDestroyComponent();
    }
}

void GameObject::SetResolvedComponent(ComponentPair& pair, Object* object)
{
    pair.component = object != nullptr && object->Is<Ozmar::Component>() ? static_cast<Ozmar::Component*>(object) : nullptr;
    pair.typeIndex = pair.component != nullptr ? pair.component->GetCachedTypeIndex() : 0;
}

void GameObject::TransferComponents(StreamedBinaryWrite& transfer)
{
    int32_t count = int32_t(m_Component.size());
    transfer.Transfer(count, "size");
    for (const ComponentPair& pair : m_Component)
    {
        int instanceID = pair.component != nullptr ? pair.component->GetInstanceID() : 0;
        TransferPPtr(instanceID, transfer);
    }
    transfer.Align();
}

void GameObject::TransferComponents(StreamedBinaryRead& transfer)
{
    // Each entry takes 12 bytes: a count the object's bytes cannot hold is
    // refused before the list is sized.
    const size_t kStoredEntrySize = 12;
    int32_t count = 0;
    if (!transfer.ReadStoredCount(count, kStoredEntrySize))
    {
        m_Component.resize_uninitialized(0);
        return;
    }
    m_Component.resize_initialized(size_t(count), kResizePolicyExact);
    const bool threaded = transfer.HasFlag(kReadWriteFromSerializedFile) && transfer.HasFlag(kThreadedSerialization);
    for (ComponentPair& pair : m_Component)
    {
        int instanceID = 0;
        TransferPPtr(instanceID, transfer);
        SetResolvedComponent(pair, PreallocateObjectFromPersistentManager(instanceID, threaded));
    }
    transfer.Align();
}

void GameObject::TransferComponents(RemapPPtrTransfer& transfer)
{
    transfer.PushMetaFlag(TransferMetaFlags(kComponentListMetaFlags));
    for (ComponentPair& pair : m_Component)
    {
        int instanceID = pair.component != nullptr ? pair.component->GetInstanceID() : 0;
        transfer.RemapInstanceID(instanceID);
        if (transfer.IsReadingPPtr())
            SetResolvedComponent(pair, PreallocateObjectFromPersistentManager(instanceID, false));
    }
    transfer.PopMetaFlag();
}

void GameObjectClasses::RegisterClasses()
{
    RegisterOzmarClass<GameObject>("Core");
    RegisterOzmarClass<Ozmar::Component>("Core");
}
