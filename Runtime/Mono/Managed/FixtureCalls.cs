// Compiled into each script fixture assembly (its own copy of the type per
// assembly): the fixture's scripts note their calls in one log, which the
// native side reads and clears.
namespace FixtureCalls
{
    public static class Calls
    {
        static string s_Text = "";

        public static void Note(string call)
        {
            s_Text += (s_Text.Length == 0 ? "" : " ") + call;
        }

        public static string Take()
        {
            string text = s_Text;
            s_Text = "";
            return text;
        }
    }
}
