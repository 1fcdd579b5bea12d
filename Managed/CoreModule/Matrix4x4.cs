using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // Sixteen floats column by column, as the engine stores a matrix: mRC
    // is the element at row R, column C, float number 4C + R.
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        public float m00;
        public float m10;
        public float m20;
        public float m30;
        public float m01;
        public float m11;
        public float m21;
        public float m31;
        public float m02;
        public float m12;
        public float m22;
        public float m32;
        public float m03;
        public float m13;
        public float m23;
        public float m33;
    }
}
