// Classes for the object search, destruction and component search tests,
// built as the assembly of the native test module "ObjectSearchFixture", so
// that its engine class is the class of the native test component.
using System.Collections.Generic;

namespace OzmarEngine
{
    // Implemented by an engine component's class and by a script class.
    public interface IShape
    {
    }

    // The class of the native test component ShapeComponent.
    public class ShapeComponent : Component, IShape
    {
    }
}

namespace ObjectSearchFixture
{
    public class Marker : OzmarEngine.MonoBehaviour
    {
    }

    public class BaseScript : OzmarEngine.MonoBehaviour
    {
    }

    public class DerivedScript : BaseScript
    {
    }

    public class ShapeScript : OzmarEngine.MonoBehaviour, OzmarEngine.IShape
    {
    }

    public class Settings : OzmarEngine.ScriptableObject
    {
    }

    // Lists of a given capacity for the searches that fill one.
    public static class Lists
    {
        public static List<OzmarEngine.IShape> Shapes(int capacity)
        {
            return new List<OzmarEngine.IShape>(capacity);
        }

        public static List<OzmarEngine.Component> Components(int capacity)
        {
            return new List<OzmarEngine.Component>(capacity);
        }
    }
}
