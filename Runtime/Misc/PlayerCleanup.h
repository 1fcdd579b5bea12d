#pragma once
// The quit request's two stages: the scripts are told and may refuse, then
// the engine is torn down in a fixed order. The main loop reads the input
// manager's exit code, then calls PlayerCleanup(false): true ends the loop,
// false keeps the player running with the quit request cleared. Main thread.

// True when the quit proceeds; always with force.
bool NotifyPlayerQuit(bool force);
// False when the scripts refused: the pause state is what it was before and
// nobody is notified. True once the engine is torn down; the process then
// only runs the run-time clean-up.
bool PlayerCleanup(bool force);
