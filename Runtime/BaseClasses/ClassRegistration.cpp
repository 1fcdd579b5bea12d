#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/Object.h"

class Polygon2D;
class Vector3f;
class AudioMixerLiveUpdateBool;
class AudioMixerLiveUpdateFloat;
class Collision;
class Collision2D;
class MonoObject;
class RootMotionData;

namespace
{
    StaticClassRegistration* gFirstRegistration = nullptr;
    StaticClassRegistration** gLastRegistrationLink = &gFirstRegistration;
}

StaticClassRegistration::StaticClassRegistration(RegisterFunction* function)
    : m_Function(function)
    , m_Next(nullptr)
{
    *gLastRegistrationLink = this;
    gLastRegistrationLink = &m_Next;
}

void StaticClassRegistration::RegisterAll()
{
    for (StaticClassRegistration* registration = gFirstRegistration; registration != nullptr; registration = registration->m_Next)
        registration->m_Function();
}

void RegisterBuiltinTypes()
{
    TypeManager& manager = TypeManager::Get();
    manager.RegisterNonObjectType(100000, &TypeContainer<int>::rtti, "int", "");
    manager.RegisterNonObjectType(100001, &TypeContainer<bool>::rtti, "bool", "");
    manager.RegisterNonObjectType(100002, &TypeContainer<float>::rtti, "float", "");
    manager.RegisterNonObjectType(100011, &TypeContainer<void>::rtti, "void", "");
    manager.RegisterNonObjectType(100010, &TypeContainer<Polygon2D>::rtti, "Polygon2D", "");
    manager.RegisterNonObjectType(100005, &TypeContainer<Vector3f>::rtti, "Vector3f", "");
    manager.RegisterNonObjectType(100009, &TypeContainer<AudioMixerLiveUpdateBool>::rtti, "AudioMixerLiveUpdateBool", "");
    manager.RegisterNonObjectType(100008, &TypeContainer<AudioMixerLiveUpdateFloat>::rtti, "AudioMixerLiveUpdateFloat", "");
    manager.RegisterNonObjectType(100004, &TypeContainer<Collision>::rtti, "Collision", "");
    manager.RegisterNonObjectType(100007, &TypeContainer<Collision2D>::rtti, "Collision2D", "");
    manager.RegisterNonObjectType(100003, &TypeContainer<MonoObject>::rtti, "MonoObject", "");
    manager.RegisterNonObjectType(100006, &TypeContainer<RootMotionData>::rtti, "RootMotionData", "");
}

void RegisterAllClasses()
{
    RegisterBuiltinTypes();
    // The core classes join here, in their fixed order, as they are built.
    StaticClassRegistration::RegisterAll();
}
