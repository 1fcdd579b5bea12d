// Classes for the object search, destruction and component search tests,
// built as the assembly of the native test module "ObjectSearchFixture", so
// that its engine class is the class of the native test component.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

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

        // What the list itself reports: its count, and whether its first
        // place takes an item its element type allows.
        public static int Count(System.Collections.IList list)
        {
            return list.Count;
        }

        public static bool TakesAtFirstPlace(System.Collections.IList list, object item)
        {
            try
            {
                list[0] = item;
                return true;
            }
            catch (ArrayTypeMismatchException)
            {
                return false;
            }
        }
    }

    // A search raised into the script: the fast path with no type.
    public static class Raising
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object FirstComponentOfNoType(IntPtr gameObject);

        public static string Catch(IntPtr gameObject)
        {
            try
            {
                FirstComponentOfNoType(gameObject);
                return "nothing thrown";
            }
            catch (ArgumentException exception)
            {
                return "ArgumentException: " + exception.Message;
            }
        }
    }
}
