// Script handlers of the scene manager's events for the tests of the
// SceneManager proxies: each event is noted with the scene handles.
using FixtureCalls;
using OzmarEngine.SceneManagement;

namespace SceneManagerFixture
{
    public static class Handlers
    {
        static bool installed;
        static bool throwOnUnload;

        public static void Install()
        {
            if (installed)
                return;
            installed = true;
            SceneManager.sceneLoaded += (scene, mode) => Calls.Note("Loaded " + scene.handle + " " + (int)mode);
            SceneManager.sceneUnloaded += scene =>
            {
                Calls.Note("Unloaded " + scene.handle);
                if (throwOnUnload)
                    throw new System.InvalidOperationException("thrown on unload");
            };
            SceneManager.activeSceneChanged += (previous, next) => Calls.Note("Active " + previous.handle + " " + next.handle);
        }

        public static void ThrowOnUnload(bool value)
        {
            throwOnUnload = value;
        }
    }
}
