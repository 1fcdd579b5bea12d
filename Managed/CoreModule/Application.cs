using System;
using System.Runtime.CompilerServices;

namespace OzmarEngine
{
    // What scripts learn of the application's life: focus changes, the frame
    // about to render and the request to quit, which every handler must
    // agree to.
    public sealed class Application
    {
        public static event Action<bool> focusChanged;
        public static event Func<bool> wantsToQuit;
        public static event Action quitting;
        // Raised each frame after the late update, before the frame renders.
        public static event Action onBeforeRender;

        Application()
        {
        }

        // Asks the player to quit with the exit code at the end of the frame;
        // wantsToQuit handlers may still refuse.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit(int exitCode);

        public static void Quit()
        {
            Quit(0);
        }

        // Withdraws a quit request, from a wantsToQuit or quitting handler.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelQuit();

        static bool Internal_ApplicationWantsToQuit()
        {
            Func<bool> handlers = wantsToQuit;
            if (handlers == null)
                return true;
            foreach (Func<bool> handler in handlers.GetInvocationList())
            {
                if (!handler())
                    return false;
            }
            return true;
        }

        static void Internal_ApplicationQuit()
        {
            Action handlers = quitting;
            if (handlers != null)
                handlers();
        }

        static void InvokeOnBeforeRender()
        {
            Action handlers = onBeforeRender;
            if (handlers != null)
                handlers();
        }

        static void InvokeFocusChanged(bool focus)
        {
            Action<bool> handlers = focusChanged;
            if (handlers != null)
                handlers(focus);
        }
    }
}
