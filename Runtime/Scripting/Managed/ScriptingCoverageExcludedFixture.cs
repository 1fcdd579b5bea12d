using OzmarEngine.TestTools;

[assembly: ExcludeFromCoverage]

// An assembly coverage leaves out as a whole.
namespace ScriptingCoverageExcludedFixture
{
    public static class InExcludedAssembly
    {
        public static int Run()
        {
            return 6;
        }
    }
}
