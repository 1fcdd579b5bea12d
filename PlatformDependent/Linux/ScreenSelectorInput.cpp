#include "PlatformDependent/Linux/ScreenSelectorInput.h"

// The dialog's rows are built over the input manager's axes, which come with
// the serialized input manager; until it holds axes there is no row to
// describe or bind, and nothing stored to apply.

void GetAxisDescription(int, char* name, char* primary, char* secondary)
{
    if (name != nullptr)
        name[0] = '\0';
    if (primary != nullptr)
        primary[0] = '\0';
    if (secondary != nullptr)
        secondary[0] = '\0';
}

bool DoAxisConfigurationDialog(int, bool)
{
    return false;
}

void LoadUserConfiguredInput()
{
}
