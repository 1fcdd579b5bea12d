using System;
using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // The JSON utility's own example.
    public class JsonBasic
    {
        public int intField = 5;
        public string stringField = "Hello";
    }

    // Classes data must not make new instances of; each counts its constructions.
    public class JsonBehaviour : MonoBehaviour
    {
        public static int constructed;
        public int value;

        public JsonBehaviour()
        {
            ++constructed;
        }
    }

    public abstract class JsonAbstract
    {
        public int value;
    }

    public interface IJsonInterface
    {
    }

    public class JsonGeneric<T>
    {
        public T value;
    }

    // A nested class, an array and a list of it, between sentinels whose
    // constructor values show what the text left alone.
    [Serializable]
    public class JsonElement
    {
        public static int constructed;
        public int a = 42;
        public string s = "made";

        public JsonElement()
        {
            ++constructed;
        }
    }

    public class JsonHost
    {
        public int head = 7;
        public JsonElement single;
        public JsonElement[] elements;
        public List<JsonElement> elementList;
        public InnerPoint[] points;
        public int tail = 9;
    }

    // What the scripts see of the utility: a result's class name, or the
    // exception's class, its message or parameter name.
    public static class JsonCalls
    {
        static string Describe(Exception e)
        {
            ArgumentNullException missing = e as ArgumentNullException;
            if (missing != null)
                return "ArgumentNullException " + missing.ParamName;
            return e.GetType().Name + ": " + e.Message;
        }

        public static string FromJson(string json, string typeName)
        {
            try
            {
                object result = JsonUtility.FromJson(json, typeof(JsonCalls).Assembly.GetType(typeName));
                return result == null ? "null" : result.GetType().Name;
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static int BehaviourConstructions()
        {
            return JsonBehaviour.constructed;
        }

        public static string FromJsonOverwrite(string json, object target)
        {
            try
            {
                JsonUtility.FromJsonOverwrite(json, target);
                return "ok";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string ToJson(object obj, bool prettyPrint)
        {
            try
            {
                return JsonUtility.ToJson(obj, prettyPrint);
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }
    }
}
