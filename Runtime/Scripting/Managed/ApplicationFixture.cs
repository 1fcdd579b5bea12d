// Script handlers of the application's events for the tests of the
// Application proxies and quit bindings.
using OzmarEngine;

namespace ApplicationFixture
{
    public static class Handlers
    {
        static bool installed;
        static bool refuse;
        static int focusCount;
        static bool lastFocus;
        static int quittingCount;
        static System.Action throwingBeforeRender;
        static int beforeRenderCount;

        public static void Install()
        {
            if (installed)
                return;
            installed = true;
            Application.wantsToQuit += () => !refuse;
            Application.quitting += () => quittingCount++;
            Application.focusChanged += focus => { focusCount++; lastFocus = focus; };
        }

        // A before-render handler that throws, installed once and removed
        // again, so suites run later in the process get whole frames.
        public static void ThrowBeforeRender()
        {
            if (throwingBeforeRender != null)
                return;
            throwingBeforeRender = () =>
            {
                beforeRenderCount++;
                throw new System.InvalidOperationException("thrown before render");
            };
            Application.onBeforeRender += throwingBeforeRender;
        }

        public static void StopThrowingBeforeRender()
        {
            if (throwingBeforeRender == null)
                return;
            Application.onBeforeRender -= throwingBeforeRender;
            throwingBeforeRender = null;
        }

        public static int BeforeRenderCount() { return beforeRenderCount; }
        public static void Refuse(bool value) { refuse = value; }
        public static int FocusCount() { return focusCount; }
        public static bool LastFocus() { return lastFocus; }
        public static int QuittingCount() { return quittingCount; }
        public static void QuitWith(int exitCode) { Application.Quit(exitCode); }
        public static void Quit() { Application.Quit(); }
        public static void CancelQuit() { Application.CancelQuit(); }
    }
}
