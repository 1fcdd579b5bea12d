// The player's side of the ahead-of-time job compiler: compiled delegates
// by request id and method signatures. The player resolves requests at once;
// initialisation and disassembly report success and empty text.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace Ozmar.Thrax.LowLevel
{
    public static class ThraxCompilerService
    {
        public delegate bool ExtractCompilerFlags(Type jobType, out string flags);

        public static bool Initialize(string folderRuntime, ExtractCompilerFlags extractCompilerFlags)
        {
            return string.IsNullOrEmpty(InitializeInternal(folderRuntime, extractCompilerFlags));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string InitializeInternal(string path, ExtractCompilerFlags extractCompilerFlags);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetDisassembly(object delegateMethod, string compilerOptions);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CompileAsyncDelegateMethod(object delegateMethod, string compilerOptions);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern IntPtr GetAsyncCompiledAsyncDelegateMethod(int userID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetMethodSignature(MethodInfo method);

        public static extern bool IsInitialized
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
