using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // The values a coroutine yields to the engine's scheduler.
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }

    // A running coroutine; the native side keeps its record's address here.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }

        ~Coroutine()
        {
            ReleaseCoroutine(m_Ptr);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ReleaseCoroutine(IntPtr ptr);
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }

    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    // An operation the engine runs in the background; the native side keeps
    // its record's address here.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
        internal IntPtr m_Ptr;
    }
}
