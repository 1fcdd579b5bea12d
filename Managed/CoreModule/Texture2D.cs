namespace OzmarEngine
{
    // A two-dimensional texture asset.
    public class Texture2D : Texture
    {
    }
}
