// DataFolderBuilder <description.json> <out folder>: writes the game data
// folder the description describes. Exit status 0 when it was written, 1
// when the description was refused or a file could not be written, 2 for
// wrong arguments.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <stdio.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: DataFolderBuilder <description.json> <out folder>\n");
        return 2;
    }
    // Class names in the description are looked up in the engine's registry.
    const char* engineArguments[] = { argv[0], nullptr };
    SetupArgv(1, engineArguments);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    InitializeAllClassesAndMessages();

    std::string error;
    DataFolderDescription description;
    const bool built = ReadDataFolderDescription(argv[1], description, error)
        && BuildDataFolder(description, argv[2], DefaultDataFolderSources(), error);
    if (!built)
        DebugStringToFile(("DataFolderBuilder: " + error).c_str(), __FILE__, __LINE__, -1, kError);

    CleanupAllClassesAndMessages();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return built ? 0 : 1;
}
