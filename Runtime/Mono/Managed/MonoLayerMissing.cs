// Referenced by the probe at compile time only.
namespace MonoLayerMissing
{
    public class Missing
    {
    }
}
