using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // A rotation: x, y, z, then the real part w, as the engine stores it.
    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;
    }
}
