using System;
using OzmarEngine;

namespace SerializationFixtures
{
    // Stands in for the GUI module's style class.
    [Serializable]
    public class GUIStyleStandIn
    {
        public int fontSize;
        [NonSerialized] public int refreshes;

        void InternalOnAfterDeserialize()
        {
            ++refreshes;
        }
    }

    // Nothing to serialize and no callbacks.
    [Serializable]
    public class NothingToSerialize
    {
        public static int shared;
        [NonSerialized] public int skipped;
    }

    // Counts its callbacks and keeps the values each one saw.
    [Serializable]
    public class CallbackCounter : ISerializationCallbackReceiver
    {
        public int number;
        public float ratio;

        [NonSerialized] public int beforeSerializeCalls;
        [NonSerialized] public int afterDeserializeCalls;
        [NonSerialized] public int numberSeenAfterDeserialize;
        [NonSerialized] public float ratioSeenAfterDeserialize;
        // Set by the test: the value OnBeforeSerialize gives number.
        [NonSerialized] public int numberToWrite;
        [NonSerialized] public bool setNumberBeforeSerialize;

        public void OnBeforeSerialize()
        {
            ++beforeSerializeCalls;
            if (setNumberBeforeSerialize)
                number = numberToWrite;
        }

        public void OnAfterDeserialize()
        {
            ++afterDeserializeCalls;
            numberSeenAfterDeserialize = number;
            ratioSeenAfterDeserialize = ratio;
        }
    }

    // Both callbacks throw; its fields must still be transferred.
    [Serializable]
    public class ThrowingCallbacks : ISerializationCallbackReceiver
    {
        public int number;
        [NonSerialized] public int calls;

        public void OnBeforeSerialize()
        {
            ++calls;
            throw new InvalidOperationException("before serialize failed");
        }

        public void OnAfterDeserialize()
        {
            ++calls;
            throw new InvalidOperationException("after deserialize failed");
        }
    }
}

namespace SerializationFixtures.Identity
{
    public class A
    {
        public class B
        {
            public class C
            {
            }
        }
    }
}
