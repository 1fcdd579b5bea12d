// Scripts for the script component life-cycle tests: each call is noted in
// one shared log, which the native side reads and clears.
using System;
using System.Runtime.CompilerServices;
using FixtureCalls;
using OzmarEngine;

namespace MonoBehaviourFixture
{
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyGameObjectImmediate(Component component);
    }

    public class LifeCycle : MonoBehaviour
    {
        void Awake() { Calls.Note("Awake"); }
        void OnEnable() { Calls.Note("OnEnable"); }
        void Start() { Calls.Note("Start"); }
        void Update() { Calls.Note("Update"); }
        void OnDisable() { Calls.Note("OnDisable"); }
        void OnDestroy() { Calls.Note("OnDestroy"); }
    }

    public class StartOnly : MonoBehaviour
    {
        void Awake() { Calls.Note("Awake"); }
        void OnEnable() { Calls.Note("OnEnable"); }
        void Start() { Calls.Note("Start"); }
        void OnDisable() { Calls.Note("OnDisable"); }
    }

    public class ThrowingAwake : MonoBehaviour
    {
        void Awake()
        {
            Calls.Note("Awake");
            throw new InvalidOperationException("awake failed");
        }
        void OnEnable() { Calls.Note("OnEnable"); }
        void Start() { Calls.Note("Start"); }
        void Update() { Calls.Note("Update"); }
        void OnDisable() { Calls.Note("OnDisable"); }
    }

    public class ThrowingStart : MonoBehaviour
    {
        void Start()
        {
            Calls.Note("Start");
            throw new InvalidOperationException("start failed");
        }
        void Update() { Calls.Note("Update"); }
    }

    public class DestroysItsGameObjectInOnDestroy : MonoBehaviour
    {
        void OnDestroy()
        {
            Calls.Note("OnDestroy");
            Native.DestroyGameObjectImmediate(this);
        }
    }

    public class ScriptObject : ScriptableObject
    {
        void Awake() { Calls.Note("Awake"); }
        void OnEnable() { Calls.Note("OnEnable"); }
        void OnDisable() { Calls.Note("OnDisable"); }
        void OnDisableINTERNAL() { Calls.Note("OnDisableINTERNAL"); }
        void OnDestroy() { Calls.Note("OnDestroy"); }
    }

    // Made a state machine behaviour by its script cache in the tests: the
    // animation module that tells those apart is not in the build.
    public class StateMachineProbe : ScriptableObject
    {
        void Awake() { Calls.Note("Awake"); }
        void OnEnableINTERNAL() { Calls.Note("OnEnableINTERNAL"); }
        void OnEnable() { Calls.Note("OnEnable"); }
        void OnDisable() { Calls.Note("OnDisable"); }
        void OnDisableINTERNAL() { Calls.Note("OnDisableINTERNAL"); }
    }

    // Script objects the tests give different execution orders.
    public class OrderedFirst : ScriptableObject
    {
        void OnDisable() { Calls.Note("First"); }
    }

    public class OrderedSecond : ScriptableObject
    {
        void OnDisable() { Calls.Note("Second"); }
    }

    public class OrderedThird : ScriptableObject
    {
        void OnDisable() { Calls.Note("Third"); }
    }

    public class Messages : MonoBehaviour
    {
        void OnOzmarTestIntMessage(int value) { Calls.Note("Int " + value); }
        void OnOzmarTestDisabledMessage() { Calls.Note("NotToDisabled"); }
    }

    // Script objects made by scripts themselves.
    public static class Creation
    {
        public static ScriptObject NewOnMainThread()
        {
            return new ScriptObject();
        }

        public static string NewOnWorkerThread()
        {
            string error = "(no exception)";
            var worker = new System.Threading.Thread(() =>
            {
                try
                {
                    new ScriptObject();
                }
                catch (Exception e)
                {
                    error = e.GetType().Name + ": " + e.Message;
                }
            });
            worker.Start();
            worker.Join();
            return error;
        }

        public static Type ScriptObjectType()
        {
            return typeof(ScriptObject);
        }
    }
}
