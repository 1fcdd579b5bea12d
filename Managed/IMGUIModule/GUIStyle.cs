using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // The look of an immediate-mode GUI element. The style lives in a native
    // record this object owns: made by the constructor, freed when the object
    // is collected.
    [StructLayout(LayoutKind.Sequential)]
    public class GUIStyle
    {
        internal IntPtr m_Ptr;

        public GUIStyle()
        {
            m_Ptr = Internal_Create();
        }

        ~GUIStyle()
        {
            Internal_Destroy(m_Ptr);
            m_Ptr = IntPtr.Zero;
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Run by the engine after a style field was read: nothing is cached
        // from the native style yet.
        internal void InternalOnAfterDeserialize()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Internal_Create();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Destroy(IntPtr ptr);
    }
}
