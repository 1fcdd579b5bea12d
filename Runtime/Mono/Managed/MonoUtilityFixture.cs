// Managed shapes the runtime utilities' tests look at: classes laid out like
// the native message-argument structures (and one too small for its
// structure), constructors of every kind, and fields of array types.
using System;
using System.Runtime.InteropServices;

namespace MonoUtilityFixture
{
    [StructLayout(LayoutKind.Sequential)]
    public class AnimationEvent
    {
        public float time;
        public string functionName;
        public string data;
        public object objectReferenceParameter;
        public float floatParameter;
        public int intParameter;
        public int messageOptions;
        public int source;
        public object stateSender;
        public int stateInfo0, stateInfo1, stateInfo2, stateInfo3, stateInfo4, stateInfo5, stateInfo6, stateInfo7, stateInfo8;
        public int clipInstanceID;
        public float clipWeight;
    }

    [StructLayout(LayoutKind.Sequential)]
    public class Collision
    {
        public float impulseX, impulseY, impulseZ;
        public float relativeVelocityX, relativeVelocityY, relativeVelocityZ;
        public object rigidbody;
        public object collider;
        public int contactCount;
        public int[] reusedContacts;
        public int[] legacyContacts;
    }

    [StructLayout(LayoutKind.Sequential)]
    public class Collision2D
    {
        public int colliderInstanceID;
        public int otherColliderInstanceID;
        public int rigidbodyInstanceID;
        public int otherRigidbodyInstanceID;
        public float relativeVelocityX, relativeVelocityY;
        public int enabled;
        public int contactCount;
        public int[] sharedContacts;
        public int[] ownContacts;
    }

    // Shorter than a 2D collision: filling it would write past its end.
    [StructLayout(LayoutKind.Sequential)]
    public class ShortCollision2D
    {
        public int colliderInstanceID;
        public int[] sharedContacts;
    }

    public class CountedConstructor
    {
        public static int Runs;

        public CountedConstructor()
        {
            ++Runs;
        }
    }

    public class IntConstructorOnly
    {
        public static int Runs;

        public IntConstructorOnly(int value)
        {
            Runs += value;
        }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor()
        {
            throw new InvalidOperationException("constructed badly");
        }
    }

    public class Shapes
    {
        public int[] Numbers;
        public int[,] Grid;
        public string Name;
        public CountedConstructor Counted;
    }
}
