#include "Runtime/Camera/QualitySettings.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Utilities/PlayerPrefs.h"

OZMAR_CLASS_TRAITS(QualitySettings, "", "QualitySettings", 47, kTypeFlagSealed)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

namespace
{
    const char kQualityKey[] = "OzmarGraphicsQuality";
    const int kHighLevel = 3;
    const int kUltraLevel = 5;

    const char* const kDefaultQualityLevelNames[QualitySettings::kDefaultLevelCount] = { "Very Low", "Low", "Medium", "High", "Very High", "Ultra" };
    // The names of the six levels in data older than the level list.
    const char* const kOldQualityLevelFields[QualitySettings::kDefaultLevelCount] = { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" };

    // The built-in table, one column per level.
    struct DefaultLevel
    {
        int pixelLightCount;
        int shadows;
        int shadowResolution;
        int shadowCascades;
        float shadowDistance;
        int shadowmaskMode;
        int skinWeights;
        int textureQuality;
        int anisotropicTextures;
        int antiAliasing;
        bool softParticles;
        bool softVegetation;
        bool realtimeReflectionProbes;
        bool billboardsFaceCameraPosition;
        int vSyncCount;
        float lodBias;
        int particleRaycastBudget;
    };

    const DefaultLevel kDefaultLevels[QualitySettings::kDefaultLevelCount] = {
        { 0, 0, 0, 1, 15.0f, 0, 1, 1, 0, 0, false, false, false, false, 0, 0.3f, 4 },
        { 0, 0, 0, 1, 20.0f, 0, 2, 0, 0, 0, false, false, false, false, 0, 0.4f, 16 },
        { 1, 1, 0, 1, 20.0f, 0, 2, 0, 1, 0, false, false, false, false, 1, 0.7f, 64 },
        { 2, 2, 1, 2, 40.0f, 1, 2, 0, 1, 0, false, true, true, true, 1, 1.0f, 256 },
        { 3, 2, 2, 2, 70.0f, 1, 4, 0, 2, 2, true, true, true, true, 1, 1.5f, 1024 },
        { 4, 2, 2, 4, 150.0f, 1, 255, 0, 2, 2, true, true, true, true, 1, 2.0f, 4096 },
    };

    int Clamped(int value, int low, int high)
    {
        return value < low ? low : value > high ? high : value;
    }

    void MakeConsistent(QualitySetting& level)
    {
        if (level.pixelLightCount < 0)
            level.pixelLightCount = 0;
        level.shadows = Clamped(level.shadows, 0, 2);
        level.shadowResolution = Clamped(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamped(level.shadowProjection, 0, 1);
        level.shadowCascades = level.shadowCascades < 1 ? 1 : level.shadowCascades > 4 ? 4 : level.shadowCascades == 3 ? 2 : level.shadowCascades;
        level.antiAliasing = level.antiAliasing <= 1 ? 0 : level.antiAliasing < 4 ? 2 : level.antiAliasing < 8 ? 4 : 8;
        // Negated comparisons also take NaN to 0.
        if (!(level.shadowDistance >= 0.0f))
            level.shadowDistance = 0.0f;
        if (!(level.shadowNearPlaneOffset >= 0.0f))
            level.shadowNearPlaneOffset = 0.0f;
        level.skinWeights = level.skinWeights <= 0 ? 0 : level.skinWeights <= 2 ? level.skinWeights : level.skinWeights <= 4 ? 4 : 255;
        level.textureQuality = Clamped(level.textureQuality, 0, 10);
        if (!(level.lodBias > 0.01f))
            level.lodBias = 0.01f;
        level.anisotropicTextures = Clamped(level.anisotropicTextures, 0, 2);
        level.vSyncCount = Clamped(level.vSyncCount, 0, 4);
        level.maximumLODLevel = Clamped(level.maximumLODLevel, 0, 7);
        level.streamingMipmapsMaxLevelReduction = Clamped(level.streamingMipmapsMaxLevelReduction, 1, 7);
        if (level.streamingMipmapsRenderersPerFrame < 1)
            level.streamingMipmapsRenderersPerFrame = 1;
        if (level.streamingMipmapsMaxFileIORequests < 1)
            level.streamingMipmapsMaxFileIORequests = 1;
    }

    int ClampIndex(int index, int count)
    {
        return index < 0 || count <= 0 ? 0 : index >= count ? count - 1 : index;
    }

    void RegisterQualitySettingsClass()
    {
        RegisterOzmarClass<QualitySettings>("Core");
    }

    StaticClassRegistration gQualitySettingsRegistration(&RegisterQualitySettingsClass);
}

template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSerializeVersion);
    TRANSFER(name);
    TRANSFER(pixelLightCount);
    TRANSFER(shadows);
    TRANSFER(shadowResolution);
    TRANSFER(shadowProjection);
    TRANSFER(shadowCascades);
    TRANSFER(shadowDistance);
    TRANSFER(shadowNearPlaneOffset);
    TRANSFER(shadowCascade2Split);
    TRANSFER(shadowCascade4Split);
    TRANSFER(shadowmaskMode);
    TRANSFER(skinWeights);
    // The older name of the same count.
    if (transfer.IsReading() && !transfer.DidReadLastProperty())
        transfer.Transfer(skinWeights, "blendWeights");
    TRANSFER(textureQuality);
    TRANSFER(anisotropicTextures);
    TRANSFER(antiAliasing);
    TRANSFER(softParticles);
    TRANSFER(softVegetation);
    TRANSFER(realtimeReflectionProbes);
    TRANSFER(billboardsFaceCameraPosition);
    transfer.Align();
    TRANSFER(vSyncCount);
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // A flag before the count existed.
        bool syncToVBL = false;
        transfer.Transfer(syncToVBL, "syncToVBL");
        if (transfer.DidReadLastProperty())
            vSyncCount = syncToVBL ? 1 : 0;
    }
    TRANSFER(lodBias);
    TRANSFER(maximumLODLevel);
    TRANSFER(particleRaycastBudget);
    TRANSFER(streamingMipmapsActive);
    TRANSFER(streamingMipmapsAddAllCameras);
    transfer.Align();
    TRANSFER(streamingMipmapsMemoryBudget);
    TRANSFER(streamingMipmapsRenderersPerFrame);
    TRANSFER(streamingMipmapsMaxLevelReduction);
    TRANSFER(streamingMipmapsMaxFileIORequests);
    TRANSFER(asyncUploadTimeSlice);
    TRANSFER(asyncUploadBufferSize);
    TRANSFER(asyncUploadPersistentBuffer);
    transfer.Align();
    TRANSFER(resolutionScalingFixedDPIFactor);
    transfer.Align();
}

QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_StrippedMaximumLODLevel(0)
    , m_CurrentQuality(kUltraLevel)
{
}

void QualitySettings::InitializeDefaultQualitySettings(std::vector<QualitySetting>& levels)
{
    levels.assign(kDefaultLevelCount, QualitySetting());
    for (int i = 0; i < kDefaultLevelCount; ++i)
    {
        const DefaultLevel& from = kDefaultLevels[i];
        QualitySetting& level = levels[i];
        level.name = core::string(kDefaultQualityLevelNames[i]);
        level.pixelLightCount = from.pixelLightCount;
        level.shadows = from.shadows;
        level.shadowResolution = from.shadowResolution;
        level.shadowCascades = from.shadowCascades;
        level.shadowDistance = from.shadowDistance;
        level.shadowmaskMode = from.shadowmaskMode;
        level.skinWeights = from.skinWeights;
        level.textureQuality = from.textureQuality;
        level.anisotropicTextures = from.anisotropicTextures;
        level.antiAliasing = from.antiAliasing;
        level.softParticles = from.softParticles;
        level.softVegetation = from.softVegetation;
        level.realtimeReflectionProbes = from.realtimeReflectionProbes;
        level.billboardsFaceCameraPosition = from.billboardsFaceCameraPosition;
        level.vSyncCount = from.vSyncCount;
        level.lodBias = from.lodBias;
        level.particleRaycastBudget = from.particleRaycastBudget;
    }
}

void QualitySettings::Reset()
{
    Super::Reset();
    InitializeDefaultQualitySettings(m_QualitySettings);
    m_CurrentQuality = kUltraLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_QualitySettings.empty())
    {
        std::vector<QualitySetting> defaults;
        InitializeDefaultQualitySettings(defaults);
        m_QualitySettings.push_back(defaults[kHighLevel]);
    }
    for (QualitySetting& level : m_QualitySettings)
        MakeConsistent(level);
    m_CurrentQuality = ClampIndex(m_CurrentQuality, GetLevelCount());
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The loading path runs no consistency check of its own, and the
    // levels come from outside data.
    CheckConsistency();
    m_CurrentQuality = ClampIndex(PlayerPrefs::GetInt(core::string(kQualityKey), m_CurrentQuality), GetLevelCount());
    ApplySettings(-1, false);
}

void QualitySettings::SetCurrentIndex(int index, bool applyExpensiveChanges)
{
    const int previous = m_CurrentQuality;
    m_CurrentQuality = ClampIndex(index, GetLevelCount());
    PlayerPrefs::SetInt(core::string(kQualityKey), m_CurrentQuality);
    ApplySettings(previous, applyExpensiveChanges);
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    // The texture limits, the LOD group manager and the streaming budget
    // have no owners in this player yet; only the screen keeps a copy.
    if (!applyExpensiveChanges || previousIndex < 0 || previousIndex >= GetLevelCount())
        return;
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    const QualitySetting& current = GetCurrent();
    if (previous.antiAliasing != current.antiAliasing || previous.vSyncCount != current.vSyncCount)
        ApplyExpensiveSettings();
}

void QualitySettings::ApplyExpensiveSettings()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ReapplyRequestedResolution();
    if (IVRDevice* device = GetIVRDevice())
        device->ApplyExpensiveQualitySettings();
}

const core::string& QualitySettings::GetLevelName(int index) const
{
    static const core::string kNoName;
    return index >= 0 && index < GetLevelCount() ? m_QualitySettings[index].name : kNoName;
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    return m_QualitySettings.empty() ? m_DefaultLevel : m_QualitySettings[ClampIndex(m_CurrentQuality, GetLevelCount())];
}

void QualitySettings::SetLevels(const std::vector<QualitySetting>& levels, int currentIndex)
{
    m_QualitySettings = levels;
    m_CurrentQuality = currentIndex;
    CheckConsistency();
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    // A level holds no object references.
    if (transfer.IsRemapPPtrTransfer())
        return;
    TRANSFER(m_CurrentQuality);
    TRANSFER(m_QualitySettings);
    transfer.Align();
    TRANSFER(m_StrippedMaximumLODLevel);

    if (transfer.IsVersionSmallerOrEqual(4))
    {
        // Per-platform defaults of older data: the standalone one is the
        // level in force, and six levels take the present names.
        int m_DefaultStandaloneQuality = kHighLevel;
        int m_DefaultMobileQuality = 2;
        int m_EditorQuality = 0;
        TRANSFER(m_DefaultStandaloneQuality);
        TRANSFER(m_DefaultMobileQuality);
        TRANSFER(m_EditorQuality);
        m_CurrentQuality = m_DefaultStandaloneQuality;
        if (m_QualitySettings.size() == size_t(kDefaultLevelCount))
        {
            for (int i = 0; i < kDefaultLevelCount; ++i)
                m_QualitySettings[i].name = core::string(kDefaultQualityLevelNames[i]);
        }
    }
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        // Six fixed levels instead of a list, each over the built-in level.
        std::vector<QualitySetting> levels;
        InitializeDefaultQualitySettings(levels);
        for (int i = 0; i < kDefaultLevelCount; ++i)
            transfer.Transfer(levels[i], kOldQualityLevelFields[i]);
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            for (QualitySetting& level : levels)
                level.shadowProjection = 0;
        }
        m_QualitySettings.swap(levels);
    }
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}

int GetCurrentVSyncCount()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().vSyncCount : 0;
}
