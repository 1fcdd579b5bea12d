using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Four byte channels, r, g, b, a, in that memory order.
    [StructLayout(LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;
    }
}
