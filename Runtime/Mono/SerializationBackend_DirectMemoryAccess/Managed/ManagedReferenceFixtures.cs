using System;
using System.Collections.Generic;
using OzmarEngine;

namespace SerializationFixtures
{
    // What reference fields are declared with: any serializable class
    // implementing it may be stored.
    public interface IShape
    {
    }

    // Its initializer runs only in a constructor: reading leaves 0 where
    // the data has no radius.
    [Serializable]
    public class Circle : IShape
    {
        public int radius = 42;
    }

    [Serializable]
    public class Square : IShape
    {
        public int side;
    }

    // Not serializable: no entry is ever made of it.
    public class UnmarkedShape : IShape
    {
        public int side;
    }

    // A shape holding an engine object, for the remapping pass.
    [Serializable]
    public class TexturedShape : IShape
    {
        public Texture2D texture;
    }

    // A shape referring to another: cycles and entries met inside entries.
    [Serializable]
    public class LinkedShape : IShape
    {
        public int value;
        [SerializeReference] public IShape next;
    }

    public class ShapePair
    {
        [SerializeReference] public IShape first;
        [SerializeReference] public IShape second;
        public int after;
    }

    public class NullShapeHost
    {
        [SerializeReference] public IShape only;
    }

    // A reference declared with a concrete class.
    public class CircleHost
    {
        [SerializeReference] public Circle circle;
    }

    public class NoReferenceHost
    {
        public int number;
        public Inner inner;
    }

    public class ShapeListHost
    {
        [SerializeReference] public List<IShape> shapes;
    }

    public class ShapeArrayHost
    {
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public IShape single;
        public int after;
    }

    // Keeps what its reference field held when OnAfterDeserialize ran.
    public class ShapeCallbackHost : ISerializationCallbackReceiver
    {
        [SerializeReference] public IShape first;
        [NonSerialized] public IShape seenAfterDeserialize;
        [NonSerialized] public int afterDeserializeCalls;

        public void OnBeforeSerialize()
        {
        }

        public void OnAfterDeserialize()
        {
            ++afterDeserializeCalls;
            seenAfterDeserialize = first;
        }
    }

    // Every kind of field, references included, for the fuzz target.
    public class ReferenceFuzzProbe
    {
        public int number;
        [SerializeReference] public IShape first;
        public Inner inner;
        [SerializeReference] public IShape[] shapes;
        [SerializeReference] public List<IShape> shapeList;
        public string text;
        [SerializeReference] public IShape last;
        public int after;
    }
}
