using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Two 32-bit integers, x then y.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2Int
    {
        public int x;
        public int y;
    }
}
