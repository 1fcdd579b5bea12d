#pragma once
// The script job records and compiled-delegate caches hold managed class
// and method handles: the domain reload's global callbacks free them. A
// full callback list logs its error and the clean-up is left out.

typedef void (*ScriptJobsReloadCleanup)();

// Start-up, main thread.
void RegisterScriptJobsReloadCleanup(ScriptJobsReloadCleanup cleanup);
