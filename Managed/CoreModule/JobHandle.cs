// A scheduled job's fence as scripts hold it: the job group and its version,
// the native fence's layout.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Ozmar.Jobs
{
    [StructLayout(LayoutKind.Sequential)]
    public struct JobHandle
    {
        internal IntPtr jobGroup;
        internal ulong version;

        public void Complete()
        {
            if (jobGroup == IntPtr.Zero)
                return;
            ScheduleBatchedJobsAndComplete(ref this);
        }

        public bool IsCompleted
        {
            get { return ScheduleBatchedJobsAndIsCompleted(ref this); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ScheduleBatchedJobs();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScheduleBatchedJobsAndComplete(ref JobHandle job);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool ScheduleBatchedJobsAndIsCompleted(ref JobHandle job);

        public static JobHandle CombineDependencies(JobHandle job0, JobHandle job1)
        {
            JobHandle combined;
            CombineDependenciesInternal2_Injected(ref job0, ref job1, out combined);
            return combined;
        }

        public static JobHandle CombineDependencies(JobHandle job0, JobHandle job1, JobHandle job2)
        {
            JobHandle combined;
            CombineDependenciesInternal3_Injected(ref job0, ref job1, ref job2, out combined);
            return combined;
        }

        // jobs points at count handles.
        public static JobHandle CombineDependencies(IntPtr jobs, int count)
        {
            JobHandle combined;
            CombineDependenciesInternalPtr_Injected(jobs, count, out combined);
            return combined;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CombineDependenciesInternal2_Injected(ref JobHandle job0, ref JobHandle job1, out JobHandle combined);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CombineDependenciesInternal3_Injected(ref JobHandle job0, ref JobHandle job1, ref JobHandle job2, out JobHandle combined);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CombineDependenciesInternalPtr_Injected(IntPtr jobs, int count, out JobHandle combined);
    }
}
