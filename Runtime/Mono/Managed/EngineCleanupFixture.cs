// Garbage for the clean-up after a scene load: an array a static field
// holds until LetGo, watched by a weak reference.
using System;

namespace EngineCleanupFixture
{
    public static class AfterLoadGarbage
    {
        static object held;
        static WeakReference watched;

        public static void Make()
        {
            held = new byte[4096];
            watched = new WeakReference(held);
        }

        public static void LetGo()
        {
            held = null;
        }

        public static bool IsAlive()
        {
            return watched != null && watched.IsAlive;
        }
    }
}
