// Job structs and native containers as game scripts write them, for the
// tests of job reflection data, script-scheduled jobs and compiled jobs.
using System;
using Ozmar.Collections;
using Ozmar.Collections.LowLevel.Unsafe;
using Ozmar.Jobs;
using Ozmar.Jobs.LowLevel.Unsafe;
using Ozmar.Thrax.LowLevel;

namespace ScriptJobsFixture
{
    public delegate void ExecuteJobFunction<T>(ref T data, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex) where T : struct;

    [NativeContainer, NativeContainerSupportsDeallocateOnJobCompletion]
    public struct TestArray
    {
        public IntPtr m_Buffer;
        public int m_Length;
        public int m_AllocatorLabel;
    }

    [NativeContainer, NativeContainerIsReadOnly]
    public struct ReadOnlyArray
    {
        public IntPtr m_Buffer;
        public int m_Length;
    }

    [NativeContainer]
    public struct PlainArray
    {
        public IntPtr m_Buffer;
        public int m_Length;
    }

    [NativeContainer, NativeContainerIsAtomicWriteOnly]
    public struct AtomicArray
    {
        public IntPtr m_Buffer;
    }

    [NativeContainer, NativeContainerIsAtomicWriteOnly, NativeContainerSupportsMinMaxWriteRestriction]
    public struct ConflictingArray
    {
        public IntPtr m_Buffer;
    }

    [NativeContainer, NativeContainerNeedsThreadIndex]
    public struct PerThreadArray
    {
        public IntPtr m_Buffer;
        public int m_ThreadIndex;
    }

    [NativeContainer, NativeContainerNeedsThreadIndex]
    public struct NoThreadIndexArray
    {
        public IntPtr m_Buffer;
    }

    [NativeContainer, NativeContainerSupportsDeallocateOnJobCompletion]
    public struct UnnamedBufferArray
    {
        public IntPtr m_Pointer;
        public int m_AllocatorLabel;
    }

    [NativeContainer, NativeContainerSupportsDeferredConvertListToArray]
    public struct DeferredArray
    {
        public IntPtr m_Buffer;
        public int m_Length;
    }

    public enum Colour
    {
        Red,
    }

    public struct Inner
    {
        public int first;
        [NativeSetThreadIndex] public int threadIndex;
        public PerThreadArray perThread;
    }

    public class Outer
    {
        public struct Nested
        {
            public string text;
        }

        public struct Plain
        {
            public int value;
        }
    }

    public static class Registration
    {
        // The message of the refusal, "" when the type was accepted.
        public static string TryRegister(Type type, int jobType)
        {
            try
            {
                JobsUtility.CreateJobReflectionData(type, type, (JobType)jobType, null, null, null);
                return "";
            }
            catch (InvalidOperationException e)
            {
                return "InvalidOperationException: " + e.Message;
            }
        }

        public static Type TypeOf(string name)
        {
            return Type.GetType(name);
        }
    }

    // Writes, for a single job, its thread index and whether it sees itself
    // executing; for a parallel-for, each index's thread index.
    public unsafe struct WriteJob
    {
        public IntPtr output;
        public int callMainThreadApi;
        [NativeSetThreadIndex] public int threadIndex;
        [ReadOnly, DeallocateOnJobCompletion] public TestArray buffer;

        public static void Execute(ref WriteJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
            int* output = (int*)job.output;
            if (job.callMainThreadApi != 0)
                JobsUtility.JobCompilerEnabled = true;
            if (jobIndex < 0)
            {
                output[0] = job.threadIndex;
                output[1] = JobsUtility.IsExecutingJob ? 1 : 0;
                output[2] = -1;
                return;
            }
            int begin;
            int end;
            while (JobsUtility.GetWorkStealingRange(ref ranges, jobIndex, out begin, out end))
            {
                for (int i = begin; i < end; ++i)
                    output[i] = job.threadIndex;
            }
        }

        public static IntPtr Reflection(int jobType)
        {
            return JobsUtility.CreateJobReflectionData(typeof(WriteJob), (JobType)jobType, new ExecuteJobFunction<WriteJob>(Execute));
        }

        static WriteJob Make(IntPtr output, IntPtr buffer, int label, int callMainThreadApi)
        {
            WriteJob job = new WriteJob();
            job.output = output;
            job.callMainThreadApi = callMainThreadApi;
            job.buffer.m_Buffer = buffer;
            job.buffer.m_AllocatorLabel = label;
            return job;
        }

        public static JobHandle Schedule(IntPtr reflection, IntPtr output, IntPtr buffer, int label, int mode, int callMainThreadApi)
        {
            WriteJob job = Make(output, buffer, label, callMainThreadApi);
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), (ScheduleMode)mode);
            return JobsUtility.Schedule(ref parameters);
        }

        public static JobHandle ScheduleParallelFor(IntPtr reflection, IntPtr output, int length, int batch, IntPtr buffer, int label, int mode)
        {
            WriteJob job = Make(output, buffer, label, 0);
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), (ScheduleMode)mode);
            return JobsUtility.ScheduleParallelFor(ref parameters, length, batch);
        }

        public static JobHandle ScheduleAfter(IntPtr reflection, IntPtr output, JobHandle dependency)
        {
            WriteJob job = Make(output, IntPtr.Zero, 0, 0);
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, dependency, ScheduleMode.Batched);
            return JobsUtility.Schedule(ref parameters);
        }

        public static JobHandle Combine(JobHandle a, JobHandle b, JobHandle c)
        {
            return JobHandle.CombineDependencies(JobHandle.CombineDependencies(a, b), c);
        }

        public static JobHandle CombineThree(JobHandle a, JobHandle b, JobHandle c)
        {
            return JobHandle.CombineDependencies(a, b, c);
        }

        // handles points at count fences.
        public static JobHandle CombineMany(IntPtr handles, int count)
        {
            return JobHandle.CombineDependencies(handles, count);
        }

        public static void Complete(JobHandle handle)
        {
            handle.Complete();
        }
    }

    // The calling thread's active job index as the engine holds it; the
    // tests register it.
    public static class JobIndices
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern int Active();
    }

    // Each run writes its thread index beside the active job index the
    // engine holds for it, at the run's job index (0 for a single job), and
    // then raises the done flag.
    public unsafe struct ThreadIndexJob
    {
        public IntPtr output;
        public IntPtr done;
        [NativeSetThreadIndex] public int threadIndex;

        public static void Execute(ref ThreadIndexJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
            int* output = (int*)job.output;
            int slot = jobIndex < 0 ? 0 : jobIndex;
            output[2 * slot] = job.threadIndex;
            output[2 * slot + 1] = JobIndices.Active();
            System.Threading.Interlocked.Increment(ref *(int*)job.done);
        }

        // A parallel-for job runs once per index of its ranges.
        public static JobHandle Schedule(IntPtr output, IntPtr done, int parallelForLength)
        {
            JobType type = parallelForLength > 0 ? JobType.ParallelFor : JobType.Single;
            IntPtr reflection = JobsUtility.CreateJobReflectionData(typeof(ThreadIndexJob), type, new ExecuteJobFunction<ThreadIndexJob>(Execute));
            ThreadIndexJob job = new ThreadIndexJob();
            job.output = output;
            job.done = done;
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), ScheduleMode.Batched);
            if (parallelForLength > 0)
                return JobsUtility.ScheduleParallelFor(ref parameters, parallelForLength, 1);
            return JobsUtility.Schedule(ref parameters);
        }
    }

    // Run by other engine systems on their own thread through the shared-data
    // entry: two or three structs at once through execute kinds 1 and 2. Each
    // writes, from its first struct's output on: every struct's value and
    // thread index, both arguments, whether the ranges are a null reference,
    // and the job index.
    public unsafe struct SharedDataJob
    {
        public IntPtr output;
        public int value;
        [NativeSetThreadIndex] public int threadIndex;

        public delegate void ExecuteTwoFunction(ref SharedDataJob first, ref SharedDataJob second, IntPtr argument1, IntPtr argument2, ref JobRanges ranges, int jobIndex);
        public delegate void ExecuteThreeFunction(ref SharedDataJob first, ref SharedDataJob second, ref SharedDataJob third, IntPtr argument1, IntPtr argument2, ref JobRanges ranges, int jobIndex);

        static void Single(ref SharedDataJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
        }

        static void Write(int* output, ref int at, ref SharedDataJob job)
        {
            output[at++] = job.value;
            output[at++] = job.threadIndex;
        }

        static void Finish(int* output, int at, IntPtr argument1, IntPtr argument2, ref JobRanges ranges, int jobIndex)
        {
            output[at++] = (int)argument1;
            output[at++] = (int)argument2;
            fixed (JobRanges* address = &ranges)
                output[at++] = address == null ? 1 : 0;
            output[at] = jobIndex;
        }

        static void Two(ref SharedDataJob first, ref SharedDataJob second, IntPtr argument1, IntPtr argument2, ref JobRanges ranges, int jobIndex)
        {
            int* output = (int*)first.output;
            int at = 0;
            Write(output, ref at, ref first);
            Write(output, ref at, ref second);
            Finish(output, at, argument1, argument2, ref ranges, jobIndex);
        }

        static void Three(ref SharedDataJob first, ref SharedDataJob second, ref SharedDataJob third, IntPtr argument1, IntPtr argument2, ref JobRanges ranges, int jobIndex)
        {
            int* output = (int*)first.output;
            int at = 0;
            Write(output, ref at, ref first);
            Write(output, ref at, ref second);
            Write(output, ref at, ref third);
            Finish(output, at, argument1, argument2, ref ranges, jobIndex);
        }

        public static IntPtr Reflection()
        {
            return JobsUtility.CreateJobReflectionData(typeof(SharedDataJob), JobType.Single, new ExecuteJobFunction<SharedDataJob>(Single),
                new ExecuteTwoFunction(Two), new ExecuteThreeFunction(Three));
        }
    }

    // A parallel-for job with nothing to free: every index writes 1.
    public unsafe struct NoBufferJob
    {
        public IntPtr output;

        public static void Execute(ref NoBufferJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
            int begin;
            int end;
            while (JobsUtility.GetWorkStealingRange(ref ranges, jobIndex, out begin, out end))
            {
                for (int i = begin; i < end; ++i)
                    ((int*)job.output)[i] = 1;
            }
        }

        public static JobHandle ScheduleParallelFor(IntPtr output, int length)
        {
            IntPtr reflection = JobsUtility.CreateJobReflectionData(typeof(NoBufferJob), JobType.ParallelFor, new ExecuteJobFunction<NoBufferJob>(Execute));
            NoBufferJob job = new NoBufferJob();
            job.output = output;
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), ScheduleMode.Batched);
            return JobsUtility.ScheduleParallelFor(ref parameters, length, 1);
        }

        // The length is read from the list when the job starts.
        public static JobHandle ScheduleDeferred(IntPtr output, IntPtr list)
        {
            IntPtr reflection = JobsUtility.CreateJobReflectionData(typeof(NoBufferJob), JobType.ParallelFor, new ExecuteJobFunction<NoBufferJob>(Execute));
            NoBufferJob job = new NoBufferJob();
            job.output = output;
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), ScheduleMode.Run);
            return JobsUtility.ScheduleParallelForDeferArraySize(ref parameters, 3, list, IntPtr.Zero);
        }
    }

    // A job over transforms: each job index counts the sorted positions of
    // its range, read from the transform variant's extra block (the array,
    // then its job count, total length and per-job ranges).
    public unsafe struct TransformJob
    {
        public IntPtr output;

        public static void Execute(ref TransformJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
            uint* perJob = *(uint**)((byte*)additionalPtr + 16);
            for (uint i = perJob[2 * jobIndex]; i < perJob[2 * jobIndex + 1]; ++i)
                System.Threading.Interlocked.Increment(ref ((int*)job.output)[i]);
        }

        public static JobHandle Schedule(IntPtr output, IntPtr transformAccessArray)
        {
            IntPtr reflection = JobsUtility.CreateJobReflectionData(typeof(TransformJob), JobType.ParallelFor, new ExecuteJobFunction<TransformJob>(Execute));
            TransformJob job = new TransformJob();
            job.output = output;
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), ScheduleMode.Run);
            return JobsUtility.ScheduleParallelForTransform(ref parameters, transformAccessArray);
        }
    }

    // Run through the compiled library's function when the compiler service
    // supplied it; the script delegate writes -1.
    public unsafe struct CompiledJob
    {
        public IntPtr output;
        public int abort;
        [NativeSetThreadIndex] public int threadIndex;
        [DeallocateOnJobCompletion] public TestArray buffer;

        public static void Execute(ref CompiledJob job, IntPtr additionalPtr, IntPtr bufferRangePatchData, ref JobRanges ranges, int jobIndex)
        {
            ((int*)job.output)[0] = -1;
        }

        public static IntPtr Reflection()
        {
            return JobsUtility.CreateJobReflectionData(typeof(CompiledJob), JobType.Single, new ExecuteJobFunction<CompiledJob>(Execute));
        }

        public static JobHandle Schedule(IntPtr reflection, IntPtr output, int abort, IntPtr buffer, int label, int mode)
        {
            CompiledJob job = new CompiledJob();
            job.output = output;
            job.abort = abort;
            job.buffer.m_Buffer = buffer;
            job.buffer.m_AllocatorLabel = label;
            JobScheduleParameters parameters = new JobScheduleParameters((IntPtr)(&job), reflection, default(JobHandle), (ScheduleMode)mode);
            return JobsUtility.Schedule(ref parameters);
        }

        public static Delegate ExecuteDelegate()
        {
            return new ExecuteJobFunction<CompiledJob>(Execute);
        }

        public static string Signature()
        {
            return ThraxCompilerService.GetMethodSignature(typeof(CompiledJob).GetMethod("Execute"));
        }
    }

    // A script's batch query, through a call the test registers.
    public static class BatchQueries
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern void ScheduleThreeCommands(int maxHits, int resultCount);
    }

    public static class Methods
    {
        public static void NoArguments()
        {
        }

        public static int TwoArguments(int count, string name)
        {
            return count;
        }

        public static Delegate NoArgumentsDelegate()
        {
            return new Action(NoArguments);
        }

        public static string SignatureOf(string name)
        {
            return ThraxCompilerService.GetMethodSignature(typeof(Methods).GetMethod(name));
        }

        public static int RequestDelegate()
        {
            return ThraxCompilerService.CompileAsyncDelegateMethod(new Action(NoArguments), null);
        }

        public static object NotADelegate()
        {
            return new object();
        }

        // Objects whose get_Method the compiler service calls as a delegate's:
        // one hands back no method, one throws.
        public class NoMethod
        {
            public System.Reflection.MethodInfo Method
            {
                get { return null; }
            }
        }

        public class ThrowingMethod
        {
            public System.Reflection.MethodInfo Method
            {
                get { throw new InvalidOperationException("no method"); }
            }
        }

        public static object NoMethodObject()
        {
            return new NoMethod();
        }

        public static object ThrowingMethodObject()
        {
            return new ThrowingMethod();
        }

        // What scripts see of the player's initialisation and disassembly:
        // the internal call's own result ("null" when it gave none), the
        // public Initialize, the disassembly and IsInitialized.
        public static string InitializationAndDisassembly()
        {
            System.Reflection.MethodInfo initializeInternal = typeof(ThraxCompilerService).GetMethod("InitializeInternal",
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            object error = initializeInternal.Invoke(null, new object[] { "/no/such/folder", null });
            string disassembly = ThraxCompilerService.GetDisassembly(new Action(NoArguments), "options");
            return "[" + (error == null ? "null" : (string)error) + "] " + ThraxCompilerService.Initialize("/no/such/folder", null) + " ["
                + (disassembly == null ? "null" : disassembly) + "] " + ThraxCompilerService.IsInitialized;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern int RegisteredByTheTest();
    }
}
