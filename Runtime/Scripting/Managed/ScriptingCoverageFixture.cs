using System;
using System.Collections.Generic;
using System.Reflection;
using System.Reflection.Emit;
using OzmarEngine.TestTools;

// Methods the coverage tests run under the runtime's coverage profiler.
namespace ScriptingCoverageFixture
{
    public static class Covered
    {
        // Five points: with divisor 0 the opening brace and the first
        // statement run, the division throws, the rest never run.
        public static int PartlyRun(int divisor)
        {
            int result = 10 / divisor;
            result += 1;
            return result;
        }

        // Three points: the braces and the one statement.
        public static int NeverRun(int value)
        {
            return value * 2;
        }

        public static int CallsTheCoreLibrary()
        {
            List<int> values = new List<int>();
            values.Add(3);
            return values.Count;
        }

        [ExcludeFromCoverage]
        public static int ExcludedMethod()
        {
            return 4;
        }
    }

    [ExcludeFromCoverage]
    public static class ExcludedClass
    {
        public static int Run()
        {
            return 5;
        }
    }

    // The coverage API as scripts call it; each call's result, or the
    // exception it raised, as text.
    public static class CoverageApi
    {
        delegate string Call();

        static string Outcome(Call call)
        {
            try
            {
                return call();
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ": " + e.Message;
            }
        }

        static MethodBase CoveredMethod(string name)
        {
            return typeof(Covered).GetMethod(name);
        }

        // A method object the runtime has no method for.
        static MethodBase Unresolved()
        {
            return new DynamicMethod("Unresolved", typeof(void), Type.EmptyTypes);
        }

        static string Describe(CoveredMethodStats stats, MethodBase method)
        {
            return stats.method.Name + " " + stats.totalSequencePoints + " " + stats.uncoveredSequencePoints + (stats.method == method ? " same" : " other");
        }

        static string Stats(MethodBase method)
        {
            return Outcome(delegate { return Describe(Coverage.GetStatsFor(method), method); });
        }

        static string Points(MethodBase method)
        {
            return Outcome(delegate
            {
                string text = "";
                foreach (CoveredSequencePoint point in Coverage.GetSequencePointsFor(method))
                {
                    string file = point.filename.EndsWith("ScriptingCoverageFixture.cs") ? "fixture" : point.filename;
                    text += point.method.Name + ":" + point.hitCount + ":" + file + (point.line > 0 ? " " : " no line ");
                }
                return text;
            });
        }

        static string Reset(MethodBase method)
        {
            return Outcome(delegate { Coverage.ResetFor(method); return "done"; });
        }

        public static string Enabled() { return Coverage.enabled ? "on" : "off"; }
        public static string StatsOfPartlyRun() { return Stats(CoveredMethod("PartlyRun")); }
        public static string StatsOfNeverRun() { return Stats(CoveredMethod("NeverRun")); }
        public static string StatsOfNull() { return Stats(null); }
        public static string StatsOfUnresolved() { return Stats(Unresolved()); }
        public static string PointsOfPartlyRun() { return Points(CoveredMethod("PartlyRun")); }
        public static string PointsOfNull() { return Points(null); }
        public static string ResetPartlyRun() { return Reset(CoveredMethod("PartlyRun")); }
        public static string ResetNull() { return Reset(null); }
        public static string ResetUnresolved() { return Reset(Unresolved()); }
        public static string ResetAll() { return Outcome(delegate { Coverage.ResetAll(); return "done"; }); }

        // The covered methods of Covered, in name order.
        public static string AllCovered()
        {
            return Outcome(delegate
            {
                List<string> names = new List<string>();
                foreach (CoveredMethodStats stats in Coverage.GetStatsForAllCoveredMethods())
                {
                    if (stats.method.DeclaringType == typeof(Covered))
                        names.Add(stats.method.Name + " " + stats.totalSequencePoints + " " + stats.uncoveredSequencePoints);
                }
                names.Sort();
                return string.Join(",", names.ToArray());
            });
        }
    }
}
