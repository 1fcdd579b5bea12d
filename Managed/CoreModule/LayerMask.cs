using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // One bit per layer, as the engine's 32-bit mask.
    [StructLayout(LayoutKind.Sequential)]
    public struct LayerMask
    {
        public uint m_Mask;
    }
}
