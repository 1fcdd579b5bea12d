// Managed lists for the tests of the list-filling export utility.
using System.Collections.Generic;

namespace MarshallingFixture
{
    public static class Lists
    {
        // One element (7), room for capacity.
        public static List<int> WithCapacity(int capacity)
        {
            var list = new List<int>(capacity);
            list.Add(7);
            return list;
        }

        public static int Capacity(List<int> list) { return list.Capacity; }
        public static int Count(List<int> list) { return list.Count; }
        public static int At(List<int> list, int index) { return list[index]; }
    }
}
