#pragma once
// Test automation support: what an automated run gives on the command line.

// The first value of "automation-web" (empty when it has none) becomes the
// string preference "automation.fake-web-address". Nothing without the switch.
void InitializeAutomation();
