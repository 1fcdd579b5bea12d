using System;
using System.Collections.Generic;
using FixtureCalls;
using OzmarEngine;

namespace SerializationFixtures
{
    // One field of each engine value class, single and in collections.
    [Serializable]
    public class EngineValueFields
    {
        public Gradient gradient;
        public AnimationCurve curve;
        public RectOffset offset;
        public GUIStyle style;
        public Gradient[] gradients;
        public AnimationCurve[] curves;
        public RectOffset[] offsets;
        public List<RectOffset> offsetList;
        public GUIStyle[] styles;
    }

    // A style that notes each refresh with its own name and the names every
    // style of the last made holder has at that moment.
    public class RecordingStyle : GUIStyle
    {
        void InternalOnAfterDeserialize()
        {
            RecordingStyle[] all = RecordingStyleFields.last != null ? RecordingStyleFields.last.styles : null;
            string[] names = new string[all != null ? all.Length : 0];
            for (int i = 0; i < names.Length; ++i)
                names[i] = all[i] == null ? "null" : all[i].name;
            Calls.Note(name + "[" + string.Join(",", names) + "]");
        }
    }

    [Serializable]
    public class RecordingStyleFields
    {
        public static RecordingStyleFields last;

        public RecordingStyle style;
        public RecordingStyle[] styles;

        public RecordingStyleFields()
        {
            last = this;
        }
    }

    // A wrapper class whose constructor throws before it has a native value.
    public class BrokenStyle
    {
        internal IntPtr m_Ptr;

        public BrokenStyle()
        {
            throw new InvalidOperationException("no style");
        }
    }

    [Serializable]
    public class BrokenStyleFields
    {
        public BrokenStyle style;
        public BrokenStyle[] styles;
    }

    // The curve's script interface end to end.
    public static class CurveScript
    {
        public static string Exercise()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(2, 20), new Keyframe(1, 10));
            string result = curve.length + " " + curve[0].time;
            result += " " + curve.AddKey(3, 30);
            result += " " + curve.MoveKey(0, new Keyframe(2.5f, 25));
            curve.RemoveKey(2);
            Keyframe[] keys = curve.keys;
            result += " " + keys.Length + " " + keys[0].value + " " + keys[1].value;
            curve.keys = new Keyframe[] { new Keyframe(5, 1) };
            result += " " + curve.length + " " + curve.Equals(new AnimationCurve(new Keyframe(5, 1)));
            try
            {
                curve.RemoveKey(7);
            }
            catch (IndexOutOfRangeException)
            {
                result += " out-of-range";
            }
            RectOffset offset = new RectOffset(1, 2, 3, 4);
            result += " " + offset.left + offset.right + offset.top + offset.bottom;
            GUIStyle style = new GUIStyle();
            style.name = "box";
            return result + " " + style.name;
        }
    }
}
