// Classes for the wrapper, native-type and class-query tests.
using System;
using System.Runtime.InteropServices;

namespace ScriptingObjectWrapperFixture
{
    public class UserScriptObject : OzmarEngine.ScriptableObject
    {
    }

    public class UserBehaviour : OzmarEngine.MonoBehaviour
    {
    }

    // Named like a native non-script type: a script class still maps to the
    // script component type.
    public class Transform : OzmarEngine.MonoBehaviour
    {
    }

    public class UserTransform : OzmarEngine.Transform
    {
    }

    public class NotAnEngineObject
    {
    }

    // What scripts see of a tracked native object: its address first.
    [StructLayout(LayoutKind.Sequential)]
    public class TrackedThing
    {
        public IntPtr m_Ptr;
    }

    public struct IntAndFloat
    {
        public int a;
        public float b;
    }

    public struct WithString
    {
        public string text;
    }

    public class AClass
    {
        public int a;
    }

    public struct TwoInts
    {
        public int a;
        public int b;
    }

    public struct HoldsTwoInts
    {
        public TwoInts inner;
    }

    // Not blittable (bool and char), but unmanaged field by field.
    public struct BoolAndChar
    {
        public bool flag;
        public char letter;
    }

    public struct HoldsBoolAndChar
    {
        public BoolAndChar inner;
        public long count;
    }

    public struct HoldsWithString
    {
        public int a;
        public WithString inner;
    }

    // A static reference field does not count.
    public struct StaticStringAndBool
    {
        public static string shared;
        public bool flag;
    }

    public struct WithNativeInt
    {
        public IntPtr address;
        public bool flag;
    }

    // A deep override chain.
    public class Root
    {
        public virtual void Declared()
        {
        }

        public void OnlyInRoot()
        {
        }

        public static void StaticInRoot()
        {
        }
    }

    public class Middle : Root
    {
        public override void Declared()
        {
        }
    }

    public class Leaf : Middle
    {
    }

    public class DeepLeaf : Leaf
    {
    }

    public class Generic<T> : Root
    {
    }

    public class ClosedChild : Generic<int>
    {
    }

    // Named like the core library's dictionary, but not it.
    public class Dictionary<TKey, TValue>
    {
    }

    // Takes every logged exception and keeps the context object it came with.
    public static class ContextRecorder
    {
        public static OzmarEngine.Object context;

        public static void Install()
        {
            context = null;
            OzmarEngine.Debug.exceptionHandler = (exception, given) => { context = given; return true; };
        }

        public static void Remove()
        {
            OzmarEngine.Debug.exceptionHandler = null;
            context = null;
        }
    }
}
