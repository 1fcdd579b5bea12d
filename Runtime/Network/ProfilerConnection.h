#pragma once
// ProfilerConnection: the profiler's side of the editor connection, one per
// process. Only its lifetime exists so far: without a transport no editor
// asks for profiler data, memory snapshots or frame debugging.

class ProfilerConnection
{
public:
    // Creates the connection once; later calls do nothing.
    static void Initialize();
    static void Cleanup();
    // Null before Initialize and after Cleanup.
    static ProfilerConnection* Get();

    ProfilerConnection(const ProfilerConnection&) = delete;
    ProfilerConnection& operator=(const ProfilerConnection&) = delete;

private:
    ProfilerConnection() = default;
    ~ProfilerConnection() = default;
};
