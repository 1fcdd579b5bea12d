using System;

namespace OzmarEngine
{
    // Every private field of the class is stored.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
