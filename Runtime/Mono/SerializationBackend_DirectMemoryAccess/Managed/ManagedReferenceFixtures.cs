using System;
using System.Collections.Generic;
using OzmarEngine;
using OzmarEngine.Rendering;

namespace SerializationFixtures
{
    // What reference fields are declared with: any serializable class
    // implementing it may be stored.
    public interface IShape
    {
    }

    // Its initializer runs only in a constructor: reading leaves 0 where
    // the data has no radius.
    [Serializable]
    public class Circle : IShape
    {
        public int radius = 42;
    }

    [Serializable]
    public class Square : IShape
    {
        public int side;
    }

    // Not serializable: no entry is ever made of it.
    public class UnmarkedShape : IShape
    {
        public int side;
    }

    // A shape holding an engine object, for the remapping pass.
    [Serializable]
    public class TexturedShape : IShape
    {
        public Texture2D texture;
    }

    // A shape referring to another: cycles and entries met inside entries.
    [Serializable]
    public class LinkedShape : IShape
    {
        public int value;
        [SerializeReference] public IShape next;
    }

    public class ShapePair
    {
        [SerializeReference] public IShape first;
        [SerializeReference] public IShape second;
        public int after;
    }

    public class NullShapeHost
    {
        [SerializeReference] public IShape only;
    }

    // A reference declared with a concrete class.
    public class CircleHost
    {
        [SerializeReference] public Circle circle;
    }

    public class NoReferenceHost
    {
        public int number;
        public Inner inner;
    }

    public class ShapeListHost
    {
        [SerializeReference] public List<IShape> shapes;
    }

    public class ShapeArrayHost
    {
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public IShape single;
        public int after;
    }

    // Keeps what its reference field held when OnAfterDeserialize ran.
    public class ShapeCallbackHost : ISerializationCallbackReceiver
    {
        [SerializeReference] public IShape first;
        [NonSerialized] public IShape seenAfterDeserialize;
        [NonSerialized] public int afterDeserializeCalls;

        public void OnBeforeSerialize()
        {
        }

        public void OnAfterDeserialize()
        {
            ++afterDeserializeCalls;
            seenAfterDeserialize = first;
        }
    }

    // References among ints, a nested object and a string, for the fuzz target.
    public class ReferenceFuzzProbe
    {
        public int number;
        [SerializeReference] public IShape first;
        public Inner inner;
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public List<IShape> shapeList;
        public string text;
        [SerializeReference] public IShape last;
        public int after;
    }

    // One field of every kind a script object's transfer knows, each kind
    // single and in the collections it may have, for the fuzz target. The
    // engine value fields have the names of EngineValueFields.
    public class EveryFieldKindProbe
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

        public Vector3[] vectors;
        public byte[] bytes;
        public int[] ints;
        public bool[] flags;
        public float[] floats;
        public Color32[] colors;
        public Matrix4x4[] matrices;
        public PropertyName[] names;
        public Bounds[] boundsArray;
        public List<int> list;

        public FixedBuffers buffers;

        public string text;
        public string[] texts;
        public List<string> textList;

        public Texture2D texture;
        public Texture2D[] textures;
        public List<Texture2D> textureList;
        public GameObject gameObject;
        public OzmarEngine.Object anything;

        public Inner inner;
        public Inner[] inners;
        public List<Inner> innerList;
        public OuterStruct outer;
        public InnerPoint[] points;
        public List<Branch> branches;

        public Gradient gradient;
        public AnimationCurve curve;
        public RectOffset offset;
        public GUIStyle style;
        public Gradient[] gradients;
        public AnimationCurve[] curves;
        public RectOffset[] offsets;
        public List<RectOffset> offsetList;
        public GUIStyle[] styles;

        [SerializeReference] public IShape first;
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public List<IShape> shapeList;
        [SerializeReference] public IShape last;
        public int after;

        // Every field set: entries 0 a Circle, 1 a LinkedShape, 2 the
        // Square it links to, and no null entry.
        public static unsafe EveryFieldKindProbe Filled()
        {
            EveryFieldKindProbe probe = new EveryFieldKindProbe();
            probe.i32 = -2;
            probe.u32 = 0xC0FFEE;
            probe.i16 = -3;
            probe.u16 = 0xBEEF;
            probe.c16 = 'Z';
            probe.i8 = -4;
            probe.u8 = 0xAB;
            probe.flag = true;
            probe.i64 = -5L;
            probe.u64 = 0x0102030405060708UL;
            probe.f32 = 1.5f;
            probe.f64 = -2.25;
            probe.v2 = new Vector2 { x = 1, y = 2 };
            probe.v3 = new Vector3 { x = 3, y = 4, z = 5 };
            probe.v4 = new Vector4 { x = 6, y = 7, z = 8, w = 9 };
            probe.q = new Quaternion { x = 0, y = 0, z = 0, w = 1 };
            probe.color = new Color { r = 0.25f, g = 0.5f, b = 0.75f, a = 1 };
            probe.color32 = new Color32 { r = 1, g = 2, b = 3, a = 4 };
            probe.rect = new Rect { x = 1, y = 2, width = 3, height = 4 };
            probe.rectInt = new RectInt { x = 5, y = 6, width = 7, height = 8 };
            probe.bounds = new Bounds { m_Center = probe.v3, m_Extent = probe.v3 };
            probe.boundsInt = new BoundsInt { m_Position = new Vector3Int { x = 1, y = 2, z = 3 }, m_Size = new Vector3Int { x = 4, y = 5, z = 6 } };
            probe.v2i = new Vector2Int { x = -1, y = -2 };
            probe.v3i = new Vector3Int { x = -3, y = -4, z = -5 };
            probe.matrix = new Matrix4x4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1, m03 = 10 };
            probe.mask = new LayerMask { m_Mask = 0x81 };
            probe.property = new PropertyName { id = 17 };
            probe.sh = new SphericalHarmonicsL2 { shr0 = 1, shg4 = 2, shb8 = 3 };

            // The first vector's values mark where the collections begin.
            probe.vectors = new Vector3[] { new Vector3 { x = 1234.5f, y = 2345.5f, z = 3456.5f }, probe.v3 };
            probe.bytes = new byte[] { 1, 2, 3 };
            probe.ints = new int[] { 7, -7 };
            probe.flags = new bool[] { true, false, true };
            probe.floats = new float[] { 0.5f };
            probe.colors = new Color32[] { probe.color32 };
            probe.matrices = new Matrix4x4[] { probe.matrix };
            probe.names = new PropertyName[] { probe.property };
            probe.boundsArray = new Bounds[] { probe.bounds, probe.bounds };
            probe.list = new List<int>(8) { 1, 2, 3 };

            // A local's buffers are fixed; a field's are not.
            FixedBuffers buffers = new FixedBuffers();
            buffers.four[0] = 11;
            buffers.four[3] = 14;
            buffers.three[1] = 22;
            buffers.floats[1] = 3.5f;
            buffers.flags[0] = true;
            buffers.after = 99;
            probe.buffers = buffers;

            probe.text = "every kind";
            probe.texts = new string[] { "a", "", "abcde" };
            probe.textList = new List<string> { "list" };

            probe.inner = new Inner { a = 3, s = "in" };
            probe.inners = new Inner[] { new Inner { a = 4, s = "x" }, new Inner() };
            probe.innerList = new List<Inner> { new Inner { a = 5 } };
            probe.outer = new OuterStruct { before = 1, point = new InnerPoint { x = 2, y = 3 }, after = 4 };
            probe.points = new InnerPoint[] { new InnerPoint { x = 5, y = 6 } };
            probe.branches = new List<Branch> { new Branch { leaf = new Inner(), leaves = new Inner[] { new Inner() }, name = "branch", point = new InnerPoint { x = 7, y = 8 } } };

            probe.gradient = new Gradient();
            probe.curve = new AnimationCurve(new Keyframe(1, 10), new Keyframe(2, 20));
            probe.offset = new RectOffset(1, 2, 3, 4);
            probe.style = new GUIStyle();
            probe.style.name = "box";
            probe.gradients = new Gradient[] { new Gradient() };
            probe.curves = new AnimationCurve[] { new AnimationCurve(new Keyframe(3, 30)) };
            probe.offsets = new RectOffset[] { new RectOffset(5, 6, 7, 8) };
            probe.offsetList = new List<RectOffset> { new RectOffset(9, 10, 11, 12) };
            probe.styles = new GUIStyle[] { new GUIStyle() };

            Circle circle = new Circle();
            circle.radius = 5;
            Square square = new Square();
            square.side = 6;
            LinkedShape linked = new LinkedShape();
            linked.value = 7;
            linked.next = square;
            probe.first = circle;
            probe.shapes = new IShape[] { circle, linked };
            probe.shapeList = new List<IShape> { linked, square };
            probe.last = square;
            probe.after = 8;
            return probe;
        }
    }
}
