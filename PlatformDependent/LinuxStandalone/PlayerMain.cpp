// Process entry of the Linux standalone player.
//
// Start-up grows one step at a time; each step here is real. What is not
// built yet is not pretended: the player says what it did and exits.

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogConsole.h"

int main(int argc, char** argv)
{
    (void)argv;

    // The memory manager serves every allocation from the first one on; make
    // sure it exists before anything else runs.
    GetMemoryManager();
    printf_console("Player: memory manager up (fallback heap; the per-label allocators are not set up yet).\n");

    const int argumentCount = argc > 0 ? argc - 1 : 0;
    printf_console("Player: read %d command-line argument%s.\n", argumentCount, argumentCount == 1 ? "" : "s");
    printf_console("Player: no further start-up steps are built yet; exiting with 0.\n");
    return 0;
}
