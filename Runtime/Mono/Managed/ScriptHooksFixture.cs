// Scripts for the message dispatch, guarded call, hook and coroutine tests:
// each call is noted in one shared log, which the native side reads and
// clears.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using FixtureCalls;
using OzmarEngine;

namespace ScriptHooksFixture
{
    // Boxed arguments for the guarded call.
    public static class Values
    {
        public static object Single(float value) { return value; }
        public static object Double(double value) { return value; }
        public static object Int(int value) { return value; }
        public static object Text(string value) { return value; }
        public static object Point(int x, int y) { return new Point { x = x, y = y }; }
        public static object Square() { return new Square(); }
    }

    public struct Point
    {
        public int x;
        public int y;
    }

    public class Shape { }
    public class Square : Shape { }

    // The engine's coroutine calls, as the script-facing bindings will make them.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Coroutine StartCoroutine(MonoBehaviour behaviour, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Coroutine StartCoroutineFrom(MonoBehaviour behaviour, IEnumerator routine);

        // As a method returning an enumerator starts it: named after the
        // method when one is given.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunReturnedEnumerator(MonoBehaviour behaviour, IEnumerator routine, string methodName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopAllCoroutines(MonoBehaviour behaviour);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(MonoBehaviour behaviour);
    }

    public class Dispatch : MonoBehaviour
    {
        void OnCollisionEnter(object collision) { Calls.Note("OnCollisionEnter " + (collision ?? "null")); }
        void OnPreRender() { Calls.Note("OnPreRender"); }
        void OnOzmarTestFloat(float value) { Calls.Note("float " + (int)(value * 1000)); }
        void OnOzmarTestBool(bool value) { Calls.Note("bool " + value); }
        void OnOzmarTestCollision2D(object collision) { Calls.Note("2D " + (collision ?? "null")); }
        void OnOzmarTestObject(GameObject target) { Calls.Note("object " + ((object)target == null ? "null" : target.GetType().Name)); }
        void OnOzmarTestManaged(Shape shape) { Calls.Note("managed " + ((object)shape == null ? "null" : shape.GetType().Name)); }

        IEnumerator OnOzmarTestRoutine()
        {
            Calls.Note("routine 0");
            yield return null;
            Calls.Note("routine 1");
        }
    }

    public class Probe : MonoBehaviour
    {
        void Start(int value) { Calls.Note("Start " + value); }
        void M(int value) { Calls.Note("M " + value); }
        // Thousandths, since this runtime cannot format floating-point numbers.
        void F(float value) { Calls.Note("F " + (int)(value * 1000)); }
        void D(double value) { Calls.Note("D " + (int)(value * 1000)); }
        void P(Point point) { Calls.Note("P " + point.x + "," + point.y); }
        void S(Shape shape) { Calls.Note("S " + shape.GetType().Name); }
        void T(string text) { Calls.Note("T " + text); }
        void O(object value) { Calls.Note("O " + value); }
        void L(long value) { Calls.Note("L " + value); }
        void Two(int a, int b) { Calls.Note("Two"); }
        void None() { Calls.Note("None"); }
    }

    public class RenderHooks : MonoBehaviour
    {
        [ImageEffectOpaque]
        [ImageEffectAfterScale]
        [ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Calls.Note("OnRenderImage"); }
        void OnRenderObject() { Calls.Note("OnRenderObject"); }
        void Start() { Calls.Note("Start"); }
    }

    public class PlainImageEffect : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Calls.Note("OnRenderImage"); }
    }

    public class AfterScaleImageEffect : MonoBehaviour
    {
        [ImageEffectAfterScale]
        [ImageEffectUsesCommandBuffer]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Calls.Note("OnRenderImage"); }
    }

    public class AudioHook : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class GUIHook : MonoBehaviour
    {
        void OnGUI() { Calls.Note("OnGUI"); }
    }

    // Each coroutine notes its steps with the frame it runs in.
    public class Routines : MonoBehaviour
    {
        static AsyncOperation s_Operation;
        static Coroutine s_Shared;

        public static void SetOperation(AsyncOperation operation) { s_Operation = operation; }

        IEnumerator YieldsNull()
        {
            Calls.Note("null 0");
            yield return null;
            Calls.Note("null 1");
            yield return null;
            Calls.Note("null 2");
        }

        IEnumerator EndsAtOnce()
        {
            Calls.Note("once");
            yield break;
        }

        IEnumerator WaitsNaN()
        {
            Calls.Note("nan 0");
            yield return new WaitForSeconds(float.NaN);
            Calls.Note("nan 1");
        }

        IEnumerator Inner()
        {
            Calls.Note("inner 0");
            yield return null;
            Calls.Note("inner 1");
        }

        IEnumerator Outer()
        {
            Calls.Note("outer 0");
            yield return Inner();
            Calls.Note("outer 1");
        }

        IEnumerator Long()
        {
            Calls.Note("long 0");
            yield return null;
            yield return null;
            Calls.Note("long 1");
        }

        IEnumerator FirstWaiter()
        {
            s_Shared = Native.StartCoroutine(this, "Long");
            yield return s_Shared;
            Calls.Note("first resumed");
        }

        IEnumerator SecondWaiter()
        {
            yield return s_Shared;
            Calls.Note("second resumed");
        }

        IEnumerator WaitsForOperation()
        {
            Calls.Note("op 0");
            yield return s_Operation;
            Calls.Note("op 1");
        }

        IEnumerator Fire()
        {
            Calls.Note("fire 0");
            yield return null;
            Calls.Note("fire 1");
        }

        IEnumerator Throws()
        {
            Calls.Note("throws");
            throw new InvalidOperationException("step failed");
        }

        IEnumerator YieldsThrowing()
        {
            Calls.Note("yields throwing");
            yield return Throws();
            Calls.Note("never");
        }

        IEnumerator WaitsForStarted()
        {
            Calls.Note("waits 0");
            yield return Native.StartCoroutineFrom(this, Inner());
            Calls.Note("waits 1");
        }

        // Each delayed-call point in turn.
        IEnumerator Points()
        {
            Calls.Note("points 0");
            yield return new WaitForEndOfFrame();
            Calls.Note("end");
            yield return new WaitForFixedUpdate();
            Calls.Note("fixed");
            yield return new WaitForEndOfFrame();
            Calls.Note("end");
        }

        IEnumerator WaitsHalfASecond()
        {
            Calls.Note("secs 0");
            yield return new WaitForSeconds(0.5f);
            Calls.Note("secs 1");
        }

        IEnumerator WaitsForDone()
        {
            Coroutine done = Native.StartCoroutine(this, "Fire");
            yield return null;
            Calls.Note("done 0");
            yield return done;
            Calls.Note("done 1");
        }

        IEnumerator DestroysItself()
        {
            Native.Destroy(this);
            return YieldsNull();
        }

        IEnumerator StopsInCurrent()
        {
            return new SelfStopping(this);
        }
    }

    // Its Current stops every coroutine of its behaviour.
    public class SelfStopping : IEnumerator
    {
        readonly MonoBehaviour m_Owner;

        public SelfStopping(MonoBehaviour owner) { m_Owner = owner; }

        public bool MoveNext()
        {
            Calls.Note("move");
            return true;
        }

        public object Current
        {
            get
            {
                Calls.Note("current stops");
                Native.StopAllCoroutines(m_Owner);
                return null;
            }
        }

        public void Reset() { }
    }

    // Starts a coroutine from its OnDisable once armed: 1 from an
    // enumerator, 2 named after its method.
    public class DisableStarter : MonoBehaviour
    {
        static int s_Armed;

        public static void Arm(int how) { s_Armed = how; }

        void OnDisable()
        {
            int how = s_Armed;
            s_Armed = 0;
            if (how != 0)
                Native.RunReturnedEnumerator(this, Fire(), how == 2 ? "Fire" : null);
        }

        IEnumerator Fire()
        {
            Calls.Note("fire 0");
            yield return null;
        }
    }
}
