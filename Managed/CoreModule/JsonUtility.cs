using System;
using System.Runtime.CompilerServices;

namespace OzmarEngine
{
    // A script object's serialized fields to and from JSON text, as the
    // engine's serialization sees them.
    public static class JsonUtility
    {
        public static string ToJson(object obj)
        {
            return ToJson(obj, false);
        }

        // With prettyPrint the members stand on lines of their own.
        public static string ToJson(object obj, bool prettyPrint)
        {
            return ToJsonInternal(obj, prettyPrint);
        }

        public static T FromJson<T>(string json)
        {
            return (T)FromJsonInternal(json, null, typeof(T));
        }

        // A new instance of type, its constructor run, then filled from the text.
        public static object FromJson(string json, Type type)
        {
            return FromJsonInternal(json, null, type);
        }

        // Fills the object; fields the text does not name keep their values.
        public static void FromJsonOverwrite(string json, object objectToOverwrite)
        {
            if (objectToOverwrite == null)
                throw new ArgumentNullException("objectToOverwrite");
            FromJsonInternal(json, objectToOverwrite, objectToOverwrite.GetType());
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ToJsonInternal(object obj, bool prettyPrint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object FromJsonInternal(string json, object objectToOverwrite, Type type);
    }
}
