using System;
using System.Collections.Generic;

namespace SerializationFixtures
{
    // A class's first field, a list and an array, where the runtime puts them.
    public class LayoutProbe
    {
        public int first;
        public List<int> list = new List<int>();
        public int[] numbers;
    }

    // Something kept only through a field of a rooted object.
    [Serializable]
    public class Payload
    {
        public int number;
        public string text;
    }

    public class PayloadHolder
    {
        public Payload payload;
    }

    // A fixed-size buffer: the assembly is compiled with unsafe code allowed.
    public unsafe struct FixedBufferProbe
    {
        public fixed int values[4];
    }
}
