#pragma once
// LoadSceneOperation: loads one scene in the background and activates it.
// On the loading thread Perform reads the scene's preload list, its
// shared-assets file and its scene file, so that every object exists, has
// been read and has run its threaded awake; the progress climbs to 0.9. On
// the main thread the time-sliceable assets are awoken a little per frame,
// then the operation waits for activation to be allowed (the progress stays
// at 0.9) and finally activates the scene by its loading mode in one step;
// the progress becomes 1.

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/LoadOperation.h"
#include "Runtime/SceneManager/SceneLoadingMode.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

class OzmarScene;

class LoadSceneOperation : public LoadOperation
{
public:
    // Takes one reference to the scene.
    LoadSceneOperation(MemLabelId label, OzmarScene& scene, const core::string& sceneFilePath, SceneLoadingMode mode, bool mustCompleteNextFrame);
    ~LoadSceneOperation() override;

    void Perform() override;
    // True once the time-sliced awakening is over and one more pass went by.
    bool IntegrateTimeSliced(int budgetMs) override;
    // Activation by mode.
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }
    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }
    // The scene-timing callbacks get the four values and the scene's name.
    void SetFinalTiming(float performMs, float integrateMainThreadMs, float timeSlicedMs, float totalMs) override;

    OzmarScene& GetScene() const { return *m_Scene; }
    const core::string& GetSceneFilePath() const { return m_SceneFilePath; }
    SceneLoadingMode GetLoadingMode() const { return m_LoadingMode; }
    AwakeFromLoadQueue& GetAwakeQueue() { return m_AwakeQueue; }

private:
    void LoadSceneFileObjects(struct LoadProgress& progress);
    // Closes the two files' streams unless they live in memory or a cache.
    void UnloadStreams();
    void CompleteAwakeSequence();
    void PlayerLoadSceneFromThread();
    void CompletePreloadManagerLoadScene();
    void PostLoadSceneAdditive();
    void CompleteLoadFirstScene();
    void CleanupMemory();

    OzmarScene* m_Scene; // one reference
    core::string m_SceneFilePath;
    AwakeFromLoadQueue m_AwakeQueue;
    // Perform's list of the scene file's objects to move into the awake queue.
    dynamic_array<int64_t> m_SceneFileIDs;
    dynamic_array<int> m_AwakeQueueFileIndices; // into m_SceneFileIDs
    dynamic_array<int> m_NonHierarchyFileIndices; // into m_SceneFileIDs
    SceneLoadingMode m_LoadingMode;
    bool m_AllowSceneActivation;
    bool m_WaitedOneFrame;
    bool m_MustCompleteNextFrame;
};

// "OnLevelWasLoaded" with the build index, to every active game object
// after a single-mode load.
extern MessageIdentifier kLevelWasLoaded;
