using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // String fields, arrays and lists of strings.
    // Serializable: also nested in EveryFieldKindProbe.
    [System.Serializable]
    public class StringFields
    {
        public string text;
        public string other;
        public string[] texts;
        public List<string> textList;
    }

    // References to engine objects, one class and its arrays, and fields of
    // other engine classes.
    // Serializable: also nested in EveryFieldKindProbe.
    [System.Serializable]
    public class EngineObjectFields
    {
        public Texture2D texture;
        public Texture2D[] textures;
        public List<Texture2D> textureList;
        public GameObject gameObject;
        public Object anything;
    }

    // A script's serialized fields of both kinds, transferred whole.
    public class StringAndReferenceScript
    {
        public string title;
        public Texture2D icon;
    }

    // A class whose name is too long for a reference's type name.
    public class ClassNamedAtLengthTwoHundredXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
    {
    }
}
