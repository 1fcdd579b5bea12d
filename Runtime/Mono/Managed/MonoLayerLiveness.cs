// The object graph of the runtime layer's liveness test.
using System;

namespace MonoLayerProbe
{
    // The filter class: only its instances are reported.
    public class Tracked
    {
        public string Name;

        public Tracked(string name)
        {
            Name = name;
        }
    }

    public struct Link
    {
        public int Weight;
        public Tracked Target;
    }

    // A reaches B through an inline struct, B reaches C through an array.
    public class Node : Tracked
    {
        public Link Next;
        public object[] Children;

        public Node(string name) : base(name)
        {
        }
    }

    public static class LivenessStatics
    {
        public static Tracked Held;
    }

    // Its static constructor must not run while the statics are walked.
    public static class NeverInitialized
    {
        public static readonly Tracked Value = new Tracked("never");

        static NeverInitialized()
        {
            LivenessGraph.StaticConstructorRuns++;
        }
    }

    public static class LivenessGraph
    {
        public static int StaticConstructorRuns;

        // A, B, C and E; D is held by a static field. Only A is a root the
        // host passes; E is referenced by nothing but the returned array.
        public static Tracked[] Build()
        {
            Node a = new Node("A");
            Node b = new Node("B");
            Tracked c = new Tracked("C");
            Tracked d = new Tracked("D");
            Tracked e = new Tracked("E");
            a.Next.Weight = 1;
            a.Next.Target = b;
            b.Children = new object[] { "not tracked", c, null, new int[] { 1, 2 } };
            b.Next.Target = a; // a cycle back to the root
            LivenessStatics.Held = d;
            return new Tracked[] { a, b, c, d, e };
        }

        // More objects, held by a static array, than one reported batch holds.
        public static object[] Many;

        public static void BuildMany()
        {
            Many = new object[300];
            for (int i = 0; i < Many.Length; ++i)
                Many[i] = new object();
        }

        public static int ConstructorRuns()
        {
            return StaticConstructorRuns;
        }
    }
}
