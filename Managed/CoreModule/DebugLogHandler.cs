using System.Runtime.CompilerServices;

namespace OzmarEngine
{
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }

    public enum LogOption
    {
        None = 0,
        NoStacktrace = 1,
    }

    // The native end of script log records: one record each into the
    // engine's log, from any thread.
    internal sealed class DebugLogHandler
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Log(LogType level, LogOption options, string message, Object context);
    }
}
