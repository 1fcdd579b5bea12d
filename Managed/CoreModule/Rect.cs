using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // A float rectangle: position, then width and height.
    [StructLayout(LayoutKind.Sequential)]
    public struct Rect
    {
        public float x;
        public float y;
        public float width;
        public float height;
    }
}
