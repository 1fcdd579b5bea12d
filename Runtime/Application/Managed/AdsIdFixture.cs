// Script delegates for the tests of the advertising-identifier requests:
// each one notes what it heard, one throws after noting.
namespace AdsIdFixture
{
    public delegate void AdsIdCallback(string advertisingId, bool trackingEnabled, string errorMessage);

    public static class Requests
    {
        static System.Text.StringBuilder heard = new System.Text.StringBuilder();

        public static AdsIdCallback Recording(string name)
        {
            return (id, tracking, error) => heard.Append(name + "(" + id + "," + tracking + "," + error + ")");
        }

        public static AdsIdCallback Throwing(string name)
        {
            return (id, tracking, error) =>
            {
                heard.Append(name + "(" + id + ")");
                throw new System.InvalidOperationException("ads id delegate threw");
            };
        }

        // What the delegates heard since the last call.
        public static string TakeHeard()
        {
            string text = heard.ToString();
            heard.Length = 0;
            return text;
        }
    }
}
