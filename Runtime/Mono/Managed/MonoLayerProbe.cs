// Managed side of the runtime layer's tests: corlib only.
using System;
using System.Runtime.CompilerServices;

namespace MonoLayerProbe
{
    public static class Probe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int NativeCombine(int left, int right);

        // Goes through the host's internal call, so the result shows both
        // directions of the call worked.
        public static int CallNative(int left, int right)
        {
            return NativeCombine(left, right) + 1;
        }

        public static void Throw()
        {
            throw new InvalidOperationException("thrown by the probe");
        }
    }
}
