using System;
using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // A plain serializable class with an initial value its constructor sets.
    [Serializable]
    public class Inner
    {
        public int a = 42;
        public string s;
    }

    // A nested object and an array of them.
    public class Nest
    {
        public Inner i;
        public Inner[] arr;
    }

    // A list of nested objects between two sentinels.
    public class InnerListHolder
    {
        public int before;
        public List<Inner> items;
        public int after;
    }

    [Serializable]
    public struct InnerPoint
    {
        public int x;
        public int y;
    }

    [Serializable]
    public struct OuterStruct
    {
        public int before;
        public InnerPoint point;
        public int after;
    }

    // A struct in a struct in a class, with sentinels around each level, and
    // an array of structs.
    public class StructHost
    {
        public int head;
        public OuterStruct outer;
        public int tail;
        public InnerPoint[] points;
    }

    // A constructor that throws after setting its field.
    [Serializable]
    public class ThrowingConstructor
    {
        public int value;

        public ThrowingConstructor()
        {
            value = 7;
            throw new InvalidOperationException("constructor failed");
        }
    }

    public class ThrowingConstructorHost
    {
        public ThrowingConstructor nested;
    }

    // Collections of the other element kinds: strings and engine objects.
    public class OtherElementCollections
    {
        public string[] texts;
        public List<string> textList;
        public List<Texture2D> textures;
    }

    // Nested objects, arrays and lists of them at several depths, for the
    // fuzz target.
    [Serializable]
    public class Branch
    {
        public Inner leaf;
        public Inner[] leaves;
        public string name;
        public InnerPoint point;
    }

    // Serializable: also nested in EveryFieldKindProbe.
    [Serializable]
    public class NestedFuzzProbe
    {
        public int number;
        public Inner inner;
        public Inner[] inners;
        public List<Inner> innerList;
        public OuterStruct outer;
        public InnerPoint[] points;
        public List<Branch> branches;
        public string[] texts;
        public int last;
    }
}
