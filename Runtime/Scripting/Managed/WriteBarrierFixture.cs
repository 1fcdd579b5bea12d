using System.Runtime.InteropServices;

// The layouts the write-barrier validation reads: a reference field at
// offset 16, an integer at 24; arrays of references and of structures; a
// structure and a class whose fields leave a word uncovered; a nested class.
namespace WriteBarrierFixture
{
    public class Holder
    {
        public object reference;
        public long number;
    }

    public class Outer
    {
        public class Inner
        {
            public object reference;
        }
    }

    // An element of 16 bytes: the integer word first, then the reference.
    public struct Pair
    {
        public long number;
        public object reference;
    }

    // An element of 24 bytes whose middle word no field covers.
    [StructLayout(LayoutKind.Explicit)]
    public struct Padded
    {
        [FieldOffset(0)]
        public object reference;
        [FieldOffset(16)]
        public long number;
    }

    // Fields at 16 and 32: the word at 24 is no field's.
    [StructLayout(LayoutKind.Explicit)]
    public class Gapped
    {
        [FieldOffset(0)]
        public object reference;
        [FieldOffset(16)]
        public long number;
    }

    // Its fields' types are the array classes.
    public class Arrays
    {
        public object[] references;
        public Pair[] pairs;
        public Padded[] padded;
        public long[,] grid;
    }
}
