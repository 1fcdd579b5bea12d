using System.Collections.Generic;
using OzmarEngine.TestTools;

// Methods the coverage tests run under the runtime's coverage profiler.
namespace ScriptingCoverageFixture
{
    public static class Covered
    {
        // Five points: with divisor 0 the opening brace and the first
        // statement run, the division throws, the rest never run.
        public static int PartlyRun(int divisor)
        {
            int result = 10 / divisor;
            result += 1;
            return result;
        }

        // Three points: the braces and the one statement.
        public static int NeverRun(int value)
        {
            return value * 2;
        }

        public static int CallsTheCoreLibrary()
        {
            List<int> values = new List<int>();
            values.Add(3);
            return values.Count;
        }

        [ExcludeFromCoverage]
        public static int ExcludedMethod()
        {
            return 4;
        }
    }

    [ExcludeFromCoverage]
    public static class ExcludedClass
    {
        public static int Run()
        {
            return 5;
        }
    }
}
