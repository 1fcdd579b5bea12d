using System;
using OzmarEngine;
using OzmarEngine.Rendering;

namespace SerializationFixtures
{
    // Fields in stream order: two booleans, a float, a colour and a vector.
    public class BlittableStreamProbe
    {
        public bool a;
        public bool b;
        public float x;
        public Color32 k;
        public Vector3 v;
    }

    // The fields whose type-tree nodes are pinned, in that order.
    public class BlittableTreeProbe
    {
        public bool flag;
        public char c16;
        public Color32 color32;
        public Vector3 v3;
        public PropertyName property;
        public Bounds bounds;
        public LayerMask mask;
    }

    // One field of every blittable type.
    // Serializable: also nested in EveryFieldKindProbe.
    [Serializable]
    public class BlittableEveryType
    {
        public int i32;
        public uint u32;
        public short i16;
        public ushort u16;
        public char c16;
        public sbyte i8;
        public byte u8;
        public bool flag;
        public long i64;
        public ulong u64;
        public float f32;
        public double f64;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Quaternion q;
        public Color color;
        public Color32 color32;
        public Rect rect;
        public RectInt rectInt;
        public Bounds bounds;
        public BoundsInt boundsInt;
        public Vector2Int v2i;
        public Vector3Int v3i;
        public Matrix4x4 matrix;
        public LayerMask mask;
        public PropertyName property;
        public SphericalHarmonicsL2 sh;
    }

    [Serializable]
    public struct EmbeddedVector
    {
        public int before;
        public Vector3 position;
        public int after;
    }

    // A struct between sentinels: the address rule of embedded values.
    public class EmbeddedVectorHolder
    {
        public int head;
        public EmbeddedVector inner;
        public int tail;
    }

    // 64 blittable fields, as the benchmark's native struct has them.
    public class SixtyFourBlittableFields
    {
        public int i0, i1, i2, i3, i4, i5, i6, i7, i8, i9, i10, i11, i12, i13, i14, i15;
        public float f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15;
        public Vector3 v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15;
        public bool b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15;
    }
}
