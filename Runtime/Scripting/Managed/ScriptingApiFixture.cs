// Managed shapes the scripting API's tests look at: method lookup, a user
// class named like the core library's list, constructors, internal calls
// that raise, and methods whose signatures name a type that cannot load.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using ScriptingApiAbsent;

namespace ScriptingApiFixture
{
    public class LookupBase
    {
        public void OnlyInBase()
        {
        }
    }

    public class Holder<T>
    {
        public void Pick<U>(U value)
        {
        }
    }

    public class Lookup : LookupBase
    {
        public Holder<int> IntHolder;
        public System.Collections.Generic.List<string> Names;
        public DayOfWeek Day;

        public void Instance()
        {
        }

        public static void Static()
        {
        }

        public void Pick<U>(U value)
        {
        }

        public void TwoParameters(int count, string name)
        {
        }

        public void OutAndRef(out int result, ref int value)
        {
            result = value;
        }
    }

    public class List<T>
    {
        public T[] Items;
    }

    public class UnloadableSignatures
    {
        public void Before()
        {
        }

        public void TakesGone(Gone gone)
        {
        }

        public void After()
        {
        }
    }

    public class CountingConstructor
    {
        public static int Runs;

        public CountingConstructor()
        {
            ++Runs;
        }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor()
        {
            throw new InvalidOperationException("constructor threw");
        }
    }

    public class ParameterConstructorOnly
    {
        public ParameterConstructorOnly(int value)
        {
        }
    }

    public static class Calls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RaiseArgument(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ConvertToUtf8AndBack(string text);

        // The raised exception, caught here: its type and message.
        public static string CatchRaisedArgumentException(string message)
        {
            try
            {
                RaiseArgument(message);
                return "not raised";
            }
            catch (ArgumentException exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        public static string RoundTrip(string text)
        {
            return ConvertToUtf8AndBack(text);
        }

        // A lone high surrogate: no valid UTF-16.
        public static string InvalidUtf16()
        {
            return "ab" + (char)0xD800 + "cd";
        }
    }
}
