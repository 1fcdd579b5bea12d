// Script classes for the script asset tests: a namespaced class, a class of
// the same name elsewhere, nested classes, an ordered class and one without
// a namespace.
using OzmarEngine;

namespace N
{
    public class C : MonoBehaviour
    {
        public void Update() { }
    }

    public class Outer : MonoBehaviour
    {
        public class Inner : MonoBehaviour
        {
        }
    }

    [DefaultExecutionOrder(-20)]
    public class Ordered : MonoBehaviour
    {
        public void Update() { }
    }

    public class Asset : ScriptableObject
    {
    }
}

namespace Other
{
    public class C : MonoBehaviour
    {
    }
}

namespace Deep
{
    public class A
    {
        public class B
        {
            public class C : MonoBehaviour
            {
            }
        }
    }
}

public class P : MonoBehaviour
{
}
