using System;

namespace OzmarEngine
{
    // A field that is stored although it is not public.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }
}
