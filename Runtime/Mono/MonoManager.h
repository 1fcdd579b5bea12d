#pragma once
// The runtime manager: the global game manager in context slot 5 that owns
// the game's script assemblies. It is read from "globalgamemanagers" with
// every assembly's file name and kind, loads them when it awakes (engine
// assemblies first, then the class tables are rebuilt, then the game's own),
// keeps the loaded images by assembly index, decides where each assembly
// file is found and answers class and static-method lookups.
//
// Main thread only. Lookups read the images without a lock; a reload first
// waits for all asynchronous loading.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_bitset.h"

#include <stdint.h>

#include <type_traits>

class RemapPPtrTransfer;

class IManagedObjectHost;

// A script asset reference as the manager stores it, in stored order; it is
// stored and remapped like any object reference. A read hands each one to
// the runtime script set, where script lookups by class and name find it.
struct MonoScriptReference
{
    int instanceID = 0;

    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
            transfer.RemapInstanceID(instanceID);
        else
            TransferPPtr(instanceID, transfer);
    }
};

// What the begin phase of a reload hands to the end phase.
struct DomainReloadingData
{
    struct SavedObject
    {
        int instanceID;
        IManagedObjectHost* host;
    };

    DomainReloadingData();

    dynamic_array<SavedObject> savedObjects; // filled by the managed-reference back-up
    bool reloading;                           // handed to every host's back-up
    uint64_t startTime;                       // high-precision ticks
};

class MonoManager : public ScriptingManager
{
    DECLARE_OBJECT_CLASS(MonoManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 3;

    // Results of a reload.
    enum
    {
        kReloadSucceeded = 0,
        kReloadGameAssemblyFailed = 1,
        kReloadEngineAssemblyFailed = 2,
    };

    MonoManager(MemLabelId label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Loads the assemblies, whatever the outcome, then installs the log
    // preprocessor.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    // Refills the common classes and tells the managed stack-trace utility
    // the project folder.
    virtual void RebuildCommonMonoClasses();

    int ReloadAssembly();
    int BeginReloadAssembly(DomainReloadingData& data);
    int EndReloadAssembly(DomainReloadingData& data, const dynamic_bitset& mask);

    // folderIndex -1: "Managed" joined with the name; otherwise that search
    // folder joined with it.
    core::string GetAssemblyPath(int index, int folderIndex) const;
    // The cached search folder in search mode 1, else "Managed".
    core::string GetAssemblyPath(int index) const;
    bool DoesAssemblyExist(int index, int folderIndex) const;
    // Whether the file exists, searching the search folders in mode 1. A
    // name that could leave the assembly folders ("/", "\\" or a ".."
    // component) never counts as created.
    bool IsAssemblyCreated(int index);
    // One bit per assembly: created and, with engineOnly, of engine kind.
    void GetAvailableDllAssemblyMask(bool engineOnly, dynamic_bitset& mask);
    // True when at least one load failed.
    bool LoadAssemblies(const dynamic_bitset& mask);
    // Loads into slot index; false on failure.
    bool LoadAssembly(const core::string& path, size_t index);

    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const;
    // The core library first, then every loaded image in index order.
    ScriptingClassPtr GetMonoClass(const char* name, const char* nameSpace) const;
    // The class in "OzmarEngine", "OzmarEditor" or "OzmarEditorInternal",
    // then its method of that name with any parameter count.
    ScriptingMethodPtr FindStaticMonoMethod(const char* className, const char* methodName) const;

    void CleanupClassIDMaps();
    void ThreadedCleanup();
    // Set by the threaded clean-up: the exception stack traces stop calling
    // managed code.
    bool IsCleanedUp() const { return m_CleanedUp; }

    const dynamic_array<MonoScriptReference>& GetScripts() const { return m_Scripts; }
    const dynamic_array<core::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    const dynamic_array<int32_t>& GetAssemblyTypes() const { return m_AssemblyTypes; }
    ScriptingImagePtr GetAssemblyImage(int index) const;
    // Search mode undecided, one not-yet-searched entry per assembly; a
    // name that is refused is reported here, once per reload.
    void ResetAssemblySearch();

protected:
    // Kind bits of an assembly; 0 past the stored kinds.
    int32_t GetAssemblyKind(size_t index) const;

private:
    void ForgetImages(bool engine);
    void CheckManagedCodeWorks() const;
    void RunClassLibraryInitializer();
    int32_t SearchMode();

    dynamic_array<MonoScriptReference> m_Scripts; // stored as a set
    bool m_CleanedUp;
    // Per assembly: -2 not searched, -1 in no search folder, else the folder.
    dynamic_array<int32_t> m_SearchFolderCache;
    // -1 undecided, 0 "Managed", 1 the search folders.
    int32_t m_SearchMode;
};

// The manager in context slot 5; it must exist.
MonoManager& GetMonoManager();
// Null before it exists (or while another scripting manager holds the slot).
MonoManager* GetMonoManagerPtr();

// The log preprocessor: gives a record written while managed code is on the
// calling thread's stack the managed stack trace and the first script
// location.
void ExtractMonoStacktrace(const core::string& message, core::string& strippedStackTrace, core::string& stackTrace,
    core::string& file, int* line, int* column, LogMessageFlags mode, int identifier);
