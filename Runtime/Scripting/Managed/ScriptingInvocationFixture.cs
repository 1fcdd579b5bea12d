using System;
using System.Runtime.CompilerServices;
using OzmarEngine;
using OzmarEngine.Experimental.LowLevel;

// Methods the invocation and exception-logging tests call from native code.
namespace ScriptingInvocationFixture
{
    public interface IMarker {}
    public class Base {}
    public class Derived : Base, IMarker {}

    public class ThrowingConstructor
    {
        public ThrowingConstructor()
        {
            throw new InvalidOperationException("constructor threw");
        }
    }

    // Reading its message throws, so the engine's extractor throws too.
    public class UnreadableException : Exception
    {
        public override string Message
        {
            get { throw new NotSupportedException("no message"); }
        }
    }

    // Named like the core library's exception; reading its message
    // dereferences null.
    namespace Unreadable
    {
        public class InvalidOperationException : Exception
        {
            public override string Message
            {
                get { string missing = null; return missing.Trim(); }
            }
        }
    }

    public class Calls
    {
        public static int calls;

        public static void Empty() {}
        public static void OneParameter(int a) {}
        public static void FiveParameters(int a, int b, int c, int d, int e) {}
        public static void TakesBase(Base value) {}
        public static void TakesMarker(IMarker value) {}
        public static int Add(int a, int b) { return a + b; }
        public static bool ReturnsTrue() { return true; }
        public static object NewDerived() { return new Derived(); }
        public static void MakeDerived(out object value) { value = new Derived(); }
        public int Instance() { return 7; }

        // The compiled code of a method of this class.
        public static IntPtr CodeAddressOf(string name)
        {
            return typeof(Calls).GetMethod(name).MethodHandle.GetFunctionPointer();
        }

        public static bool ThrowsBeforeReturningTrue()
        {
            ++calls;
            if (calls > 0)
                throw new InvalidOperationException("thrown on purpose");
            return true;
        }

        public static void ThrowsUnreadable()
        {
            throw new UnreadableException();
        }

        public static void ThrowsUnreadableInvalidOperation()
        {
            throw new Unreadable.InvalidOperationException();
        }
    }

    public static class Handlers
    {
        public static int offered;

        public static void InstallAccepting()
        {
            offered = 0;
            Debug.exceptionHandler = (exception, context) => { ++offered; return true; };
        }

        public static void InstallThrowing()
        {
            offered = 0;
            Debug.exceptionHandler = (exception, context) => { ++offered; throw new ArgumentException("handler threw"); };
        }

        public static void Remove()
        {
            Debug.exceptionHandler = null;
        }
    }

    // Script-supplied player loops.
    public static class Loops
    {
        public struct Counting {}
        public struct Throwing {}

        public static int counted;

        public static void InstallCountingLoop()
        {
            counted = 0;
            PlayerLoopSystem root = new PlayerLoopSystem();
            root.subSystemList = new PlayerLoopSystem[] {
                MakeSystem(typeof(Counting), Count),
                MakeSystem(typeof(Throwing), Throw),
                MakeSystem(typeof(Counting), Count),
            };
            PlayerLoop.SetPlayerLoop(root);
        }

        // One system that reports, through the test's internal call, the
        // temporary allocator it runs with.
        public static void InstallTempMemoryLoop()
        {
            PlayerLoopSystem root = new PlayerLoopSystem();
            root.subSystemList = new PlayerLoopSystem[] {
                MakeSystem(typeof(Counting), NoteTempAllocator),
            };
            PlayerLoop.SetPlayerLoop(root);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NoteTempAllocator();

        public static int DefaultLoopEntryCount()
        {
            return Count(PlayerLoop.GetDefaultPlayerLoop());
        }

        public static string FirstPhaseOfTheDefaultLoop()
        {
            return PlayerLoop.GetDefaultPlayerLoop().subSystemList[0].type.Name;
        }

        static PlayerLoopSystem MakeSystem(Type type, PlayerLoopSystem.UpdateFunction update)
        {
            PlayerLoopSystem system = new PlayerLoopSystem();
            system.type = type;
            system.updateDelegate = update;
            return system;
        }

        static int Count(PlayerLoopSystem system)
        {
            int count = 1;
            if (system.subSystemList != null)
            {
                foreach (PlayerLoopSystem child in system.subSystemList)
                    count += Count(child);
            }
            return count;
        }

        static void Count()
        {
            ++counted;
        }

        static void Throw()
        {
            throw new InvalidOperationException("system threw");
        }
    }
}
