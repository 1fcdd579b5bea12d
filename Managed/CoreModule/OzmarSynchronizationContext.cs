using System;
using System.Collections.Generic;
using System.Threading;

namespace OzmarEngine
{
    // Continuations posted from any thread run on the main thread when the
    // player executes the queued tasks.
    public sealed class OzmarSynchronizationContext : SynchronizationContext
    {
        struct WorkRequest
        {
            public SendOrPostCallback callback;
            public object state;
            public ManualResetEvent done;
        }

        readonly List<WorkRequest> m_Queue = new List<WorkRequest>();
        readonly int m_MainThreadId;

        OzmarSynchronizationContext(int mainThreadId)
        {
            m_MainThreadId = mainThreadId;
        }

        public override void Post(SendOrPostCallback callback, object state)
        {
            lock (m_Queue)
                m_Queue.Add(new WorkRequest { callback = callback, state = state });
        }

        // On the main thread at once; from another thread it waits until the
        // main thread has run it.
        public override void Send(SendOrPostCallback callback, object state)
        {
            if (Thread.CurrentThread.ManagedThreadId == m_MainThreadId)
            {
                callback(state);
                return;
            }
            using (ManualResetEvent done = new ManualResetEvent(false))
            {
                lock (m_Queue)
                    m_Queue.Add(new WorkRequest { callback = callback, state = state, done = done });
                done.WaitOne();
            }
        }

        public override SynchronizationContext CreateCopy()
        {
            return this;
        }

        void Exec()
        {
            WorkRequest[] work;
            lock (m_Queue)
            {
                work = m_Queue.ToArray();
                m_Queue.Clear();
            }
            foreach (WorkRequest request in work)
            {
                // One failing continuation does not drop the others.
                try
                {
                    request.callback(request.state);
                }
                catch (Exception exception)
                {
                    Console.Error.WriteLine(exception);
                }
                finally
                {
                    if (request.done != null)
                        request.done.Set();
                }
            }
        }

        // Called on the main thread when the player starts.
        public static void InitializeSynchronizationContext()
        {
            if (Current == null)
                SetSynchronizationContext(new OzmarSynchronizationContext(Thread.CurrentThread.ManagedThreadId));
        }

        // Called on the main thread by the player loop.
        public static void ExecuteTasks()
        {
            OzmarSynchronizationContext context = Current as OzmarSynchronizationContext;
            if (context != null)
                context.Exec();
        }
    }
}
