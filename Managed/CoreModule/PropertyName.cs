using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // A name by its 32-bit identifier only.
    [StructLayout(LayoutKind.Sequential)]
    public struct PropertyName
    {
        public int id;
    }
}
