// The engine's own exception class, as the scripting API's tests need it
// from an assembly named "OzmarEngine".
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
