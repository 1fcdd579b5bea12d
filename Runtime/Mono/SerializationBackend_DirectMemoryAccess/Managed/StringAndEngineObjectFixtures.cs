using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // String fields, arrays and lists of strings.
    public class StringFields
    {
        public string text;
        public string other;
        public string[] texts;
        public List<string> textList;
    }

    // References to engine objects, one class and its arrays, and fields of
    // other engine classes.
    public class EngineObjectFields
    {
        public Texture2D texture;
        public Texture2D[] textures;
        public List<Texture2D> textureList;
        public GameObject gameObject;
        public Object anything;
    }

    // A class whose name is too long for a reference's type name.
    public class ClassNamedAtLengthTwoHundredXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
    {
    }
}
