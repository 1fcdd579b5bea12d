#pragma once
// QualitySettings: the game's quality levels, lowest first, each a full set
// of rendering trade-offs, and the index of the level in force. A global
// manager of "globalgamemanagers" (context slot 11); the chosen level is
// remembered in the player preferences under "OzmarGraphicsQuality", which
// a user may edit, so what is read back is clamped into the levels.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

#include <vector>

// One level. Members in memory order; the stored order is Transfer's.
struct QualitySetting
{
    static const char* GetTypeString(const void* = nullptr) { return "QualitySetting"; }
    static bool MightContainPPtr() { return false; }
    static constexpr int kSerializeVersion = 2;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    core::string name = core::string("Very Low");
    int pixelLightCount = 0;
    int shadows = 0; // 0 none, 1 hard only, 2 hard and soft
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 3.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split = Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
    int shadowmaskMode = 0;
    int skinWeights = 1; // bones per vertex; 255 unlimited
    int textureQuality = 1; // top mip levels dropped
    int anisotropicTextures = 0;
    int antiAliasing = 0; // back-buffer samples, 0 off
    int vSyncCount = 0; // vertical blanks per presented frame, 0 no sync
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;
    bool streamingMipmapsActive = false;
    bool streamingMipmapsAddAllCameras = true;
    float streamingMipmapsMemoryBudget = 512.0f;
    int streamingMipmapsRenderersPerFrame = 512;
    int streamingMipmapsMaxLevelReduction = 2;
    int streamingMipmapsMaxFileIORequests = 1024;
    int asyncUploadTimeSlice = 2;
    int asyncUploadBufferSize = 16;
    bool asyncUploadPersistentBuffer = true;
    float resolutionScalingFixedDPIFactor = 1.0f;
};

class QualitySettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 5;
    static constexpr int kDefaultLevelCount = 6;

    QualitySettings(MemLabelId label, ObjectCreationMode mode);
    ~QualitySettings() override { ThreadedCleanup(); }

    // The six built-in levels "Very Low" to "Ultra".
    static void InitializeDefaultQualitySettings(std::vector<QualitySetting>& levels);

    // The built-in levels, "Ultra" in force.
    void Reset() override;
    void SmartReset() override { Reset(); }
    // At least one level (a copy of "High" when there is none), every field
    // within its range, the current index inside the levels.
    void CheckConsistency() override;
    // Takes the remembered level (clamped) and applies it.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // Clamps the index into the levels, remembers it in the preferences and
    // applies the level; with applyExpensiveChanges a change of
    // anti-aliasing or vertical sync sets the screen up again.
    void SetCurrentIndex(int index, bool applyExpensiveChanges);
    // Pushes the current level into the subsystems that keep a copy.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);
    // The screen re-applies its resolution (back buffer), and the VR device
    // its own expensive settings.
    void ApplyExpensiveSettings();

    int GetCurrentIndex() const { return m_CurrentQuality; }
    int GetLevelCount() const { return int(m_QualitySettings.size()); }
    // The level's name; empty outside the levels.
    const core::string& GetLevelName(int index) const;
    // The current level; a default level while there are none.
    const QualitySetting& GetCurrent() const;
    const QualitySetting& GetLevel(int index) const { return m_QualitySettings[index]; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

    // For tests and tools that build the settings in memory: stored as a
    // read stores them, then made consistent; nothing is remembered or applied.
    void SetLevels(const std::vector<QualitySetting>& levels, int currentIndex);

private:
    void ThreadedCleanup() {}

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel;
    int m_CurrentQuality;
    // What GetCurrent answers while there are no levels.
    QualitySetting m_DefaultLevel;
};

// The manager of context slot 11, null before it is loaded.
QualitySettings* GetQualitySettingsPtr();
// The current level's vertical-sync count; 0 (no sync) without settings.
int GetCurrentVSyncCount();
