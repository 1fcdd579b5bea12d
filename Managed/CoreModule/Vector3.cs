using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Three floats, x, y, z; stored as the engine's own three-float vector.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;
    }
}
