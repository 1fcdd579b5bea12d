using System.Collections;
using OzmarEngine;

// Classes whose methods the scripting profiler names and samples.
public class Player : MonoBehaviour
{
    public static int updates;

    public void Update()
    {
        ++updates;
    }
}

public class Gun : MonoBehaviour
{
    public IEnumerator Fire()
    {
        yield return null;
    }
}

namespace ScriptingProfilerFixture
{
    public class Plain
    {
        public int calls;

        public void Call()
        {
            ++calls;
        }
    }

    public static class Sampled
    {
        public static int calls;

        // Each of these runs for the first time in one test only.
        public static void FirstForStaticConstructorsOnly()
        {
            ++calls;
            ++WithStaticConstructor.value;
        }

        public static void FirstForDeepProfiling()
        {
            OzmarEngine.Profiling.Profiler.BeginSample("work");
            calls += (int)OzmarEngine.Profiling.Profiler.GetTotalAllocatedMemory();
            OzmarEngine.Profiling.Profiler.EndSample();
        }
    }

    public static class WithStaticConstructor
    {
        public static int value;

        static WithStaticConstructor()
        {
            value = 1;
        }
    }
}
