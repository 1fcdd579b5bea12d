using System.Runtime.CompilerServices;

namespace MonoManagerGame
{
    // A game script that writes to the engine's log through an internal call
    // the test registers.
    public static class Logger
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WriteLog(int mode);

        public static void Log(int mode)
        {
            WriteLog(mode);
        }
    }
}
