// Managed lists of engine objects and an internal call with an out-array of
// engine objects, for the tests of the engine-object marshallers.
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using OzmarEngine;

namespace OzmarObjectMarshallingFixture
{
    public static class Lists
    {
        // One null element, room for capacity.
        public static List<GameObject> WithCapacity(int capacity)
        {
            var list = new List<GameObject>(capacity);
            list.Add(null);
            return list;
        }

        public static int Capacity(List<GameObject> list) { return list.Capacity; }
        public static int Count(List<GameObject> list) { return list.Count; }
        public static GameObject At(List<GameObject> list, int index) { return list[index]; }
    }

    public static class Calls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void FillWithTwo(GameObject[] objects);

        // "null" or "set" per element after the internal call.
        public static string Filled(int length)
        {
            var objects = new GameObject[length];
            FillWithTwo(objects);
            string text = "";
            foreach (GameObject g in objects)
                text += (text.Length > 0 ? "," : "") + ((object)g == null ? "null" : "set");
            return text;
        }
    }
}
