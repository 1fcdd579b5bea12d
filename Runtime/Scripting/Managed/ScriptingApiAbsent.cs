// A type the scripting API's fixture names in signatures; its assembly is
// not where the runtime looks, so those signatures cannot load.
namespace ScriptingApiAbsent
{
    public class Gone
    {
    }
}
