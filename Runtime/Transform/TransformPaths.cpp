#include "Runtime/Transform/TransformPaths.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

namespace
{
    int gTransformPathNesting = 0;
    // Outermost lookups in progress; the visit budget is refilled when a new
    // outermost lookup starts, so it bounds one call with all it nests.
    int gTransformPathLookups = 0;
    int gTransformPathVisitsLeft = 0;

    struct LookupScope
    {
        LookupScope()
        {
            if (gTransformPathLookups++ == 0)
                gTransformPathVisitsLeft = kMaxTransformPathVisits;
        }
        ~LookupScope() { --gTransformPathLookups; }
    };

    struct NestingScope
    {
        NestingScope() { ++gTransformPathNesting; }
        ~NestingScope() { --gTransformPathNesting; }
        bool TooDeep() const { return gTransformPathNesting > kMaxTransformPathNesting; }
    };

    // False once the lookup has tried its share of children and candidates.
    bool TakeVisit()
    {
        if (gTransformPathVisitsLeft <= 0)
            return false;
        --gTransformPathVisitsLeft;
        return true;
    }

    bool HasNameOfLength(const Transform& transform, const char* segment, size_t length)
    {
        const char* name = transform.GetName();
        return strlen(name) == length && memcmp(name, segment, length) == 0;
    }

    bool IsSkippedAsInactive(const Transform& child, bool onlyActive)
    {
        if (!onlyActive)
            return false;
        const GameObject* gameObject = child.GetGameObjectPtr();
        return gameObject == nullptr || !gameObject->IsActive();
    }

    Transform* FindInActiveList(const GameObjectManager::GameObjectList& list, const char* path, bool rootsOnly)
    {
        for (const GameObject::ActiveListNode& node : list)
        {
            if (!TakeVisit())
                return nullptr;
            GameObject* gameObject = node.GetData();
            if (gameObject == nullptr)
                continue;
            const char* name = gameObject->GetName();
            const size_t nameLength = strlen(name);
            if (strncmp(name, path, nameLength) != 0)
                continue;
            Transform* transform = gameObject->QueryComponent<Transform>();
            if (transform == nullptr || (rootsOnly && transform->GetParent() != nullptr))
                continue;
            const char* rest = path + nameLength;
            if (*rest == '/')
                ++rest;
            if (*rest == '\0')
                return transform;
            if (Transform* found = FindRelativeTransformWithPath(*transform, rest, true))
                return found;
        }
        return nullptr;
    }
}

Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool onlyActive)
{
    LookupScope lookup;
    NestingScope nesting;
    if (nesting.TooDeep() || path == nullptr)
        return nullptr;
    if (*path == '\0')
        return &transform;
    if (*path == '/')
        return FindActiveTransformWithPath(path);
    if (strcmp(path, "..") == 0)
        return transform.GetParent();
    if (strncmp(path, "../", 3) == 0)
    {
        Transform* parent = transform.GetParent();
        return parent != nullptr ? FindRelativeTransformWithPath(*parent, path + 3, false) : nullptr;
    }

    const char* separator = strchr(path, '/');
    const size_t length = separator != nullptr ? size_t(separator - path) : strlen(path);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (!TakeVisit())
            return nullptr;
        Transform* child = transform.GetChildrenInternal()[i].Get();
        if (child == nullptr || IsSkippedAsInactive(*child, onlyActive) || !HasNameOfLength(*child, path, length))
            continue;
        if (separator == nullptr)
            return child;
        // Another child of the same name may hold the rest: keep trying.
        if (Transform* found = FindRelativeTransformWithPath(*child, separator + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformWithPath(const char* path)
{
    LookupScope lookup;
    if (path == nullptr)
        return nullptr;
    const bool rootsOnly = *path == '/';
    if (rootsOnly)
        ++path;
    GameObjectManager* manager = GetGameObjectManagerPtr();
    if (*path == '\0' || manager == nullptr)
        return nullptr;
    if (Transform* found = FindInActiveList(manager->m_TaggedNodes, path, rootsOnly))
        return found;
    return FindInActiveList(manager->m_ActiveNodes, path, rootsOnly);
}

core::string CalculateTransformPath(const Transform* transform, const Transform* root)
{
    core::string path(kMemString);
    dynamic_array<const Transform*> chain(kMemTempAlloc);
    for (const Transform* t = transform; t != nullptr && t != root; t = t->GetParent())
        chain.push_back(t);
    path.reserve(512);
    for (size_t i = chain.size(); i-- > 0;)
    {
        path.append(chain[i]->GetName());
        if (i != 0)
            path.append("/");
    }
    return path;
}

void AppendTransformPath(core::string& path, const char* name)
{
    if (!path.empty())
        path.append("/");
    if (name != nullptr && *name != '\0')
        path.append(name);
}

Transform* FindTransformWithName(Transform* transform, const char* name)
{
    if (transform == nullptr || name == nullptr)
        return nullptr;
    // An explicit stack: hierarchies read from files can be thousands deep.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(transform);
    while (!pending.empty())
    {
        Transform* current = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        if (strcmp(current->GetName(), name) == 0)
            return current;
        // Only children that name current as their father: a broken link
        // cannot make the walk loop.
        for (int i = current->GetChildrenCount(); i-- > 0;)
        {
            Transform* child = current->GetChildrenInternal()[i].Get();
            if (child != nullptr && child->GetParent() == current)
                pending.push_back(child);
        }
    }
    return nullptr;
}
