using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OzmarEngine.TestTools
{
    // One sequence point of a method and how often it ran. The native side
    // writes these fields in place: their order and sizes are its contract.
    [StructLayout(LayoutKind.Sequential)]
    public struct CoveredSequencePoint
    {
        public MethodBase method;
        public uint ilOffset;
        public uint hitCount;
        public string filename;
        public uint line;
        public uint column;
    }

    // A method's sequence points, and how many of them never ran.
    [StructLayout(LayoutKind.Sequential)]
    public struct CoveredMethodStats
    {
        public MethodBase method;
        public int totalSequencePoints;
        public int uncoveredSequencePoints;
    }

    // The code coverage the player collects when started with coverage on.
    // A method that does not resolve raises an ArgumentException; with
    // coverage off every call but enabled raises an InvalidOperationException.
    public static class Coverage
    {
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static CoveredSequencePoint[] GetSequencePointsFor(MethodBase method)
        {
            return GetSequencePointsFor_Internal(method);
        }

        public static CoveredMethodStats GetStatsFor(MethodBase method)
        {
            CoveredMethodStats stats;
            GetStatsFor_Internal_Injected(method, out stats);
            return stats;
        }

        public static void ResetFor(MethodBase method)
        {
            ResetFor_Internal(method);
        }

        // Every method of the current domain with at least one point run.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern CoveredMethodStats[] GetStatsForAllCoveredMethods();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetAll();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern CoveredSequencePoint[] GetSequencePointsFor_Internal(MethodBase method);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ResetFor_Internal(MethodBase method);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetStatsFor_Internal_Injected(MethodBase method, out CoveredMethodStats ret);
    }
}
