// Scripts calling the core bindings the way game scripts do, for the tests
// of the core binding table.
using OzmarEngine;

namespace CoreBindingsFixture
{
    public static class Calls
    {
        public static void Log(string text)
        {
            Debug.Log(text);
        }

        public static void LogNull()
        {
            Debug.Log(null);
        }

        public static void LogNumber()
        {
            Debug.Log(42);
        }

        // Moves the component's object along x and gives its transform.
        public static Transform MoveAlongX(Component component, float distance)
        {
            Transform transform = component.transform;
            Vector3 position = transform.position;
            position.x += distance;
            transform.position = position;
            return transform;
        }

        public static Transform TransformOf(Component component)
        {
            return component.transform;
        }
    }
}
