#pragma once
// The script coverage API, "OzmarEngine.TestTools.Coverage": whether
// coverage is collected, and a method's sequence points, statistics and
// counters. Every call but get_enabled raises System.ArgumentException
// "Invalid MethodInfo object." for a method object that does not resolve
// (checked first), then System.InvalidOperationException "Coverage is not
// enabled." while coverage is off. Main thread only.

// Adds the six internal calls to the running runtime.
void ExportCoverageBindingsNew();
