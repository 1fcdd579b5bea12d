using System;
using System.Collections.Generic;
using OzmarEngine;
using OzmarEngine.Rendering;

namespace SerializationFixtures
{
    // The JSON utility's own example.
    public class JsonBasic
    {
        public int intField = 5;
        public string stringField = "Hello";
    }

    // Classes data must not make new instances of; each counts its constructions.
    public class JsonBehaviour : MonoBehaviour
    {
        public static int constructed;
        public int value;

        public JsonBehaviour()
        {
            ++constructed;
        }
    }

    public abstract class JsonAbstract
    {
        public int value;
    }

    public interface IJsonInterface
    {
    }

    public class JsonGeneric<T>
    {
        public T value;
    }

    // A nested class, an array and a list of it, between sentinels whose
    // constructor values show what the text left alone.
    [Serializable]
    public class JsonElement
    {
        public static int constructed;
        public int a = 42;
        public string s = "made";

        public JsonElement()
        {
            ++constructed;
        }
    }

    public class JsonHost
    {
        public int head = 7;
        public JsonElement single;
        public JsonElement[] elements;
        public List<JsonElement> elementList;
        public InnerPoint[] points;
        public int tail = 9;
    }

    // What the scripts see of the utility: a result's class name, or the
    // exception's class, its message or parameter name.
    public static class JsonCalls
    {
        static string Describe(Exception e)
        {
            ArgumentNullException missing = e as ArgumentNullException;
            if (missing != null)
                return "ArgumentNullException " + missing.ParamName;
            return e.GetType().Name + ": " + e.Message;
        }

        public static string FromJson(string json, string typeName)
        {
            try
            {
                object result = JsonUtility.FromJson(json, typeof(JsonCalls).Assembly.GetType(typeName));
                return result == null ? "null" : result.GetType().Name;
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static int BehaviourConstructions()
        {
            return JsonBehaviour.constructed;
        }

        public static string FromJsonOverwrite(string json, object target)
        {
            try
            {
                JsonUtility.FromJsonOverwrite(json, target);
                return "ok";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string ToJson(object obj, bool prettyPrint)
        {
            try
            {
                return JsonUtility.ToJson(obj, prettyPrint);
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }
    }
}

namespace SerializationFixtures
{
    // One field of every kind a script object can hold, for the JSON fuzz target.
    public class JsonFuzzProbe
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
        public string text;
        public string[] texts;
        public List<string> textList;
        public Texture2D texture;
        public Texture2D[] textures;
        public Inner inner;
        public Inner[] inners;
        public List<Inner> innerList;
        public OuterStruct outer;
        public InnerPoint[] points;
        public List<Branch> branches;
        public Vector3[] vectors;
        public bool[] flags;
        public Matrix4x4[] matrices;
        public List<int> list;
        public FixedBuffers buffers;
        [SerializeReference] public IShape shape;
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public List<IShape> shapeList;
        public Gradient gradient;
        public AnimationCurve curve;
        public RectOffset offset;
        public RectOffset[] offsets;
    }
}
