using System;

namespace OzmarEngine.SceneManagement
{
    public enum LoadSceneMode
    {
        Single = 0,
        Additive = 1,
    }

    // A scene of the player, known by its native handle (0: no scene).
    public struct Scene
    {
        int m_Handle;

        internal Scene(int handle)
        {
            m_Handle = handle;
        }

        public int handle
        {
            get { return m_Handle; }
        }
    }

    // What scripts hear of the player's scenes: a scene loaded, unloaded, or
    // made the active one. The native scene manager raises these.
    public class SceneManager
    {
        public static event Action<Scene, LoadSceneMode> sceneLoaded;
        public static event Action<Scene> sceneUnloaded;
        public static event Action<Scene, Scene> activeSceneChanged;

        SceneManager()
        {
        }

        static void Internal_SceneLoaded(Scene scene, LoadSceneMode mode)
        {
            Action<Scene, LoadSceneMode> handlers = sceneLoaded;
            if (handlers != null)
                handlers(scene, mode);
        }

        static void Internal_SceneUnloaded(Scene scene)
        {
            Action<Scene> handlers = sceneUnloaded;
            if (handlers != null)
                handlers(scene);
        }

        static void Internal_ActiveSceneChanged(Scene previousActiveScene, Scene newActiveScene)
        {
            Action<Scene, Scene> handlers = activeSceneChanged;
            if (handlers != null)
                handlers(previousActiveScene, newActiveScene);
        }
    }
}
