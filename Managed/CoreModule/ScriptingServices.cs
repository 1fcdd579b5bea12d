using System;
using System.Collections;
using System.Diagnostics;
using System.Reflection;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // The player's check that calls into managed code work at all.
    public static class ScriptingUtility
    {
        public static bool IsManagedCodeWorking()
        {
            return true;
        }
    }

    // Stack traces for the log, as the runtime prints them; the player cuts
    // them down to the game's own frames.
    public static class StackTraceUtility
    {
        static string projectFolder = "";

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder != null ? folder.Replace('\\', '/') : "";
        }

        internal static string ProjectFolder
        {
            get { return projectFolder; }
        }

        // The caller's stack, without this frame.
        public static string ExtractStackTrace()
        {
            return new StackTrace(1, true).ToString();
        }

        // Message and stack trace of an exception the engine logs.
        static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("The object is not an exception", "exceptionObject");
            message = exception.GetType().Name + (string.IsNullOrEmpty(exception.Message) ? "" : ": " + exception.Message);
            stackTrace = exception.StackTrace ?? "";
        }
    }

    // How the engine's coroutine scheduler reaches managed code.
    public static class SetupCoroutine
    {
        // The enumerator's next step; its result goes to the native bool at
        // the address.
        public static void InvokeMoveNext(IEnumerator enumerator, IntPtr returnValueAddress)
        {
            if (returnValueAddress == IntPtr.Zero)
                throw new ArgumentException("The return value address is null", "returnValueAddress");
            Marshal.WriteByte(returnValueAddress, (byte)(enumerator.MoveNext() ? 1 : 0));
        }

        // Calls the named method of the target with the argument when it
        // takes one, or with none.
        public static object InvokeMember(object behaviour, string name, object variable)
        {
            const BindingFlags kFlags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;
            object[] arguments = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, kFlags, null, behaviour, arguments, null, null, null);
        }
    }

    // Exceptions nobody caught reach the console with their stack trace.
    public static class UnhandledExceptionHandler
    {
        public static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs arguments)
        {
            Console.Error.WriteLine("Unhandled exception: {0}", arguments.ExceptionObject);
        }
    }
}
