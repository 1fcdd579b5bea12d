using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine
{
    // One key of a float curve: its time and value, the slopes on either
    // side, and the weights of the tangents when weighted.
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InTangent;
        float m_OutTangent;
        int m_WeightedMode;
        float m_InWeight;
        float m_OutWeight;

        public Keyframe(float time, float value) : this(time, value, 0, 0)
        {
        }

        public Keyframe(float time, float value, float inTangent, float outTangent)
        {
            m_Time = time;
            m_Value = value;
            m_InTangent = inTangent;
            m_OutTangent = outTangent;
            m_WeightedMode = 0;
            m_InWeight = 1.0f / 3.0f;
            m_OutWeight = 1.0f / 3.0f;
        }

        public float time { get { return m_Time; } set { m_Time = value; } }
        public float value { get { return m_Value; } set { m_Value = value; } }
        public float inTangent { get { return m_InTangent; } set { m_InTangent = value; } }
        public float outTangent { get { return m_OutTangent; } set { m_OutTangent = value; } }
        public float inWeight { get { return m_InWeight; } set { m_InWeight = value; } }
        public float outWeight { get { return m_OutWeight; } set { m_OutWeight = value; } }
    }

    // A float curve over time. The keys live in a native curve this object
    // owns: made by the constructor, freed when the object is collected.
    [StructLayout(LayoutKind.Sequential)]
    public class AnimationCurve : IEquatable<AnimationCurve>
    {
        internal IntPtr m_Ptr;

        public AnimationCurve(params Keyframe[] keys)
        {
            m_Ptr = Internal_Create(keys);
        }

        public AnimationCurve()
        {
            m_Ptr = Internal_Create(null);
        }

        ~AnimationCurve()
        {
            Internal_Destroy(m_Ptr);
            m_Ptr = IntPtr.Zero;
        }

        // The keys sorted by time; setting drops keys of no finite time.
        public Keyframe[] keys
        {
            get
            {
                Keyframe[] result = new Keyframe[length];
                GetKeysInto(result);
                return result;
            }
            set { SetKeys(value); }
        }

        public Keyframe this[int index]
        {
            get
            {
                Keyframe key;
                GetKey_Injected(index, out key);
                return key;
            }
        }

        public extern int length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A key at the time with tangents that keep the curve smooth; its index.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int AddKey(float time, float value);

        // The key's new index after it moved to its time.
        public int MoveKey(int index, Keyframe key)
        {
            return MoveKey_Injected(index, ref key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveKey(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SmoothTangents(int index, float weight);

        public bool Equals(AnimationCurve other)
        {
            if (ReferenceEquals(other, null))
                return false;
            return ReferenceEquals(this, other) || Internal_Equals(m_Ptr, other.m_Ptr);
        }

        public override bool Equals(object other)
        {
            return Equals(other as AnimationCurve);
        }

        public override int GetHashCode()
        {
            return m_Ptr.GetHashCode();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Internal_Create(Keyframe[] keys);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Destroy(IntPtr ptr);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_Equals(IntPtr a, IntPtr b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetKeys(Keyframe[] keys);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetKeysInto(Keyframe[] keys);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetKey_Injected(int index, out Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int MoveKey_Injected(int index, ref Keyframe key);
    }
}
