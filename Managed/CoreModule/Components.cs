using System.Runtime.CompilerServices;

namespace OzmarEngine
{
    public class Component : Object
    {
        // The transform of the game object the component is on.
        public extern Transform transform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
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
        // In world space.
        public Vector3 position
        {
            get { Vector3 value; get_position_Injected(out value); return value; }
            set { set_position_Injected(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_position_Injected(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void set_position_Injected(ref Vector3 value);
    }

    public sealed class Camera : Behaviour
    {
    }

    public class TextAsset : Object
    {
        public TextAsset() : this("")
        {
        }

        // Only a script's own new runs this: the engine binds the assets it
        // loads without a constructor.
        public TextAsset(string text)
        {
            Internal_CreateInstance(this, text);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateInstance(TextAsset self, string text);
    }
}
