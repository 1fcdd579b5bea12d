// Managed lists, class records and internal calls for the tests of the
// marshallers and export utilities; the callers catch what the native side
// raises and hand back its type and message.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace MarshallingFixture
{
    public static class Lists
    {
        // One element (7), room for capacity.
        public static List<int> WithCapacity(int capacity)
        {
            var list = new List<int>(capacity);
            list.Add(7);
            return list;
        }

        public static int Capacity(List<int> list) { return list.Capacity; }
        public static int Count(List<int> list) { return list.Count; }
        public static int At(List<int> list, int index) { return list[index]; }
    }

    [StructLayout(LayoutKind.Sequential)]
    public class Event
    {
        public float time;
        public int value;
    }

    public static class Calls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int SumEventValues(Event[] events);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Event[] MakeEvents(int count);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void FillWithoutElementClass(float[] values);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int CopyToNative(float[] values);

        static string Described(Exception e) { return e.GetType().Name + ": " + e.Message; }

        public static Event[] Events(int count, int nullIndex)
        {
            var events = new Event[count];
            for (int i = 0; i < count; ++i)
                events[i] = i == nullIndex ? null : new Event { time = i, value = 10 * (i + 1) };
            return events;
        }

        public static string Sum(int count, int nullIndex)
        {
            try { return SumEventValues(count < 0 ? null : Events(count, nullIndex)).ToString(); }
            catch (Exception e) { return Described(e); }
        }

        public static string Made(int count)
        {
            string text = "";
            foreach (Event e in MakeEvents(count))
                text += (text.Length > 0 ? "," : "") + (int)(e.time * 10) + "/" + e.value;
            return text;
        }

        public static string FillWithoutClass()
        {
            var values = new float[4];
            try { FillWithoutElementClass(values); return "filled"; }
            catch (Exception e) { return Described(e); }
        }

        public static string CopyNull()
        {
            try { return CopyToNative(null).ToString(); }
            catch (Exception e) { return Described(e); }
        }
    }
}
