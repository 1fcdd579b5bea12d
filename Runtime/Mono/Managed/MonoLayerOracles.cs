// Fixtures of the runtime layer's metadata answers, with the managed answer
// each one is checked against.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;

namespace MonoLayerProbe
{
    public class Outer<T>
    {
        public class Inner
        {
        }

        public void Plain()
        {
        }

        public U Generic<U>(U value)
        {
            return value;
        }
    }

    public static class Methods
    {
        public static T Identity<T>(T value)
        {
            return value;
        }

        public static void Parameters(out int written, ref int updated, int plain)
        {
            written = plain;
            updated += plain;
        }
    }

    public struct IntAndFloat
    {
        public int Whole;
        public float Fraction;
    }

    public struct HoldsString
    {
        public string Text;
    }

    public struct HoldsIntAndFloat
    {
        public IntAndFloat Inner;
        public long Count;
    }

    public enum Colour
    {
        Red,
        Green,
    }

    public class AutoLayoutClass
    {
        public int Value;
    }

    [StructLayout(LayoutKind.Sequential)]
    public class SequentialClass
    {
        public int Value;
    }

    [StructLayout(LayoutKind.Sequential)]
    public class SequentialClassWithString
    {
        public string Text;
    }

    public static class Oracles
    {
        // The classes of the table, in its order.
        public static Type[] Types()
        {
            return new Type[]
            {
                typeof(List<>),
                typeof(List<int>),
                typeof(Outer<>.Inner),
                typeof(int),
                typeof(bool),
                typeof(char),
                typeof(IntAndFloat),
                typeof(HoldsString),
                typeof(HoldsIntAndFloat),
                typeof(Colour),
                typeof(AutoLayoutClass),
                typeof(SequentialClass),
                typeof(SequentialClassWithString),
                typeof(string),
            };
        }

        // The methods of the table, in its order.
        public static MethodBase[] MethodCases()
        {
            MethodInfo identity = typeof(Methods).GetMethod("Identity");
            return new MethodBase[]
            {
                identity,
                identity.MakeGenericMethod(typeof(int)),
                typeof(Methods).GetMethod("Parameters"),
                typeof(Outer<>).GetMethod("Plain"),
                typeof(Outer<int>).GetMethod("Plain"),
                typeof(Outer<int>).GetMethod("Generic"),
                typeof(Outer<int>).GetMethod("Generic").MakeGenericMethod(typeof(string)),
                typeof(AutoLayoutClass).GetConstructor(Type.EmptyTypes),
            };
        }

        public static bool IsGenericTypeDefinition(Type type)
        {
            return type.IsGenericTypeDefinition;
        }

        public static bool IsConstructedGenericType(Type type)
        {
            return type.IsGenericType && !type.IsGenericTypeDefinition;
        }

        public static string AssemblyQualifiedName(Type type)
        {
            return type.AssemblyQualifiedName;
        }

        public static bool IsGenericMethodDefinition(MethodBase method)
        {
            return method.IsGenericMethodDefinition;
        }

        public static bool IsConstructedGenericMethod(MethodBase method)
        {
            return method.IsGenericMethod && !method.IsGenericMethodDefinition;
        }

        public static bool IsOut(int parameter)
        {
            return typeof(Methods).GetMethod("Parameters").GetParameters()[parameter].IsOut;
        }

        // The runtime's own notion of blittable, as its native-call
        // marshaller shows it: an array (or a class) of a blittable type
        // reaches native code in place, any other is copied. memmove with a
        // length of 0 returns the address it was given and touches nothing.
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(int[] a, int[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(bool[] a, bool[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(char[] a, char[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(IntAndFloat[] a, IntAndFloat[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(HoldsString[] a, HoldsString[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(HoldsIntAndFloat[] a, HoldsIntAndFloat[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(Colour[] a, Colour[] b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(AutoLayoutClass a, AutoLayoutClass b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(SequentialClass a, SequentialClass b, UIntPtr n);
        [DllImport("libc", EntryPoint = "memmove")] static extern IntPtr Address(SequentialClassWithString a, SequentialClassWithString b, UIntPtr n);

        static bool InPlace(object value, Func<IntPtr> passToNative)
        {
            GCHandle pinned = GCHandle.Alloc(value, GCHandleType.Pinned);
            try
            {
                return pinned.AddrOfPinnedObject() == passToNative();
            }
            catch (MarshalDirectiveException)
            {
                return false;
            }
            finally
            {
                pinned.Free();
            }
        }

        public static bool ReachesNativeCodeInPlace(Type type)
        {
            UIntPtr none = UIntPtr.Zero;
            if (type == typeof(int)) { var v = new int[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(bool)) { var v = new bool[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(char)) { var v = new char[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(IntAndFloat)) { var v = new IntAndFloat[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(HoldsString)) { var v = new HoldsString[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(HoldsIntAndFloat)) { var v = new HoldsIntAndFloat[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(Colour)) { var v = new Colour[1]; return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(SequentialClass)) { var v = new SequentialClass(); return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(SequentialClassWithString)) { var v = new SequentialClassWithString(); return InPlace(v, () => Address(v, v, none)); }
            if (type == typeof(AutoLayoutClass))
            {
                try { var v = new AutoLayoutClass(); Address(v, v, none); return true; }
                catch (MarshalDirectiveException) { return false; }
            }
            return false;
        }
    }
}
