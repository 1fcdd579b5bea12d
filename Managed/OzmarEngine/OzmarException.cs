// The exception native code raises for the engine's own errors.
using System;

namespace OzmarEngine
{
    public class OzmarException : Exception
    {
        public OzmarException()
        {
        }

        public OzmarException(string message)
            : base(message)
        {
        }
    }
}
