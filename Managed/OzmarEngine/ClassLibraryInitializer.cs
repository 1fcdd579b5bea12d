namespace OzmarEngine
{
    // Called by the player once the engine assemblies are loaded, before any
    // script runs.
    public static class ClassLibraryInitializer
    {
        public static void Init()
        {
            // The class library has nothing to prepare yet; modules that need
            // start-up work add it here.
        }
    }
}
