using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // An axis-aligned box: its centre, then its half size.
    [StructLayout(LayoutKind.Sequential)]
    public struct Bounds
    {
        public Vector3 m_Center;
        public Vector3 m_Extent;
    }
}
