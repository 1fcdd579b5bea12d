using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Four floats, x, y, z, w; stored as the engine's own four-float vector.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4
    {
        public float x;
        public float y;
        public float z;
        public float w;
    }
}
