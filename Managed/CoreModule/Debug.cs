using System;

namespace OzmarEngine
{
    // The log as scripts see it. A script may take over the logging of
    // exceptions by installing its own handler.
    public static class Debug
    {
        public static Func<Exception, Object, bool> exceptionHandler;

        public static void Log(object message)
        {
            DebugLogHandler.Internal_Log(LogType.Log, LogOption.None, message != null ? message.ToString() : null, null);
        }

        // True when a script-installed handler took the exception.
        static bool CallOverridenDebugHandler(Exception exception, Object context)
        {
            Func<Exception, Object, bool> handler = exceptionHandler;
            return handler != null && handler(exception, context);
        }
    }
}
