#pragma once
// Starting other programs from the player: the desktop's opener for URLs and
// files, and any program by name, found on the executable search path and
// never through a shell.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

// The desktop's opener program.
extern const char kOpen[];

// Hands the address to the desktop's opener and returns at once; the result
// of the open is not observed. An address beginning with '-' is refused: the
// opener would read it as an option.
void OpenURL(const core::string& url);

// Starts program with the arguments (each wrapped in double quotes when
// quoteArguments is set; no shell removes them). With waitForExit, waits for
// the program and returns whether it exited with 0. Without, gives it about a
// quarter of a second: an exit within that time decides the result as above,
// a program still running counts as started (true). No child is left behind
// as a zombie.
bool LaunchApplication(const core::string& program, const dynamic_array<core::string>& arguments, bool quoteArguments,
    bool waitForExit);

// LaunchApplication(program, [file], false, false).
bool OpenFileWithApplication(const core::string& file, const core::string& program);

// Opens the file with the desktop's opener; a path beginning with '-' is
// passed as "./" followed by the path.
bool OpenWithDefaultApp(const core::string& file);
