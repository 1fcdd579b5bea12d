#pragma once
// Small enumerations shared by the object model and everything that creates,
// loads or awakes objects.

// How an object is being created; passed to every object constructor, factory
// and to object production.
enum ObjectCreationMode
{
    kObjectCreationDefault = 0, // main thread; registration takes the creation lock
    kObjectCreationFromLoadingThread = 1, // a given identifier is registered later by the loader
    kObjectCreationLockHeld = 2, // the caller holds the creation lock
};

// Why AwakeFromLoad is called. Modes are bits and may be combined, so the
// type holds any 32-bit value.
enum AwakeFromLoadMode : int
{
    kDefaultAwakeFromLoadInvalid = -1, // the persistent manager chooses
    kDefaultAwakeFromLoad = 0, // plain awake: created from code, reset, or added while inactive
    kDidLoadThreaded = 2, // on the main thread after the threaded awake
    kDidLoadFromDisk = 3, // just loaded by the persistent manager
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8, // the component's game object is or becomes active
};

// Instance identifiers are plain 32-bit integers; these name the conversion
// where code makes one from a number or reads its number back.
inline int InstanceID_Make(int value)
{
    return value;
}
inline const int& InstanceID_AsSInt32Ref(const int& instanceID)
{
    return instanceID;
}
inline int& InstanceID_AsSInt32Ref(int& instanceID)
{
    return instanceID;
}
