// Engine-module classes for the native-type map and the class-table tests,
// built as the assembly of the native test module "ScriptingManagerFixture".
namespace OzmarEngine
{
    // The class of the native test type Base; Derived under it has none.
    public class Base : Object
    {
    }

    // Named like a native type under Base, but no engine object.
    public class NotAnEngineObject
    {
    }

    // Two native types of this one name, in different native namespaces.
    public class Twin : Object
    {
    }

    // Nested names.
    public class Outer
    {
        public class Inner
        {
            public class Deep
            {
                public static void Touch()
                {
                }
            }
        }

        public class inner2
        {
        }
    }
}

namespace OzmarEngine.Audio
{
    // Found before the Video class of the same name.
    public class Media : OzmarEngine.Object
    {
    }
}

namespace OzmarEngine.Video
{
    public class Media : OzmarEngine.Object
    {
    }
}
