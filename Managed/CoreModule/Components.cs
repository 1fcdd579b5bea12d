using System.Runtime.CompilerServices;

namespace OzmarEngine
{
    public class Component : Object
    {
    }

    public class Behaviour : Component
    {
    }

    public class MonoBehaviour : Behaviour
    {
    }

    public class ScriptableObject : Object
    {
        // A script that runs new itself gets its native object here; one the
        // engine creates is bound before this runs.
        public ScriptableObject()
        {
            CreateScriptableObject(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CreateScriptableObject(ScriptableObject self);
    }

    public sealed class GameObject : Object
    {
    }

    public class Transform : Component
    {
    }

    public sealed class Camera : Behaviour
    {
    }

    public class TextAsset : Object
    {
    }
}
