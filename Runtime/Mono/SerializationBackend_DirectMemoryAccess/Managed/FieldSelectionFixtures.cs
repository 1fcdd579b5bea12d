using System;
using System.Collections.Generic;
using OzmarEngine;

// A composition cycle, outside any namespace as game scripts often are.
[Serializable]
public class Cyc1
{
    public Cyc2 c;
}

[Serializable]
public class Cyc2
{
    public Cyc1 c;
}

namespace SerializationFixtures
{
    public struct PlainStruct
    {
        public int value;
    }

    [Serializable]
    public struct SerializableStruct
    {
        public int value;
    }

    // One field per selection rule, in declaration order.
    public class FieldSelection
    {
        public int publicInt;
        private int privateInt;
        [SerializeField] private int privateSerialized;
        public static int publicStatic;
        public readonly int publicReadonly;
        [NonSerialized] public int publicNotSerialized;
        public Action publicDelegate;
        public Dictionary<int, int> publicDictionary;
        public List<List<int>> listOfLists;
        public int[][] arrayOfArrays;
        public FieldSelection ownType;
        [SerializeReference] public int referenceInt;
        public PlainStruct plainStruct;
        public SerializableStruct serializableStruct;
        public List<int> listOfInt;
        public float[] arrayOfFloat;

        public void Set(int number) { privateInt = number; privateSerialized = number; }
        public int Touch() { return privateInt + privateSerialized + publicReadonly; }
    }

    [SerializePrivateVariables]
    public class PrivateVariables
    {
        private int first;
        private bool second;

        public void Set(int number) { first = number; second = true; }
        public int Touch() { return second ? first : 0; }
    }

    // An engine object may hold its own type: it is kept by reference.
    public class SelfReferencingAsset : ScriptableObject
    {
        public SelfReferencingAsset next;
        public int number;
    }

    public class BaseBehaviour : MonoBehaviour
    {
        public int baseField;
    }

    public class DerivedBehaviour : BaseBehaviour
    {
        public int derivedField;
    }

    public class CallbackReceiver : ISerializationCallbackReceiver
    {
        public int value;
        public void OnBeforeSerialize() { }
        public void OnAfterDeserialize() { }
    }

    public enum LongEnum : long
    {
        First,
    }

    public enum ShortEnum : short
    {
        First,
    }

    public class EnumFields
    {
        public LongEnum wide;
        public ShortEnum narrow;
    }

    public class Empty
    {
    }
}
