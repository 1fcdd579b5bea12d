using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Four float channels, r, g, b, a.
    [StructLayout(LayoutKind.Sequential)]
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;
    }
}
