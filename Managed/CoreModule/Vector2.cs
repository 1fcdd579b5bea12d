using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Two floats, x then y; stored as the engine's own two-float vector.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2
    {
        public float x;
        public float y;
    }
}
