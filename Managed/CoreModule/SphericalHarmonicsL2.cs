using System.Runtime.InteropServices;

namespace OzmarEngine.Rendering
{
    // Nine coefficients per colour channel, the red ones first: 27 floats
    // as the engine stores them.
    [StructLayout(LayoutKind.Sequential)]
    public struct SphericalHarmonicsL2
    {
        public float shr0;
        public float shr1;
        public float shr2;
        public float shr3;
        public float shr4;
        public float shr5;
        public float shr6;
        public float shr7;
        public float shr8;
        public float shg0;
        public float shg1;
        public float shg2;
        public float shg3;
        public float shg4;
        public float shg5;
        public float shg6;
        public float shg7;
        public float shg8;
        public float shb0;
        public float shb1;
        public float shb2;
        public float shb3;
        public float shb4;
        public float shb5;
        public float shb6;
        public float shb7;
        public float shb8;
    }
}
