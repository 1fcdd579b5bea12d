using System.Collections.Generic;
using OzmarEngine.TestTools;

// Methods the coverage tests run under the runtime's coverage profiler.
namespace ScriptingCoverageFixture
{
    public static class Covered
    {
        public static int PartlyRun(bool take)
        {
            int result = 1;
            if (take)
            {
                result = 2;
            }
            return result;
        }

        public static int NeverRun(int value)
        {
            int doubled = value * 2;
            return doubled;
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
