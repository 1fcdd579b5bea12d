#pragma once
// Moving a game object's place in the transform tree from one transform
// component to another: merging a transform into another one so that the
// survivor takes over its parent, sibling slot, scene and children (the
// repair of lists with several transforms), and replacing the transform at
// index 0 by one of another class (a rect transform for a transform, or the
// reverse). The game object reaches these through its hierarchy access
// record, which the transform class fills. Main thread only.

#include "Runtime/BaseClasses/GameObject.h"

class Transform;

// The destination takes the source's place; the caller removes the
// source's list entry afterwards.
void MergeTransformComponents(Transform& source, Transform& destination, bool copyLocalValues);

namespace TransformReplacement
{
    // Parent slot, scene roots, children and block slot go to newTransform;
    // its runtime values are copied into its serialized fields.
    void ReplaceBegin(GameObject& gameObject, Ozmar::Component& oldTransform, Ozmar::Component& newTransform);
    // Interests registered again and one replacement report for newTransform alone.
    void ReplaceEnd(Ozmar::Component& newTransform);
    TransformUniqueness EnsureUniqueTransform(GameObject& gameObject);
}
