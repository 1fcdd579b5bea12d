#pragma once
// Walks over the component-level links of a transform tree (m_Father,
// m_Children) that work before a hierarchy block exists, as loading needs.
// Hierarchies read from files can be thousands of levels deep and their links
// can be broken: every walk is a loop with an explicit stack, a child is only
// followed when it names the walked transform as its father, and a father
// chain that loops is cut (with an error) instead of followed forever.
// Internal to Runtime/Transform.

#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TransformWalk
{
    // The root reached through m_Father. A chain that runs into a cycle is
    // cut at the transform where the cycle was found, which becomes the root.
    Transform& FindRoot(Transform& transform);

    // Calls enter(t) for the transform and every descendant in pre-order
    // (children in m_Children order), and exit(t) after t's subtree; when
    // enter returns false the subtree is skipped and exit not called.
    template<typename Enter, typename Exit>
    void PreOrderWithExit(Transform& root, Enter enter, Exit exit)
    {
        struct Frame
        {
            Transform* transform;
            int nextChild;
        };
        dynamic_array<Frame> stack(kMemTempAlloc);
        if (!enter(root))
            return;
        stack.push_back(Frame{ &root, 0 });
        while (!stack.empty())
        {
            Frame& top = stack.back();
            Transform* parent = top.transform;
            if (top.nextChild >= parent->GetChildrenCount())
            {
                stack.resize_uninitialized(stack.size() - 1);
                exit(*parent);
                continue;
            }
            Transform* child = parent->GetChildrenInternal()[top.nextChild++].Get();
            if (child == nullptr || child->GetParent() != parent)
                continue;
            if (enter(*child))
                stack.push_back(Frame{ child, 0 });
        }
    }

    template<typename Visit>
    void PreOrder(Transform& root, Visit visit)
    {
        PreOrderWithExit(root, [&visit](Transform& t) { visit(t); return true; }, [](Transform&) {});
    }

    // The transform's tree in pre-order, each transform once (an entry
    // listed twice is followed the first time only), with the position one
    // past each subtree's end in subtreeEnds.
    void CollectPreOrder(Transform& root, dynamic_array<Transform*>& nodes, dynamic_array<uint32_t>& subtreeEnds);
}
