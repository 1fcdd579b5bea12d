#pragma once
// The player's own systems in the player loop's slot table.

// Writes the player's slots of the table; once, from engine initialisation
// without graphics.
void InitPlayerLoopCallbacks();
