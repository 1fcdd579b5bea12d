#pragma once
// The player's native self-test run, asked for with "-runNativeTests".

// Returns at once without the switch. With it the process ends: this player
// carries no test suites (they run in the NativeTests executable), so it
// says so and exits with 1 rather than report a run that did not happen.
void RunNativeTestsIfRequiredAndExit();
