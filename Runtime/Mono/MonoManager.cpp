#include "Runtime/Mono/MonoManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "Generated/OzmarSynchronizationContextProxy.h"
#include "Generated/ScriptingUtilityProxy.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/MonoAssemblyLoader.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoPathContainer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/CallStaticMonoMethod.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRefsUtilities.h"
#include "Runtime/Scripting/ManagedStacktrace.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingGC.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingProfiler.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Thrax/ThraxCompilerService.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string.h>

#include <type_traits>
#include <vector>

OZMAR_CLASS_TRAITS(MonoManager, "", "MonoManager", 116, kTypeFlagSealed)

namespace
{
    const char kManagedFolder[] = "Managed";
    const char kOverrideSearchPathOption[] = "overrideMonoSearchPath";
    const int32_t kNotSearched = -2;
    const int32_t kInNoSearchFolder = -1;
    const int32_t kSearchModeUndecided = -1;
    const int32_t kSearchModeManaged = 0;
    const int32_t kSearchModeSearchFolders = 1;

    profiling::Marker gReloadAssemblyMarker(profiling::kLoading, "ReloadAssembly", 0);
    profiling::Marker gBeginReloadAssemblyMarker(profiling::kLoading, "BeginReloadAssembly", 0);
    profiling::Marker gEndReloadAssemblyMarker(profiling::kLoading, "EndReloadAssembly", 0);
    profiling::Marker gRebuildMonoClassesMarker(profiling::kLoading, "RebuildMonoClasses", 0);
    profiling::Marker gReleaseScriptingObjectsMarker(profiling::kLoading, "ReleaseScriptingObjects", 0);
    profiling::Marker gGCCollectMarker(profiling::kLoading, "mono_gc_collect", 0);
    profiling::Marker gLoadAssembliesMarker(profiling::kLoading, "LoadAssemblies", 0);

    bool IsEngineAssemblyKind(int32_t kind)
    {
        return (kind & 6) != 0;
    }

    bool IsFirstGroupKind(int32_t kind)
    {
        return (kind & 14) != 0;
    }

    // Names come from game data and are joined with the assembly folders: one
    // that names a folder or climbs out of one would load code from elsewhere.
    bool IsPlainFileName(const core::string& name)
    {
        return name.find('/') == core::string::npos && name.find('\\') == core::string::npos && name != "..";
    }

    // Where assemblies are searched in search mode 1, the override folder first.
    const std::vector<core::string>& SearchFolders()
    {
        return MonoPathContainer::GetMonoPaths();
    }

    // The entry points a call into managed code needs are bound.
    bool IsRuntimeBound()
    {
        return mono_domain_get != nullptr && mono_method_get_last_managed != nullptr && mono_runtime_invoke != nullptr;
    }

    struct PendingLoad
    {
        core::string path;
        size_t index;
    };

    // Whether any object of the named engine class exists; a class this
    // build does not have has none.
    bool AnyObjectOfTypeNamed(const char* name)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(name);
        if (type == nullptr)
            return false;
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(type, objects);
        return !objects.empty();
    }
}

DomainReloadingData::DomainReloadingData()
    : savedObjects(kMemMono)
    , reloading(true)
    , startTime(0)
{
}

MonoManager::MonoManager(MemLabelId label, ObjectCreationMode mode)
    : ScriptingManager(label, mode)
    , m_Scripts(kMemScriptManager)
    , m_CleanedUp(false)
    , m_SearchFolderCache(kMemMono)
    , m_SearchMode(kSearchModeUndecided)
{
    CleanupClassIDMaps();
}

MonoManager::~MonoManager()
{
    ThreadedCleanup();
    m_SearchFolderCache.clear_dealloc();
}

template<typename TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    transfer.TransferWithTypeString(m_Scripts, "m_Scripts", "set");
    if (transfer.IsReading())
    {
        for (const MonoScriptReference& script : m_Scripts)
            GetMonoScriptManager().RegisterRuntimeScript(script.instanceID);
    }
    TRANSFER(m_AssemblyNames);
    transfer.Align();
    TRANSFER(m_AssemblyTypes);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

void MonoManager::MainThreadCleanup()
{
    RegisterLogPreprocessor(nullptr);
    ClearTransferFunctionScriptingTraitsCache();
    Super::MainThreadCleanup();
}

void MonoManager::ThreadedCleanup()
{
    m_CleanedUp = true;
    ClearCommonScriptingClasses(m_CommonScriptingClasses);
    ForgetManagedObjectLayout();
}

void MonoManager::CleanupClassIDMaps()
{
    m_NativeTypeToScriptingClass.clear_dealloc();
    m_ScriptingClassToNativeType.clear_dealloc();
    ClearCommonScriptingClasses(m_CommonScriptingClasses);
}

int32_t MonoManager::GetAssemblyKind(size_t index) const
{
    return index < m_AssemblyTypes.size() ? m_AssemblyTypes[index] : 0;
}

ScriptingImagePtr MonoManager::GetAssemblyImage(int index) const
{
    return index >= 0 && size_t(index) < m_ScriptImages.size() ? m_ScriptImages[index] : nullptr;
}

int32_t MonoManager::SearchMode()
{
    if (m_SearchMode == kSearchModeUndecided)
        m_SearchMode = GetFirstValueForARGV(core::string(kOverrideSearchPathOption)).empty() ? kSearchModeManaged : kSearchModeSearchFolders;
    return m_SearchMode;
}

void MonoManager::ResetAssemblySearch()
{
    m_SearchMode = kSearchModeUndecided;
    m_SearchFolderCache.clear_dealloc();
    m_SearchFolderCache.resize_initialized(m_AssemblyNames.size(), kNotSearched);
    for (const core::string& name : m_AssemblyNames)
    {
        if (!IsPlainFileName(name))
            DebugStringToFile(Format("Assembly \"%s\" is not loaded: its name is not a plain file name", name.c_str()), __FILE__, __LINE__, -1, kError, GetInstanceID());
    }
}

core::string MonoManager::GetAssemblyPath(int index, int folderIndex) const
{
    const core::string name = index >= 0 && size_t(index) < m_AssemblyNames.size() ? m_AssemblyNames[index] : core::string();
    if (folderIndex == kInNoSearchFolder)
        return AppendPathName(core::string(kManagedFolder), name);
    const std::vector<core::string>& folders = SearchFolders();
    if (folderIndex < 0 || size_t(folderIndex) >= folders.size())
        return core::string();
    return AppendPathName(folders[folderIndex], name);
}

core::string MonoManager::GetAssemblyPath(int index) const
{
    if (m_SearchMode == kSearchModeSearchFolders && index >= 0 && size_t(index) < m_SearchFolderCache.size())
        return GetAssemblyPath(index, m_SearchFolderCache[index] == kNotSearched ? kInNoSearchFolder : m_SearchFolderCache[index]);
    return GetAssemblyPath(index, kInNoSearchFolder);
}

bool MonoManager::DoesAssemblyExist(int index, int folderIndex) const
{
    // A relative path is the file system's: against its current folder.
    const core::string path = GetAssemblyPath(index, folderIndex);
    return !path.empty() && IsFileCreated(PathToAbsolutePath(path));
}

bool MonoManager::IsAssemblyCreated(int index)
{
    if (index < 0 || size_t(index) >= m_AssemblyNames.size() || !IsPlainFileName(m_AssemblyNames[index]))
        return false;
    if (SearchMode() == kSearchModeManaged)
        return DoesAssemblyExist(index, kInNoSearchFolder);

    if (m_SearchFolderCache.size() < m_AssemblyNames.size())
        m_SearchFolderCache.resize_initialized(m_AssemblyNames.size(), kNotSearched);
    int32_t& entry = m_SearchFolderCache[index];
    if (entry != kNotSearched)
        return DoesAssemblyExist(index, entry);

    const size_t folderCount = SearchFolders().size();
    for (size_t folder = 0; folder < folderCount; ++folder)
    {
        if (!DoesAssemblyExist(index, int(folder)))
            continue;
        entry = int32_t(folder);
        printf_console("Found Assembly:%s\n", GetAssemblyPath(index, int(folder)).c_str());
        return true;
    }
    entry = kInNoSearchFolder;
    return false;
}

void MonoManager::GetAvailableDllAssemblyMask(bool engineOnly, dynamic_bitset& mask)
{
    const size_t count = m_AssemblyNames.size();
    mask.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        // The kind first: a refused or missing game assembly is not looked
        // for while only engine assemblies are wanted.
        const bool wanted = !engineOnly || IsEngineAssemblyKind(GetAssemblyKind(i));
        mask.set(i, wanted && IsAssemblyCreated(int(i)));
    }
}

bool MonoManager::LoadAssemblies(const dynamic_bitset& mask)
{
    PROFILER_AUTO(gLoadAssembliesMarker);
    dynamic_array<PendingLoad> firstGroup(kMemTempAlloc);
    dynamic_array<PendingLoad> secondGroup(kMemTempAlloc);
    bool initializerDue = false;

    const size_t count = std::min(m_AssemblyNames.size(), mask.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (m_ScriptImages.size() <= i)
            m_ScriptImages.resize_initialized(i + 1, nullptr);
        if (!mask.test(i))
        {
            m_ScriptImages[i] = nullptr;
            continue;
        }
        const int32_t kind = GetAssemblyKind(i);
        if (IsEngineAssemblyKind(kind))
        {
            if (m_ScriptImages[i] != nullptr)
                continue;
            initializerDue = true;
        }
        m_ScriptImages[i] = nullptr;
        PendingLoad load = { GetAssemblyPath(int(i)), i };
        (IsFirstGroupKind(kind) ? firstGroup : secondGroup).push_back(load);
    }

    bool failed = false;
    for (const PendingLoad& load : firstGroup)
        failed |= !LoadAssembly(load.path, load.index);
    CheckManagedCodeWorks();
    for (const PendingLoad& load : secondGroup)
        failed |= !LoadAssembly(load.path, load.index);
    CheckManagedCodeWorks();

    if (initializerDue)
        RunClassLibraryInitializer();
    return failed;
}

bool MonoManager::LoadAssembly(const core::string& path, size_t index)
{
    if (m_ScriptImages.size() <= index)
        m_ScriptImages.resize_initialized(index + 1, nullptr);
    MonoAssembly* const assembly = LoadAssemblyWithSymbols(path);
    m_ScriptImages[index] = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    if (m_ScriptImages[index] != nullptr)
        return true;
    // Ahead-of-time code needs no assembly files.
    if (BootConfig::CheckKeyValuePairExists("mono-codegen", "natgen"))
        return true;
    DebugStringToFile(Format("Loading assembly failed: \"%s\"", path.c_str()), __FILE__, __LINE__, -1, kLog | kLoadError, GetInstanceID());
    return false;
}

int MonoManager::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    for (size_t i = 0; i < m_ScriptImages.size(); ++i)
    {
        if (m_ScriptImages[i] == image)
            return int(i);
    }
    return -1;
}

ScriptingClassPtr MonoManager::GetMonoClass(const char* name, const char* nameSpace) const
{
    if (ScriptingImagePtr corlib = scripting_get_corlib())
    {
        if (ScriptingClassPtr klass = scripting_class_from_name(corlib, nameSpace, name))
            return klass;
    }
    for (ScriptingImagePtr image : m_ScriptImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = scripting_class_from_name(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

ScriptingMethodPtr MonoManager::FindStaticMonoMethod(const char* className, const char* methodName) const
{
    static const char* const kNameSpaces[] = { "OzmarEngine", "OzmarEditor", "OzmarEditorInternal" };
    for (const char* nameSpace : kNameSpaces)
    {
        if (ScriptingClassPtr klass = GetMonoClass(className, nameSpace))
            return scripting_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

void MonoManager::CheckManagedCodeWorks() const
{
    if (Scripting::OzmarEngine::ScriptingUtilityProxy::IsManagedCodeWorking())
        return;
    // Without the fatal bit: loading goes on after this error.
    DebugStringToFile("Calling C# code failed. Scripting runtime might have broken due loading of bad assemblies. Check Editor.log for details.",
        __FILE__, __LINE__, -1, kError | kCriticalError);
}

void MonoManager::RunClassLibraryInitializer()
{
    ScriptingInvocation initializer("OzmarEngine.dll", "OzmarEngine", "ClassLibraryInitializer", "Init");
    ScriptingExceptionPtr exception;
    initializer.InvokeChecked(&exception);
    CallStaticMonoMethod("UnhandledExceptionHandler", "RegisterUECatcher");
}

void MonoManager::RebuildCommonMonoClasses()
{
    ClearCommonScriptingClasses(m_CommonScriptingClasses);
    FillCommonScriptingClasses(m_CommonScriptingClasses);
    RefreshManagedObjectLayout();
    const ScriptingMethodPtr setProjectFolder = GetCoreScriptingClasses().StackTraceUtility_SetProjectFolder;
    if (setProjectFolder == nullptr)
        return;
    core::string folder = GetFileSystem().CurrentDirectory();
    if (!folder.empty())
        folder += "/";
    ConvertSeparatorsToPlatform(folder);
    ScriptingInvocation invocation(setProjectFolder);
    invocation.AddString(folder.c_str());
    ScriptingExceptionPtr exception;
    invocation.Invoke(&exception);
}

void ExtractMonoStacktrace(const core::string&, core::string& strippedStackTrace, core::string& stackTrace, core::string& file, int* line, int*,
    LogMessageFlags mode, int)
{
    if ((mode & kNoStacktrace) != 0 || !IsRuntimeBound() || mono_domain_get() == nullptr || mono_method_get_last_managed() == nullptr)
        return;
    const CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
    if (GetMonoManagerPtr() == nullptr || table == nullptr || table->StackTraceUtility_ExtractStackTrace == nullptr)
        return;

    ScriptingInvocation invocation(table->StackTraceUtility_ExtractStackTrace);
    invocation.logException = false;
    ScriptingExceptionPtr exception;
    const ScriptingStringPtr text = invocation.Invoke<ScriptingStringPtr>(&exception);
    if (!exception.IsNull())
    {
        printf_console("Failed to extract mono stacktrace from Log message\n");
        return;
    }
    stackTrace = scripting_cpp_string_for(text);
    if (stackTrace.empty())
        return;

    const core::string recordFile = file;
    const int recordLine = *line;
    if ((mode & kFromScript) == 0)
        stackTrace = Format("%s\n[%s line %d]", stackTrace.c_str(), recordFile.c_str(), recordLine);
    PostprocessStacktrace(stackTrace.c_str(), strippedStackTrace);
    // The script locations are read in the rewritten form ("(at file:line)");
    // the appended record line is not one of them.
    ExceptionToLineAndPath(strippedStackTrace, *line, file);
}

void MonoManager::ForgetImages(bool engine)
{
    for (size_t i = 0; i < m_ScriptImages.size(); ++i)
    {
        if (IsEngineAssemblyKind(GetAssemblyKind(i)) == engine)
            m_ScriptImages[i] = nullptr;
    }
}

void MonoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ReloadAssembly();
    RegisterLogPreprocessor(&ExtractMonoStacktrace);
}

int MonoManager::ReloadAssembly()
{
    PROFILER_AUTO(gReloadAssemblyMarker);
    DomainReloadingData data;
    if (BeginReloadAssembly(data) == kReloadEngineAssemblyFailed)
        return kReloadEngineAssemblyFailed;
    {
        PROFILER_AUTO(gRebuildMonoClassesMarker);
        RebuildCommonMonoClasses();
        RebuildNativeTypeToScriptingClass();
    }
    dynamic_bitset mask(0, 0, kMemTempAlloc);
    GetAvailableDllAssemblyMask(false, mask);
    return EndReloadAssembly(data, mask);
}

int MonoManager::BeginReloadAssembly(DomainReloadingData& data)
{
    PROFILER_AUTO(gBeginReloadAssemblyMarker);
    printf_console("Begin MonoManager ReloadAssembly\n");
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    data.startTime = GetProfilerTime();

    if (!m_ScriptImages.empty())
        DebugStringToFile("Reload Assembly may not be called multiple times in the player", __FILE__, __LINE__, -1, kError, GetInstanceID());

    ProfilerCallbackInvoke<CallbackArray, &GlobalCallbacks::onBeforeAssemblyReload>::Invoke("onBeforeAssemblyReload.Invoke");
    SerializableManagedRefsUtilities::BackupAndDeflateAll(data);
    CleanupAllJobReflectionData();
    CleanupAllCachedDelegates();

    {
        PROFILER_AUTO(gReleaseScriptingObjectsMarker);
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(TypeOf<Object>(), objects);
        for (Object* object : objects)
        {
            if (!object->GetCachedScriptingObject().IsNull())
                object->SetCachedScriptingObject(ScriptingObjectPtr(nullptr));
        }
    }

    ForgetImages(false);
    ForgetImages(true);
    ClearCommonScriptingClasses(m_CommonScriptingClasses);
    if (profiling::ScriptingProfiler* const profiler = profiling::GetScriptingProfiler())
        profiler->UpdateRegisteredScriptingEvents();
    ResetAssemblySearch();

    dynamic_bitset engineMask(0, 0, kMemTempAlloc);
    GetAvailableDllAssemblyMask(true, engineMask);
    const bool failed = LoadAssemblies(engineMask);
    {
        PROFILER_AUTO(gGCCollectMarker);
        scripting_gc_collect(scripting_gc_maxgeneration());
    }
    if (!failed)
        return kReloadSucceeded;
    ForgetImages(true);
    CleanupClassIDMaps();
    return kReloadEngineAssemblyFailed;
}

int MonoManager::EndReloadAssembly(DomainReloadingData& data, const dynamic_bitset& mask)
{
    PROFILER_AUTO(gEndReloadAssemblyMarker);
    const bool failed = LoadAssemblies(mask);
    Scripting::OzmarEngine::OzmarSynchronizationContextProxy::InitializeSynchronizationContext();

    // The executor tables name the classes of this domain: every module adds its own again.
    ClearTransferFunctionScriptingTraitsCache();
    AddCommonTransferFunctionsToScriptingTraitsCache();
    ProfilerCallbackInvoke<CallbackArray, &GlobalCallbacks::registerTransferFunctionScriptingTraits>::Invoke("registerTransferFunctionScriptingTraits.Invoke");

    if (AnyObjectOfTypeNamed("MonoBehaviour") || AnyObjectOfTypeNamed("MonoScript"))
        DebugStringToFile("Instances of MonoBehaviour or MonoScript found during assembly reload.", __FILE__, __LINE__, -1, kError, GetInstanceID());

    ProfilerCallbackInvoke<CallbackArray1<bool>, &GlobalCallbacks::didReloadMonoDomain>::Invoke("didReloadMonoDomain.Invoke", failed);
    const double seconds = double(TimeToNanoseconds(GetProfilerTime() - data.startTime)) / 1e9;
    printf_console("- Completed reload, in %6.3f seconds\n", seconds);
    return failed ? kReloadGameAssemblyFailed : kReloadSucceeded;
}

MonoManager& GetMonoManager()
{
    return *GetMonoManagerPtr();
}

MonoManager* GetMonoManagerPtr()
{
    Object* const manager = GetManagerPtrFromContext(ManagerContext::kMonoManager);
    return manager != nullptr && manager->Is<MonoManager>() ? static_cast<MonoManager*>(manager) : nullptr;
}

namespace
{
    void RegisterMonoManagerClass()
    {
        RegisterOzmarClass<MonoManager>("Core");
    }

    // After the core list: the class list of the base classes cannot see the
    // runtime's own type names.
    StaticClassRegistration gMonoManagerRegistration(&RegisterMonoManagerClass);
}
