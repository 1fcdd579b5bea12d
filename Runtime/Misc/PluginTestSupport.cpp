#include "Runtime/Misc/PluginTestSupport.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Utilities/Argv.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace
{
    const char kFixtureFolder[] = PLUGIN_FIXTURE_FOLDER;

    typedef void (*FixtureSink)(const char* line);
    typedef void (*SetSinkFunction)(FixtureSink sink);

    RecordingGfxDevice* s_CallDevice = nullptr;

    void RecordPluginCall(const char* line)
    {
        if (s_CallDevice != nullptr)
            s_CallDevice->Record(std::string(line) + (s_CallDevice->IsOwned() ? " (owned)" : ""));
        else
            PluginCalls() += std::string(line) + "\n";
    }

    bool MakeFolders(const std::string& path)
    {
        for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1))
        {
            const std::string prefix = path.substr(0, slash);
            if (mkdir(prefix.c_str(), 0755) != 0 && !PathExists(prefix))
                return false;
            if (slash == std::string::npos)
                return true;
        }
    }

    struct DataFolderChildCall
    {
        void (*body)(const std::string& dataFolder, void* userData);
        const std::vector<std::string>* entries;
        void* userData;
        std::string folder;
    };

    void RunDataFolderChildCall(void* userData)
    {
        DataFolderChildCall& child = *static_cast<DataFolderChildCall*>(userData);
        if (!MakeDataFolderEntries(child.folder, *child.entries) || !UseDataFolder(child.folder))
        {
            ReportLine("no data folder");
            return;
        }
        child.body(child.folder, child.userData);
    }
}

std::string RunWithDataFolder(const std::vector<std::string>& entries, void (*body)(const std::string& dataFolder, void* userData),
    void* userData)
{
    ScopedTemporaryFolder folder;
    DataFolderChildCall child = { body, &entries, userData, folder.Join("Data") };
    return ChildOutputOrFailure(RunInChildProcess(&RunDataFolderChildCall, &child));
}

bool MakeDataFolderEntries(const std::string& dataFolder, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries)
    {
        const size_t copy = entry.find('<');
        const size_t text = entry.find('=');
        bool made = true;
        if (!entry.empty() && entry.back() == '/')
            made = MakeFolders(dataFolder + "/" + entry.substr(0, entry.size() - 1));
        else if (copy != std::string::npos)
        {
            const std::string library = ReadTextFile(std::string(kFixtureFolder) + "/lib" + entry.substr(copy + 1) + ".so");
            made = library != "<missing>" && WriteTextFile(dataFolder + "/" + entry.substr(0, copy), library);
        }
        else if (text != std::string::npos)
            made = WriteTextFile(dataFolder + "/" + entry.substr(0, text), entry.substr(text + 1));
        else
            made = WriteTextFile(dataFolder + "/" + entry, "");
        if (!made)
            return false;
    }
    return true;
}

bool UseDataFolder(const std::string& dataFolder)
{
    if (!WriteTextFile(dataFolder + "/boot.config", ""))
        return false;
    // Read in place for the rest of the process.
    static std::string folder;
    static const char* argv[4];
    folder = dataFolder;
    argv[0] = "game.x86_64";
    argv[1] = "-datafolder";
    argv[2] = folder.c_str();
    argv[3] = nullptr;
    SetupArgv(3, argv);
    return std::string(SelectDataFolder().c_str()) == dataFolder;
}

bool InstallPluginSink(const std::string& libraryPath)
{
    // The same file the engine opens later: the loader hands out this handle
    // again, so the sink is in place before the plug-in's load entry runs.
    void* const library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    SetSinkFunction setSink = reinterpret_cast<SetSinkFunction>(dlsym(library, "FixturePluginSetSink"));
    if (setSink == nullptr)
        return false;
    setSink(&RecordPluginCall);
    return true;
}

std::string& PluginCalls()
{
    static std::string calls;
    return calls;
}

void SetPluginCallDevice(RecordingGfxDevice* device)
{
    s_CallDevice = device;
}
