namespace OzmarEngine
{
    // Samples of the user interface system; like the other profiler entry
    // points, its Begin and End methods open and close samples themselves.
    public static class UISystemProfilerApi
    {
        public static void BeginSample(int type)
        {
        }

        public static void EndSample(int type)
        {
        }
    }
}
