using System;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // The managed wrapper of an engine object. The native side stores the
    // engine object's address in the first word after the object header and
    // clears it when the engine object goes away (null: detached), so this
    // must stay the first field of the class.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        internal IntPtr m_CachedPtr;
    }
}
