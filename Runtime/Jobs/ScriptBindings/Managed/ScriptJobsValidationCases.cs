// One job struct per validation case, each named MyJob in a namespace that
// names the case: messages name the job type.
using System;
using Ozmar.Collections;
using Ozmar.Collections.LowLevel.Unsafe;
using ScriptJobsFixture;

namespace StringField { public struct MyJob { public int value; public string text; } }
namespace ClassField { public struct MyJob { public object reference; } }
namespace NullOnSchedule { public struct MyJob { public int value; [NativeSetClassTypeToNullOnSchedule] public string text; } }
namespace BothAccess { public struct MyJob { [ReadOnly, WriteOnly] public PlainArray array; } }
namespace PlainWritten { public struct MyJob { public PlainArray array; } }
namespace PlainReadOnly { public struct MyJob { [ReadOnly] public PlainArray array; } }
namespace PlainInitOnly { public struct MyJob { public readonly PlainArray array; } }
namespace PlainNoParallelRestriction { public struct MyJob { [NativeDisableParallelForRestriction] public PlainArray array; } }
namespace PlainNoSafetyRestriction { public struct MyJob { [NativeDisableContainerSafetyRestriction] public PlainArray array; } }
namespace ReadOnlyContainer { public struct MyJob { public ReadOnlyArray array; } }
namespace AtomicContainer { public struct MyJob { public AtomicArray array; } }
namespace ConflictingContainer { public struct MyJob { public ConflictingArray array; } }
namespace NestedWritten { public struct Holder { public PlainArray array; } public struct MyJob { public int value; public Holder holder; } }
namespace LongThreadIndex { public struct MyJob { [NativeSetThreadIndex] public long index; } }
namespace StaticThreadIndex { public struct MyJob { public int value; [NativeSetThreadIndex] public static int index; } }
namespace NoThreadIndex { public struct MyJob { public NoThreadIndexArray array; } }
namespace NoDeallocateSupport { public struct MyJob { [DeallocateOnJobCompletion] public PlainArray array; } }
namespace UnnamedBuffer { public struct MyJob { [DeallocateOnJobCompletion] public UnnamedBufferArray array; } }

// Fields never inspected, and the offsets of every list the walk fills.
namespace Layout
{
    public unsafe struct MyJob
    {
        public Colour colour;           // 0
        public IntPtr pointer;          // 8
        public int* raw;                // 16
        public double number;           // 24
        public Inner inner;             // 32: first, threadIndex 36, perThread 40 (m_ThreadIndex 48)
        [DeallocateOnJobCompletion] public TestArray buffer;  // 56: m_Buffer 56, m_AllocatorLabel 68
        public DeferredArray deferred;  // 72
        [NativeSetClassTypeToNullOnSchedule] public string cleared; // 88
    }
}
