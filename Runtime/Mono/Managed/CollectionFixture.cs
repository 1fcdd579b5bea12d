// Scripts that hold engine objects in the ways the unused-asset collection
// must see through: a field of a script component, a static field, a local
// of a running coroutine.
using System.Collections;
using FixtureCalls;
using OzmarEngine;

namespace ScriptServicesFixture
{
    public class Holder : MonoBehaviour
    {
        public Object held;

        public IEnumerator HoldWhileWaiting(Object waitingWith)
        {
            Object local = waitingWith;
            yield return null;
            held = local;
        }
    }

    public class HeldData : ScriptableObject
    {
    }

    public class NoticedData : ScriptableObject
    {
        void OnDisable() { Calls.Note("OnDisable"); }
    }

    public static class CollectionStatics
    {
        public static Object held;

        public static void Hold(Object value) { held = value; }
        public static void SetField(Holder holder, Object value) { holder.held = value; }
    }
}
