// Scripts for the tests of delayed invokes, execution orders, script
// references, the thread checks and script messages: each call is noted in
// one shared log, which the native side reads and clears.
using System;
using System.Runtime.CompilerServices;
using FixtureCalls;
using OzmarEngine;

namespace ScriptServicesFixture
{
    public static class CheckedCalls
    {
        // What a checked engine call threw, noted.
        public static int NoteCheckedSendMessage()
        {
            try
            {
                Native.CheckedSendMessage();
                Calls.Note("(no exception)");
            }
            catch (Exception e)
            {
                Calls.Note(e.GetType().Name + ": " + e.Message);
            }
            return 0;
        }
    }

    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyGameObject(Component component);

        // A game object with the named script, under the component's game
        // object or, for toParent, under that one's parent.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddChild(Component component, bool toParent, string className);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddScript(Component component, string className);

        // The engine's main-thread check as every SendMessage binding makes it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CheckedSendMessage();
    }

    public static class Threads
    {
        public static string SendMessageFromWorker()
        {
            var worker = new System.Threading.Thread(() => CheckedCalls.NoteCheckedSendMessage());
            worker.Start();
            worker.Join();
            return Calls.Take();
        }
    }

    public class Invoked : MonoBehaviour
    {
        void A() { Calls.Note("A"); }
        void B() { Calls.Note("B"); }
        void Hit(int damage) { Calls.Note("Hit " + damage); }
    }

    public class Ordered : MonoBehaviour
    {
    }

    public class Enabling : MonoBehaviour
    {
        void OnEnable() { Calls.Note("OnEnable"); }
        void OnDisable() { Calls.Note("OnDisable"); }
    }

    public class OtherEnabling : MonoBehaviour
    {
        void OnEnable() { Calls.Note("OtherOnEnable"); }
        void OnDisable() { Calls.Note("OtherOnDisable"); }
    }

    public class Data : ScriptableObject
    {
    }

    public class CountedData : ScriptableObject
    {
        public int count;
    }

    public class Plain
    {
    }

    // Field initializers run inside the script constructor.
    public class FieldInitializerProbe : MonoBehaviour
    {
        int m_Probe = CheckedCalls.NoteCheckedSendMessage();
        public int Probe { get { return m_Probe; } }
    }

    public class FieldInitializerData : ScriptableObject
    {
        int m_Probe = CheckedCalls.NoteCheckedSendMessage();
        public int Probe { get { return m_Probe; } }
    }

    // Keeps the rect transform the engine last asked to reapply its driven
    // properties; the handler throws on request.
    public static class DrivenProperties
    {
        static bool installed;
        static bool throwing;
        static RectTransform last;

        public static void Install()
        {
            if (installed)
                return;
            installed = true;
            RectTransform.reapplyDrivenProperties += driven =>
            {
                last = driven;
                Calls.Note("Reapply");
                if (throwing)
                    throw new InvalidOperationException("thrown on reapply");
            };
        }

        public static void Throw(bool value) { throwing = value; }
        public static RectTransform Last() { return last; }
    }

    public class PingA : MonoBehaviour { void OnPing() { Calls.Note("A"); } }
    public class PingB : MonoBehaviour { void OnPing() { Calls.Note("B"); } }
    public class PingC : MonoBehaviour { void OnPing() { Calls.Note("C"); } }
    public class PingD : MonoBehaviour { void OnPing() { Calls.Note("D"); } }
    public class PingE : MonoBehaviour { void OnPing() { Calls.Note("E"); } }
    public class PingADerived : PingA { }
    public class Silent : MonoBehaviour { void OnOther() { Calls.Note("Other"); } }

    // Receivers that change what is being walked, or throw.
    public class AddsChild : MonoBehaviour
    {
        void OnPing()
        {
            Calls.Note("adds child");
            Native.AddChild(this, false, "PingE");
        }
    }

    public class AddsChildToParent : MonoBehaviour
    {
        void OnPing()
        {
            Calls.Note("adds to parent");
            Native.AddChild(this, true, "PingE");
        }
    }

    public class AddsComponent : MonoBehaviour
    {
        void OnPing()
        {
            Calls.Note("adds");
            Native.AddScript(this, "PingE");
        }
    }

    public class Throwing : MonoBehaviour
    {
        void OnPing()
        {
            Calls.Note("throws");
            throw new InvalidOperationException("ping failed");
        }
    }

    public class SelfDestroying : MonoBehaviour
    {
        void OnPing()
        {
            Calls.Note("Destroying");
            Native.DestroyGameObject(this);
        }
    }
}

namespace N
{
    public abstract class C : MonoBehaviour
    {
    }
}
