using System;
using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // Arrays and lists of blittable elements.
    // Serializable: also nested in EveryFieldKindProbe.
    [Serializable]
    public class BlittableArrays
    {
        public Vector3[] vectors;
        public byte[] bytes;
        public int[] ints;
        public bool[] flags;
        public float[] floats;
        public Color32[] colors;
        public Matrix4x4[] matrices;
        public PropertyName[] names;
        public Bounds[] bounds;
        // Count 3 in a backing array of 8.
        public List<int> list = new List<int>(8) { 1, 2, 3 };
    }

    [Serializable]
    public unsafe struct FixedBuffers
    {
        public fixed int four[4];
        public fixed byte three[3];
        public fixed float floats[2];
        public fixed bool flags[2];
        public int after;
    }

    // The buffers lie in a struct field: only there are they serialized.
    public class FixedBufferHost
    {
        public FixedBuffers buffers;
    }

    // One large array, for measuring.
    public class LargeFloatArray
    {
        public float[] values = new float[1048576];
    }
}
