using System;
using OzmarEngine;

namespace SerializationFixtures.Hosts
{
    // The script of the host tests: its constructor sets a and built.
    public class Probe : MonoBehaviour
    {
        public int a = 7;
        public string s;
        public Vector3 v;
        [NonSerialized] public bool built = true;

        public void Touch()
        {
            a = 11;
        }

        public void Fail()
        {
            throw new InvalidOperationException("probe method failed");
        }
    }

    public abstract class AbstractProbe : MonoBehaviour
    {
        public int a;
    }

    public class ThrowingProbe : MonoBehaviour
    {
        public int a = 5;

        public ThrowingProbe()
        {
            throw new InvalidOperationException("probe constructor failed");
        }
    }
}

// A script outside any namespace.
public class GlobalProbe : MonoBehaviour
{
    public int a;
}
