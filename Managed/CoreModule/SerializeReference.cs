using System;

namespace OzmarEngine
{
    // A field whose object is stored by identity, with its own class, rather
    // than by value as the declared class.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeReference : Attribute
    {
    }
}
