namespace OzmarEngine
{
    public class Texture : Object
    {
    }

    // A texture cameras and image effects render into.
    public class RenderTexture : Texture
    {
    }
}
