namespace OzmarEngine
{
    // A font asset that text is drawn with.
    public class Font : Object
    {
    }
}
