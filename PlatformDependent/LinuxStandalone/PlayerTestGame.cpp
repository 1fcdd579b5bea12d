#include "PlatformDependent/LinuxStandalone/PlayerTestGame.h"

#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

namespace
{
    bool Build(bool parsed, DataFolderDescription& description, const std::string& folder, std::string& error)
    {
        const bool built = parsed && BuildDataFolder(description, folder, DefaultDataFolderSources(), error);
        CHECK_EQUAL("", error);
        return built;
    }
}

bool BuildTestDataFolder(const char* text, const std::string& folder)
{
    DataFolderDescription description;
    std::string error;
    return Build(ParseDataFolderDescription(text, description, error), description, folder, error);
}

bool BuildPlayerTestGame(const std::string& folder)
{
    DataFolderDescription description;
    std::string error;
    return Build(ReadDataFolderDescription(PLAYER_TEST_GAME_DESCRIPTION, description, error), description, folder, error);
}

bool BuildQuitRefusalGame(const std::string& folder)
{
    DataFolderDescription description;
    std::string error;
    const bool read = ReadDataFolderDescription(PLAYER_QUIT_REFUSAL_DESCRIPTION, description, error);
    description.assemblies.push_back(PLAYER_QUIT_REFUSAL_ASSEMBLY);
    return Build(read, description, folder, error);
}
