#pragma once
// LoadOperation: loads a list of objects on the loading thread and awakes
// the time-sliceable ones (textures, meshes, clips) a little per frame on
// the main thread. The progress climbs to 0.9 while objects are read and is
// 1 once Perform ends. The base of the Resources and scene loads.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class TimeSliceAwakeFromLoadQueue;
namespace Ozmar
{
    class Type;
}

class LoadOperation : public PreloadManagerOperation
{
public:
    explicit LoadOperation(MemLabelId label);
    ~LoadOperation() override;

    void Perform() override;
    // True once the time-sliced awakening has finished.
    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override;
    const char* GetDebugName() override { return m_DebugName.c_str(); }

    void SetDebugName(const char* name) { m_DebugName.assign(name); }
    // Filled before queuing; freed by Perform.
    dynamic_array<int>& GetInstanceIDs() { return m_InstanceIDs; }
    // True after construction: objects are read in list order, not by file
    // position.
    void SetDontSortByFile(bool dontSort) { m_DontSortByFile = dontSort; }
    bool GetDontSortByFile() const { return m_DontSortByFile; }

    // Null once freed by IntegrateMainThread.
    TimeSliceAwakeFromLoadQueue* GetTimeSliceAwakeQueue() { return m_TimeSliceAwakeQueue; }

protected:
    // Frees the time-sliced queue's buffers; nothing when already freed.
    void FreeTimeSliceAwakeQueue();

private:
    dynamic_array<int> m_InstanceIDs;
    bool m_DontSortByFile;
    TimeSliceAwakeFromLoadQueue* m_TimeSliceAwakeQueue; // kMemSerialization
    core::string m_DebugName; // kMemString
};

// Textures (and their derived types), meshes, animation clips and audio clips.
bool IsTimeSlicableAssetAndHasNoDependencies(const Ozmar::Type* type);
// Those, and in scenes also materials and sprites.
bool IsTimeslicableSceneAsset(const Ozmar::Type* type);

// The per-object callback of a load, on the loading thread: an object with
// a pending upload waits for it, a time-sliceable one is awoken in time
// slices; the rest stays in the activation queue. queue is the
// TimeSliceAwakeFromLoadQueue.
void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object& object, void* queue);
