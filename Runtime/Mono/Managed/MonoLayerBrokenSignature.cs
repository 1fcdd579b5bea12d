// A method whose signature names a type from an assembly that is not
// shipped beside the probe, so its signature cannot be loaded.
namespace MonoLayerProbe
{
    public static class BrokenSignature
    {
        public static void TakesMissing(MonoLayerMissing.Missing value)
        {
        }

        public static void Fine()
        {
        }
    }
}
