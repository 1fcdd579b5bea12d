#include "Runtime/Misc/LoadOperation.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"

namespace
{
    profiling::Marker gPerformMarker(profiling::kLoading, "Loading.Perform [Preloading assets]", 0);

    const float kLoadedObjectsProgress = 0.9f;

    // Null while the class is not registered: then nothing is of it.
    bool IsOfClass(const Ozmar::Type* type, const char* className)
    {
        const Ozmar::Type* const base = Ozmar::Type::FindTypeByName(className);
        return base != nullptr && type->IsDerivedFrom(base);
    }
}

LoadOperation::LoadOperation(MemLabelId label)
    : PreloadManagerOperation(label)
    , m_InstanceIDs(label)
    , m_DontSortByFile(true)
    , m_TimeSliceAwakeQueue(OZMAR_NEW(TimeSliceAwakeFromLoadQueue, kMemSerialization)(kMemSerialization))
{
}

LoadOperation::~LoadOperation()
{
    FreeTimeSliceAwakeQueue();
}

void LoadOperation::FreeTimeSliceAwakeQueue()
{
    if (m_TimeSliceAwakeQueue == nullptr)
        return;
    OZMAR_DELETE(m_TimeSliceAwakeQueue, kMemSerialization);
    m_TimeSliceAwakeQueue = nullptr;
}

void LoadOperation::Perform()
{
    PROFILER_AUTO(gPerformMarker);

    PersistentManager& manager = GetPersistentManager();
    LoadProgress progress(GetProgressPointer(), kLoadedObjectsProgress, float(m_InstanceIDs.size()));
    progress.AddCallback(&AddToTimeSliceAwakeFromLoadQueueProgressCallback, m_TimeSliceAwakeQueue);
    manager.LoadObjectsThreaded(m_InstanceIDs.data(), int(m_InstanceIDs.size()), progress, !m_DontSortByFile, PersistentManager::kLockNone);
    manager.ExtractTimeSliceAwakeFromLoadQueue(*m_TimeSliceAwakeQueue, PersistentManager::kLockNone);
    m_InstanceIDs.clear_dealloc();
    SetProgress(1.0f);
}

bool LoadOperation::IntegrateTimeSliced(int budgetMs)
{
    return m_TimeSliceAwakeQueue == nullptr || m_TimeSliceAwakeQueue->IntegrateTimeSliced(budgetMs);
}

void LoadOperation::IntegrateMainThread()
{
    FreeTimeSliceAwakeQueue();
}

bool IsTimeSlicableAssetAndHasNoDependencies(const Ozmar::Type* type)
{
    if (type == nullptr)
        return false;
    return IsOfClass(type, "AnimationClip") || IsOfClass(type, "Texture") || IsOfClass(type, "AudioClip") || IsOfClass(type, "Mesh");
}

bool IsTimeslicableSceneAsset(const Ozmar::Type* type)
{
    if (type == nullptr)
        return false;
    return IsOfClass(type, "Material") || IsOfClass(type, "Sprite") || IsTimeSlicableAssetAndHasNoDependencies(type);
}

void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object& object, void* queue)
{
    TimeSliceAwakeFromLoadQueue& timeSliced = *static_cast<TimeSliceAwakeFromLoadQueue*>(queue);
    const AsyncFence fence = AsyncUploadManager::GetAsyncFence(object);
    if (fence.IsValid())
        timeSliced.AddAsyncInstance(fence, object.GetInstanceID());
    else if (IsTimeSlicableAssetAndHasNoDependencies(object.GetType()))
        timeSliced.AddSyncCommand(object.GetInstanceID());
}
