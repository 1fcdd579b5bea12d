#pragma once
// The process command line and the run modes decided from it. The process
// entry hands its arguments over before anything else runs; they are read in
// place, never copied, so the array must outlive every query. Written once on
// the main thread before other threads start, then only read, without locks.
//
// A switch is "-" and a name, matched without regard to case against the
// whole argument. Its values are the arguments that follow it up to the
// first one that is not a value; a value is not empty and either does not
// begin with "-", or is "-" alone, or "-" and a digit (a negative number).

#include "Runtime/Core/Containers/StringFwd.h"

#include <vector>

void SetupArgv(int argc, const char** argv);
int GetArgc();
const char** GetArgv();

// Names are given without the leading "-".
bool HasARGV(const core::string& name);
// The values of the first occurrence of the switch; later ones are never read.
std::vector<core::string> GetValuesForARGV(const core::string& name);
// The first of those values, or the empty text.
core::string GetFirstValueForARGV(const core::string& name);
// argv[index] when it is a value, else null.
const char* GetValueFromCommandLine(int index, const char** argv);

bool IsBatchmode();
void SetIsBatchmode(bool batchmode);
// The switch "headless", "batchmode" with "nographics", or the boot key
// "headless" (with any value).
bool IsHeadless();
bool IsTestRun();
bool IsAutomated();
// False in batch mode, in an automated run and in a test run.
bool IsHumanControllingUs();
bool IsBuildingBuiltinResources();
bool IsBuildingAnyResources();

// One argument per console line; the value after "-password" shows as "(hidden)".
void PrintARGV();

// Adds the switches a relaunched player must keep (with their first value)
// unless the list already holds them; the caller's own entries win.
void AppendPersistentRelaunchArguments(std::vector<core::string>& arguments);
