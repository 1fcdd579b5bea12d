using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Colour over normalised time. The keys live in a native gradient this
    // object owns: made by the constructor (opaque white), freed when the
    // object is collected.
    [StructLayout(LayoutKind.Sequential)]
    public class Gradient
    {
        internal IntPtr m_Ptr;

        public Gradient()
        {
            m_Ptr = Init();
        }

        ~Gradient()
        {
            Cleanup(m_Ptr);
            m_Ptr = IntPtr.Zero;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Cleanup(IntPtr ptr);
    }
}
