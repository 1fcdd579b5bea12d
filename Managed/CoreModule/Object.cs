using System;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // The managed wrapper of an engine object. The native side stores the
    // engine object's address in the first word after the object header and
    // clears it when the engine object goes away, so this must stay the
    // first field of the class.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        internal IntPtr m_CachedPtr;

        // A wrapper whose engine object was destroyed (or never bound)
        // compares equal to null.
        public static implicit operator bool(Object value)
        {
            return !ReferenceEquals(value, null) && value.m_CachedPtr != IntPtr.Zero;
        }

        public static bool operator ==(Object left, Object right)
        {
            bool leftNull = !left;
            bool rightNull = !right;
            if (leftNull || rightNull)
                return leftNull && rightNull;
            return ReferenceEquals(left, right);
        }

        public static bool operator !=(Object left, Object right)
        {
            return !(left == right);
        }

        public override bool Equals(object other)
        {
            Object otherObject = other as Object;
            if (other != null && ReferenceEquals(otherObject, null))
                return false;
            return this == otherObject;
        }

        public override int GetHashCode()
        {
            return m_CachedPtr.GetHashCode();
        }
    }
}
