using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Insets of a rectangle. The four values live in a native record this
    // object owns: made by the constructor (all zero), freed when the object
    // is collected.
    [StructLayout(LayoutKind.Sequential)]
    public class RectOffset
    {
        internal IntPtr m_Ptr;

        public RectOffset()
        {
            m_Ptr = InternalCreate();
        }

        public RectOffset(int left, int right, int top, int bottom) : this()
        {
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        ~RectOffset()
        {
            InternalDestroy(m_Ptr);
            m_Ptr = IntPtr.Zero;
        }

        public extern int left
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int right
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int top
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int bottom
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr InternalCreate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void InternalDestroy(IntPtr ptr);
    }
}
