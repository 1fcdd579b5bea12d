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
