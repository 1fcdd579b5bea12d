#include "Runtime/Transform/TransformWalk.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"

namespace TransformWalk
{
    Transform& FindRoot(Transform& transform)
    {
        // The temporary flag marks the chain walked so far; nothing else
        // runs while it is set.
        dynamic_array<Transform*> chain(kMemTempAlloc);
        Transform* current = &transform;
        current->SetTemporaryFlag(true);
        chain.push_back(current);
        while (Transform* father = current->GetParent())
        {
            if (father->GetTemporaryFlag())
            {
                DebugStringToFile(Format("The parents of the Transform of '%s' form a cycle; the link to its parent '%s' was cut.", current->GetName(),
                                      father->GetName()),
                    __FILE__, __LINE__, -1, kError, current->GetInstanceID());
                Transform::TransformComList& siblings = father->GetChildrenInternal();
                for (size_t i = siblings.size(); i-- > 0;)
                {
                    if (siblings[i].Get() == current)
                        siblings.erase(siblings.begin() + i);
                }
                current->SetParentInternal(nullptr);
                break;
            }
            father->SetTemporaryFlag(true);
            chain.push_back(father);
            current = father;
        }
        for (Transform* visited : chain)
            visited->SetTemporaryFlag(false);
        return *current;
    }

    void CollectPreOrder(Transform& root, dynamic_array<Transform*>& nodes, dynamic_array<uint32_t>& subtreeEnds)
    {
        nodes.resize_uninitialized(0);
        subtreeEnds.resize_uninitialized(0);
        // Exits come in reverse order of the entries that descended.
        dynamic_array<uint32_t> open(kMemTempAlloc);
        PreOrderWithExit(root,
            [&](Transform& t) {
                if (t.GetTemporaryFlag())
                    return false;
                t.SetTemporaryFlag(true);
                open.push_back(uint32_t(nodes.size()));
                nodes.push_back(&t);
                subtreeEnds.push_back(0);
                return true;
            },
            [&](Transform&) {
                subtreeEnds[open.back()] = uint32_t(nodes.size());
                open.resize_uninitialized(open.size() - 1);
            });
        for (Transform* node : nodes)
            node->SetTemporaryFlag(false);
    }
}
