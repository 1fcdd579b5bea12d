// Entry of the development test executable: runs the built-in suites without
// starting the player.

#include "Runtime/Testing/NativeTestHarness.h"

int main(int argc, char** argv)
{
    return RunNativeTestHarness(argc, argv);
}
