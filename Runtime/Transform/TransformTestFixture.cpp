#include "Runtime/Transform/TransformTestFixture.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"

#include <algorithm>

TransformFixture::TransformFixture()
    : dispatch(*TransformChangeDispatch::gTransformChangeDispatch)
    , systems(kMemDynamicArray)
    , skipUnnecessaryHierarchiesCheck(false)
    , debugChangedNames()
    , debugChangedCount(0)
{
    struct Registration
    {
        TransformChangeSystemHandle* handle;
        const char* name;
        uint32_t interest;
    };
    const Registration registrations[] = {
        { &kSystemTRS, "kSystemTRS", 7 },
        { &kSystemT, "kSystemT", 1 },
        { &kSystemR, "kSystemR", 2 },
        { &kSystemS, "kSystemS", 4 },
        { &kSystemRS, "kSystemRS", 6 },
    };
    for (const Registration& registration : registrations)
    {
        *registration.handle = dispatch.RegisterSystem(registration.name, registration.interest);
        systems.push_back(*registration.handle);
    }
}

TransformFixture::~TransformFixture()
{
    dynamic_array<TransformAccessReadOnly> changed(kMemTempAlloc);
    for (TransformChangeSystemHandle system : systems)
    {
        GetChangedTransformsAndSetupDebug(system, changed);
        CHECK_EQUAL(0u, changed.size());
    }
    for (TransformChangeSystemHandle& system : systems)
        dispatch.UnregisterSystem(system);
    Transform::RemoveDeregisteredChangeSystemsFromAllTransforms();
    systems.clear_dealloc();
}

Transform* NewTestTransform(TestFixtureBase& fixture, const char* name, bool trackForCleanup)
{
    Transform* transform = fixture.NewTestObject<Transform>(trackForCleanup);
    GameObject* gameObject = fixture.NewTestObject<GameObject>(trackForCleanup);
    gameObject->SetName(name);
    gameObject->AddComponentInternal(transform);
    return transform;
}

void TransformAndRectTransformObjects::CreateObjects()
{
    m_gameObject = CreateGameObject("Transform", "Transform", NULL);
    m_transform = static_cast<Transform*>(m_gameObject->QueryComponentByType(TypeOf<Transform>()));
    m_rectGameObject = CreateGameObject("RectTransform", "RectTransform", NULL);
    m_rectTransform = static_cast<UI::RectTransform*>(m_rectGameObject->QueryComponentByType(TypeOf<UI::RectTransform>()));
}

void TransformAndRectTransformObjects::DestroyObjects()
{
    DestroyObjectHighLevel(m_gameObject, false);
    DestroyObjectHighLevel(m_rectGameObject, false);
}

Transform* TransformFixture::MakeTransform(const char* name, bool trackForCleanup)
{
    return NewTestTransform(*this, name, trackForCleanup);
}

void TransformFixture::ValidateChildrenOrder(Transform* parent, Transform** expected, size_t count)
{
    const Transform::TransformComList& children = parent->GetChildrenInternal();
    CHECK_EQUAL(count, children.size());
    for (size_t i = 0; i < std::min(count, children.size()); ++i)
        CHECK_EQUAL(expected[i], children[i].Get());

    const TransformAccess access = parent->GetTransformAccess();
    const TransformHierarchy& hierarchy = *access.hierarchy;
    const uint32_t deepCount = hierarchy.deepChildCounts[access.index];
    CHECK_EQUAL(count, size_t(deepCount - 1));
    int32_t slot = int32_t(access.index);
    for (size_t j = 0; j < std::min(size_t(deepCount - 1), count); ++j)
    {
        slot = hierarchy.nextIndices[slot];
        if (slot < 0)
            break;
        CHECK_EQUAL(expected[j], hierarchy.transformPointers[slot]);
    }
}

void TransformFixture::ExpectDispatchNothingChanged()
{
    dynamic_array<TransformAccessReadOnly> changed(kMemTempAlloc);
    for (TransformChangeSystemHandle system : systems)
    {
        GetChangedTransformsAndSetupDebug(system, changed);
        CHECK_EQUAL(0u, changed.size());
    }
}

void TransformFixture::DestroyGameObjectClearInterests(Transform* transform)
{
    if (transform == nullptr)
        return;
    ExpectDispatchNothingChanged();
    const uint64_t mask = dispatch.GetChangeMaskForInterest(0x1FF);
    const TransformAccess access = transform->GetTransformAccess();
    TransformHierarchy& hierarchy = *access.hierarchy;
    const uint32_t count = hierarchy.deepChildCounts[access.index];
    int32_t slot = int32_t(access.index);
    for (uint32_t visited = 0; visited < count && slot >= 0; ++visited)
    {
        const TransformAccess current = { &hierarchy, uint32_t(slot) };
        for (uint32_t bit = 0; bit < 64; ++bit)
        {
            TransformChangeSystemHandle system;
            system.index = bit;
            if ((mask & system.Mask()) != 0 && TransformChangeDispatch::GetSystemInterested(current, system))
                dispatch.SetSystemInterested(current, system, false);
        }
        slot = hierarchy.nextIndices[slot];
    }
    DestroyObjectHighLevel(transform->GetGameObjectPtr(), false);
}

void TransformFixture::GetChangedTransformsAndSetupDebug(TransformChangeSystemHandle system, dynamic_array<TransformAccessReadOnly>& changed)
{
    if (!skipUnnecessaryHierarchiesCheck)
        dispatch.AssertUnnecessaryTransformHierarchies();
    dispatch.AssertConsistentCombinedSystemChanged();
    changed.resize_uninitialized(0);
    dispatch.GetAndClearChangedTransforms(system, changed);
    dynamic_array<TransformAccessReadOnly> again(kMemTempAlloc);
    dispatch.GetAndClearChangedTransforms(system, again);
    CHECK_EQUAL(0u, again.size());
    debugChangedCount = int(changed.size());
    for (size_t i = 0; i < std::min<size_t>(changed.size(), 16); ++i)
        debugChangedNames[i] = changed[i].hierarchy->transformPointers[changed[i].index]->GetName();
}
