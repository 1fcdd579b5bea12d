#pragma once
// The collector handles of the managed runtime as the handle backend of
// ScriptingGCHandle: installed by the runtime start-up, removed at clean-up.

struct ScriptingGCHandleBackend;

const ScriptingGCHandleBackend& GetMonoGCHandleBackend();
