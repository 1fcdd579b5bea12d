#pragma once
// Slash-separated name paths of transforms: "A/B" names child B of child A,
// a leading "/" starts at a root game object and ".." is the parent. Names
// are the game objects' names, compared byte for byte. Paths come from
// animation clips and scripts: every lookup reports failure as null and
// logs nothing. Main thread only: one engine-wide nesting counter and one
// visit budget serve all lookups.

#include "Runtime/Core/Containers/String.h"

class Transform;

// The transform at path below transform; with onlyActive, children whose game
// object is missing or inactive are skipped on the first level only.
Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool onlyActive = false);
// The transform of an active game object at path, counted from a root-level
// name; a leading "/" accepts only parentless game objects.
Transform* FindActiveTransformWithPath(const char* path);
// The path of transform relative to root (from the top of the hierarchy when
// root is null or no ancestor); empty for root itself or null.
core::string CalculateTransformPath(const Transform* transform, const Transform* root);
// Appends "/" (when path is not empty) and name.
void AppendTransformPath(core::string& path, const char* name);
// The first transform named name in the subtree, in pre-order; null when none.
Transform* FindTransformWithName(Transform* transform, const char* name);

// Nested lookups deeper than this give null.
const int kMaxTransformPathNesting = 2000;
// Children and candidates one lookup may try before it gives up with null:
// far above any real hierarchy, but ".." steps over many equal names would
// otherwise let the backtracking search grow with the power of the steps.
const int kMaxTransformPathVisits = 1000000;
