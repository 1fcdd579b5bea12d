using System;
using OzmarEngine;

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
}
