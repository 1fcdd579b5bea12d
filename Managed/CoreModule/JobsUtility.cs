// The low-level job interface: reflection data of a job type, scheduling a
// job struct in its four forms, the index ranges a parallel job takes its
// work from, and the job system's switches.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Ozmar.Jobs.LowLevel.Unsafe
{
    public enum ScheduleMode
    {
        Run = 0,
        Batched = 1,
    }

    public enum JobType
    {
        Single = 0,
        ParallelFor = 1,
    }

    // The work-stealing ranges of a parallel job, in the native layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct JobRanges
    {
        public int BatchSize;
        public int NumJobs;
        public int TotalIterationCount;
        public int ChunkCount;
        public int BatchesPerChunk;
        public IntPtr Cursors;
        public IntPtr CurrentChunks;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct JobScheduleParameters
    {
        public JobHandle Dependency;
        public int ScheduleMode;
        public IntPtr ReflectionData;
        public IntPtr JobDataPtr;

        public JobScheduleParameters(IntPtr jobData, IntPtr reflectionData, JobHandle dependency, ScheduleMode scheduleMode)
        {
            Dependency = dependency;
            JobDataPtr = jobData;
            ReflectionData = reflectionData;
            ScheduleMode = (int)scheduleMode;
        }
    }

    public static class JobsUtility
    {
        public const int MaxJobThreadCount = 128;

        public static JobHandle Schedule(ref JobScheduleParameters parameters)
        {
            JobHandle handle;
            Schedule_Injected(ref parameters, out handle);
            return handle;
        }

        public static JobHandle ScheduleParallelFor(ref JobScheduleParameters parameters, int arrayLength, int innerloopBatchCount)
        {
            JobHandle handle;
            ScheduleParallelFor_Injected(ref parameters, arrayLength, innerloopBatchCount, out handle);
            return handle;
        }

        public static JobHandle ScheduleParallelForDeferArraySize(ref JobScheduleParameters parameters, int innerloopBatchCount, IntPtr listData, IntPtr listDataAtomicSafetyHandle)
        {
            JobHandle handle;
            ScheduleParallelForDeferArraySize_Injected(ref parameters, innerloopBatchCount, listData, listDataAtomicSafetyHandle, out handle);
            return handle;
        }

        public static JobHandle ScheduleParallelForTransform(ref JobScheduleParameters parameters, IntPtr transformAccessArray)
        {
            JobHandle handle;
            ScheduleParallelForTransform_Injected(ref parameters, transformAccessArray, out handle);
            return handle;
        }

        public static IntPtr CreateJobReflectionData(Type type, JobType jobType, object managedJobFunction0, object managedJobFunction1 = null, object managedJobFunction2 = null)
        {
            return CreateJobReflectionData(type, type, jobType, managedJobFunction0, managedJobFunction1, managedJobFunction2);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern IntPtr CreateJobReflectionData(Type wrapperJobType, Type userJobType, JobType jobType, object managedJobFunction0, object managedJobFunction1, object managedJobFunction2);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetWorkStealingRange(ref JobRanges ranges, int jobIndex, out int beginIndex, out int endIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PatchBufferMinMaxRanges(IntPtr bufferRangePatchData, IntPtr jobdata, int startIndex, int rangeSize);

        public static extern bool IsExecutingJob
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool JobDebuggerEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool JobCompilerEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Schedule_Injected(ref JobScheduleParameters parameters, out JobHandle handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScheduleParallelFor_Injected(ref JobScheduleParameters parameters, int arrayLength, int innerloopBatchCount, out JobHandle handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScheduleParallelForDeferArraySize_Injected(ref JobScheduleParameters parameters, int innerloopBatchCount, IntPtr listData, IntPtr listDataAtomicSafetyHandle, out JobHandle handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ScheduleParallelForTransform_Injected(ref JobScheduleParameters parameters, IntPtr transformAccessArray, out JobHandle handle);
    }
}
