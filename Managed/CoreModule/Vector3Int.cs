using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Three 32-bit integers, x, y, z.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3Int
    {
        public int x;
        public int y;
        public int z;
    }
}
