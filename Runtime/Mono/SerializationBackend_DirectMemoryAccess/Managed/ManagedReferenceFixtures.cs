using System;
using System.Collections.Generic;
using OzmarEngine;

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
    // single and in the collections it may have, for the fuzz target: the
    // other fixtures' sets of fields as nested objects, references on the
    // probe itself.
    public class EveryFieldKindProbe
    {
        public BlittableEveryType values = new BlittableEveryType();
        public BlittableArrays arrays = new BlittableArrays();
        public FixedBuffers buffers;
        public StringFields strings = new StringFields();
        public EngineObjectFields engineObjects = new EngineObjectFields();
        public NestedFuzzProbe nested = new NestedFuzzProbe();
        public EngineValueFields engineValues = new EngineValueFields();
        [SerializeReference] public IShape first;
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public List<IShape> shapeList;
        [SerializeReference] public IShape last;
        public int after;

        // Every field set but the engine objects': entries 0 a Circle, 1 a
        // LinkedShape, 2 the Square it links to, and no null entry.
        public static unsafe EveryFieldKindProbe Filled()
        {
            EveryFieldKindProbe probe = new EveryFieldKindProbe();
            BlittableEveryType values = probe.values;
            values.i32 = -2;
            values.u32 = 0xC0FFEE;
            values.i16 = -3;
            values.u16 = 0xBEEF;
            values.c16 = 'Z';
            values.i8 = -4;
            values.u8 = 0xAB;
            values.flag = true;
            values.i64 = -5L;
            values.u64 = 0x0102030405060708UL;
            values.f32 = 1.5f;
            values.f64 = -2.25;
            values.v2 = new Vector2 { x = 1, y = 2 };
            values.v3 = new Vector3 { x = 3, y = 4, z = 5 };
            values.v4 = new Vector4 { x = 6, y = 7, z = 8, w = 9 };
            values.q = new Quaternion { x = 0, y = 0, z = 0, w = 1 };
            values.color = new Color { r = 0.25f, g = 0.5f, b = 0.75f, a = 1 };
            values.color32 = new Color32 { r = 1, g = 2, b = 3, a = 4 };
            values.rect = new Rect { x = 1, y = 2, width = 3, height = 4 };
            values.rectInt = new RectInt { x = 5, y = 6, width = 7, height = 8 };
            values.bounds = new Bounds { m_Center = values.v3, m_Extent = values.v3 };
            values.boundsInt = new BoundsInt { m_Position = new Vector3Int { x = 1, y = 2, z = 3 }, m_Size = new Vector3Int { x = 4, y = 5, z = 6 } };
            values.v2i = new Vector2Int { x = -1, y = -2 };
            values.v3i = new Vector3Int { x = -3, y = -4, z = -5 };
            values.matrix = new Matrix4x4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1, m03 = 10 };
            values.mask = new LayerMask { m_Mask = 0x81 };
            values.property = new PropertyName { id = 17 };
            values.sh = new OzmarEngine.Rendering.SphericalHarmonicsL2 { shr0 = 1, shg4 = 2, shb8 = 3 };

            BlittableArrays arrays = probe.arrays;
            // The first vector's values mark where the collections begin.
            arrays.vectors = new Vector3[] { new Vector3 { x = 1234.5f, y = 2345.5f, z = 3456.5f }, values.v3 };
            arrays.bytes = new byte[] { 1, 2, 3 };
            arrays.ints = new int[] { 7, -7 };
            arrays.flags = new bool[] { true, false, true };
            arrays.floats = new float[] { 0.5f };
            arrays.colors = new Color32[] { values.color32 };
            arrays.matrices = new Matrix4x4[] { values.matrix };
            arrays.names = new PropertyName[] { values.property };
            arrays.bounds = new Bounds[] { values.bounds, values.bounds };

            // A local's buffers are fixed; a field's are not.
            FixedBuffers buffers = new FixedBuffers();
            buffers.four[0] = 11;
            buffers.four[3] = 14;
            buffers.three[1] = 22;
            buffers.floats[1] = 3.5f;
            buffers.flags[0] = true;
            buffers.after = 99;
            probe.buffers = buffers;

            probe.strings.text = "every kind";
            probe.strings.other = "";
            probe.strings.texts = new string[] { "a", "", "abcde" };
            probe.strings.textList = new List<string> { "list" };

            NestedFuzzProbe nested = probe.nested;
            nested.number = 1;
            nested.inner = new Inner { a = 3, s = "in" };
            nested.inners = new Inner[] { new Inner { a = 4, s = "x" }, new Inner() };
            nested.innerList = new List<Inner> { new Inner { a = 5 } };
            nested.outer = new OuterStruct { before = 1, point = new InnerPoint { x = 2, y = 3 }, after = 4 };
            nested.points = new InnerPoint[] { new InnerPoint { x = 5, y = 6 } };
            nested.branches = new List<Branch> { new Branch { leaf = new Inner(), leaves = new Inner[] { new Inner() }, name = "branch", point = new InnerPoint { x = 7, y = 8 } } };
            nested.texts = new string[] { "nested" };
            nested.last = 2;

            EngineValueFields engineValues = probe.engineValues;
            engineValues.gradient = new Gradient();
            engineValues.curve = new AnimationCurve(new Keyframe(1, 10), new Keyframe(2, 20));
            engineValues.offset = new RectOffset(1, 2, 3, 4);
            engineValues.style = new GUIStyle();
            engineValues.style.name = "box";
            engineValues.gradients = new Gradient[] { new Gradient() };
            engineValues.curves = new AnimationCurve[] { new AnimationCurve(new Keyframe(3, 30)) };
            engineValues.offsets = new RectOffset[] { new RectOffset(5, 6, 7, 8) };
            engineValues.offsetList = new List<RectOffset> { new RectOffset(9, 10, 11, 12) };
            engineValues.styles = new GUIStyle[] { new GUIStyle() };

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
