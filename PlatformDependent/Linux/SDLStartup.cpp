#include "PlatformDependent/Linux/SDLStartup.h"

#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <SDL.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

const char kGameControllerFile[] = "gamecontrollerdb.txt";
const char kGameControllerEnvironmentVariable[] = "SDL_GAMECONTROLLERCONFIG";

namespace
{
    std::string MappingFilePath()
    {
        const core::string application = GetApplicationPath();
        std::string folder(application.c_str(), application.size());
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
        return folder + "/" + kGameControllerFile;
    }

    // Lines split at every carriage return and line feed; empty pieces dropped.
    void AddMappingsFromText(const char* text)
    {
        std::string line;
        for (const char* at = text;; ++at)
        {
            if (*at == '\r' || *at == '\n' || *at == '\0')
            {
                if (!line.empty())
                    SDL_GameControllerAddMapping(line.c_str());
                line.clear();
                if (*at == '\0')
                    break;
            }
            else
            {
                line += *at;
            }
        }
    }
}

bool InitializeSDL()
{
    // SDL2 would read the mapping variable itself while starting; hide it so
    // that it counts only beside a shipped mapping file, and put it back.
    const char* variable = getenv(kGameControllerEnvironmentVariable);
    const std::string savedVariable = variable ? variable : "";
    if (variable)
        unsetenv(kGameControllerEnvironmentVariable);
    SDL_SetMainReady();
    const bool started = SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
    if (variable)
        setenv(kGameControllerEnvironmentVariable, savedVariable.c_str(), 1);

    const std::string mappingFile = MappingFilePath();
    struct stat info;
    if (stat(mappingFile.c_str(), &info) == 0)
    {
        if (SDL_RWops* stream = SDL_RWFromFile(mappingFile.c_str(), "rb"))
            SDL_GameControllerAddMappingsFromRW(stream, 1);
        // The variable is read only beside a shipped mapping file.
        if (const char* extra = getenv(kGameControllerEnvironmentVariable))
            AddMappingsFromText(extra);
    }
    return started;
}

void ShutdownSDL()
{
    SDL_Quit();
}
