using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // An integer rectangle: position, then width and height.
    [StructLayout(LayoutKind.Sequential)]
    public struct RectInt
    {
        public int x;
        public int y;
        public int width;
        public int height;
    }
}
