using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // An integer box: its corner, then its size.
    [StructLayout(LayoutKind.Sequential)]
    public struct BoundsInt
    {
        public Vector3Int m_Position;
        public Vector3Int m_Size;
    }
}
