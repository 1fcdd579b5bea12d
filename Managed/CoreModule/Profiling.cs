namespace OzmarEngine.Profiling
{
    // Script samples. Begin and End open and close a profiler sample
    // themselves, so the scripting profiler never samples them as calls.
    // The native side of each comes with the profiler's script bindings.
    public static class Profiler
    {
        public static void BeginSample(string name)
        {
        }

        public static void EndSample()
        {
        }

        public static long GetTotalAllocatedMemory()
        {
            return 0;
        }
    }

    public class CustomSampler
    {
        public void Begin()
        {
        }

        public void End()
        {
        }
    }
}

namespace Ozmar.Profiling
{
    // A marker scripts create once and sample around a block of code.
    public struct ProfilerMarker
    {
        public void Begin()
        {
        }

        public void End()
        {
        }

        public AutoScope Auto()
        {
            return new AutoScope();
        }

        public struct AutoScope : System.IDisposable
        {
            public void Dispose()
            {
            }
        }
    }
}
