#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include "Tools/DataFolderBuilder/SerializedFileWriter.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

namespace
{
    const char kMonoLibraryPath[] = "MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so";
    const char kMonoConfigPath[] = "MonoBleedingEdge/etc/mono";
    // The runtime's configuration maps the class library's native calls to
    // this name in the "lib" folder beside the assembly folder.
    const char kSystemNativeLibraryPath[] = "lib/libmono-native.so";
    const char* const kSystemAssemblies[] = { "mscorlib.dll", "System.dll", "System.Core.dll" };

    // One thing to put below the output folder: bytes, a copy of a file or
    // a link.
    struct Output
    {
        enum Kind
        {
            kBytes,
            kCopy,
            kLink,
        };
        std::string path; // relative to the output folder
        Kind kind;
        std::vector<uint8_t> bytes;
        std::string source; // kCopy: the file copied; kLink: the link's target
        bool executable;
    };

    bool IsFile(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    bool IsFolder(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    std::string Join(const std::string& folder, const std::string& relative)
    {
        return folder.empty() || folder.back() == '/' ? folder + relative : folder + "/" + relative;
    }

    std::string BaseName(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::vector<uint8_t> TextBytes(const std::string& text)
    {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
    {
        std::ifstream input(path, std::ios::binary);
        if (!input)
            return false;
        out.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
        return !input.bad();
    }

    // Creates the folders of the relative path below root, one component at
    // a time; an existing component that is a link is refused, so nothing
    // is written through it to another place.
    bool MakeParentFolders(const std::string& root, const std::string& relative, std::string& error)
    {
        std::string current = root;
        size_t start = 0;
        for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start))
        {
            current = Join(current, relative.substr(start, slash - start));
            start = slash + 1;
            struct stat status;
            if (lstat(current.c_str(), &status) == 0)
            {
                if (!S_ISDIR(status.st_mode))
                {
                    error = current + " exists and is not a folder";
                    return false;
                }
                continue;
            }
            if (mkdir(current.c_str(), 0755) != 0)
            {
                error = "cannot create the folder " + current + ": " + strerror(errno);
                return false;
            }
        }
        return true;
    }

    // An existing file or link at the path is replaced; a folder is not.
    bool RemoveExisting(const std::string& path, std::string& error)
    {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
            return true;
        if (S_ISDIR(status.st_mode))
        {
            error = path + " is a folder";
            return false;
        }
        if (unlink(path.c_str()) != 0)
        {
            error = "cannot replace " + path + ": " + strerror(errno);
            return false;
        }
        return true;
    }

    bool WriteOutput(const std::string& root, const Output& output, std::string& error)
    {
        const std::string path = Join(root, output.path);
        if (!MakeParentFolders(root, output.path, error) || !RemoveExisting(path, error))
            return false;
        if (output.kind == Output::kLink)
        {
            if (symlink(output.source.c_str(), path.c_str()) != 0)
            {
                error = "cannot link " + path + " to " + output.source + ": " + strerror(errno);
                return false;
            }
            return true;
        }
        std::vector<uint8_t> copied;
        if (output.kind == Output::kCopy && !ReadWholeFile(output.source, copied))
        {
            error = "cannot read " + output.source;
            return false;
        }
        const std::vector<uint8_t>& bytes = output.kind == Output::kCopy ? copied : output.bytes;
        // O_EXCL with O_NOFOLLOW: the file is new and no link is followed.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, output.executable ? 0755 : 0644);
        if (fd < 0)
        {
            error = "cannot create " + path + ": " + strerror(errno);
            return false;
        }
        size_t written = 0;
        while (written < bytes.size())
        {
            const ssize_t result = write(fd, bytes.data() + written, bytes.size() - written);
            if (result < 0 && errno == EINTR)
                continue;
            if (result <= 0)
                break;
            written += size_t(result);
        }
        const bool closed = close(fd) == 0;
        if (written != bytes.size() || !closed)
        {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }

    // The outputs of the description, every source checked to exist.
    bool PlanOutputs(const DataFolderDescription& description, const DataFolderSources& sources, std::vector<Output>& outputs, std::string& error)
    {
        if (description.hasBootConfig)
        {
            std::string text;
            for (const std::pair<std::string, std::string>& key : description.bootConfig)
                text += key.first + "=" + key.second + "\n";
            outputs.push_back(Output { "boot.config", Output::kBytes, TextBytes(text), "", false });
        }
        if (description.hasAppInfo)
            outputs.push_back(Output { "app.info", Output::kBytes, TextBytes(description.company + "\n" + description.product), "", false });
        for (const SerializedFileDescription& file : description.files)
        {
            if (!IsSafeDataFolderPath(file.path))
            {
                error = "\"" + file.path + "\" is not a plain relative path inside the data folder";
                return false;
            }
            Output output { file.path, Output::kBytes, {}, "", false };
            if (!WriteSerializedFile(file, output.bytes, error))
                return false;
            outputs.push_back(output);
        }
        if (description.placeMonoRuntime)
        {
            if (!IsFile(sources.monoRuntimeLibrary))
            {
                error = "no runtime library at " + sources.monoRuntimeLibrary;
                return false;
            }
            if (!IsFolder(sources.monoConfigFolder))
            {
                error = "no runtime configuration folder at " + sources.monoConfigFolder;
                return false;
            }
            outputs.push_back(Output { kMonoLibraryPath, Output::kCopy, {}, sources.monoRuntimeLibrary, true });
            outputs.push_back(Output { kMonoConfigPath, Output::kLink, {}, sources.monoConfigFolder, false });
        }
        if (description.placeSystemAssemblies)
        {
            for (const char* name : kSystemAssemblies)
            {
                const std::string source = Join(sources.systemAssemblyFolder, name);
                if (!IsFile(source))
                {
                    error = "no system assembly at " + source;
                    return false;
                }
                outputs.push_back(Output { std::string("Managed/") + name, Output::kLink, {}, source, false });
            }
            if (!IsFile(sources.systemNativeLibrary))
            {
                error = "no class library native half at " + sources.systemNativeLibrary;
                return false;
            }
            outputs.push_back(Output { kSystemNativeLibraryPath, Output::kLink, {}, sources.systemNativeLibrary, false });
        }
        for (const std::string& assembly : description.assemblies)
        {
            // A bare name is one of the engine's built assemblies.
            const bool bareName = assembly.find('/') == std::string::npos;
            const std::string source = bareName ? Join(sources.engineAssemblyFolder, assembly)
                : assembly[0] == '/' ? assembly : Join(description.descriptionFolder.empty() ? "." : description.descriptionFolder, assembly);
            const std::string name = BaseName(assembly);
            if (!IsSafeDataFolderPath(name))
            {
                error = "\"" + assembly + "\" does not name an assembly file";
                return false;
            }
            if (!IsFile(source))
            {
                error = "no assembly at " + source;
                return false;
            }
            outputs.push_back(Output { "Managed/" + name, Output::kCopy, {}, source, false });
        }
        std::set<std::string> paths;
        for (const Output& output : outputs)
        {
            if (!paths.insert(output.path).second)
            {
                error = "\"" + output.path + "\" is written twice";
                return false;
            }
        }
        return true;
    }
}

DataFolderSources DefaultDataFolderSources()
{
    DataFolderSources sources;
    sources.monoRuntimeLibrary = DATA_FOLDER_MONO_RUNTIME_LIBRARY;
    sources.engineAssemblyFolder = DATA_FOLDER_ENGINE_ASSEMBLIES;
    return sources;
}

bool BuildDataFolder(const DataFolderDescription& description, const std::string& outFolder, const DataFolderSources& sources, std::string& error)
{
    if (outFolder.empty())
    {
        error = "no output folder";
        return false;
    }
    std::vector<Output> outputs;
    if (!PlanOutputs(description, sources, outputs, error))
        return false;
    struct stat status;
    if (stat(outFolder.c_str(), &status) != 0 && mkdir(outFolder.c_str(), 0755) != 0)
    {
        error = "cannot create the output folder " + outFolder + ": " + strerror(errno);
        return false;
    }
    for (const Output& output : outputs)
    {
        if (!WriteOutput(outFolder, output, error))
            return false;
    }
    return true;
}
