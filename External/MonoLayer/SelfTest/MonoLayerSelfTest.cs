// Managed side of the runtime layer's own checks: corlib only.
using System;
using System.Threading;

namespace MonoLayerSelfTest
{
    public static class Parameters
    {
        // One parameter of each passing kind, in a known order.
        public static void Mixed(out int written, ref int updated, int plain)
        {
            written = plain;
            updated += plain;
        }
    }

    public static class WorkerThread
    {
        // Returns only when the runtime lets the process survive an
        // exception nobody catches on a managed thread.
        public static int ThrowUncaught()
        {
            Thread worker = new Thread(() => { throw new InvalidOperationException("uncaught on a worker"); });
            worker.Start();
            worker.Join();
            return 1;
        }
    }
}
