// Static methods the run-on-load manager's tests list: each writes its name
// into a record the test takes back.
using System;

namespace RunOnLoadFixture
{
    public static class Record
    {
        static string log = "";

        public static void Add(string entry) { log += (log.Length > 0 ? "," : "") + entry; }

        public static string Take()
        {
            string taken = log;
            log = "";
            return taken;
        }
    }

    public static class EngineSide
    {
        public static void First() { Record.Add("engine"); }
    }

    public static class GameSide
    {
        public static void Run() { Record.Add("game"); }
        public static void Again() { Record.Add("again"); }
        public static void Throw()
        {
            Record.Add("throw");
            throw new InvalidOperationException("thrown on load");
        }
    }
}
