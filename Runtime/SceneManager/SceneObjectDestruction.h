#pragma once
// Destruction of what scenes own: a game object takes its whole hierarchy
// with it (deactivated as a whole, every object told it will be destroyed,
// then deleted deepest first, each game object's components before it), a
// component leaves its game object first, anything else is deleted alone.
// Main thread.

class Object;

// Null does nothing.
void DestroySceneObject(Object* object);
