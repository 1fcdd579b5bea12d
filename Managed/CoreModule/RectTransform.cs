namespace OzmarEngine
{
    // The transform of user-interface layout: a rectangle laid out against
    // its parent's by anchors and a pivot.
    public sealed class RectTransform : Transform
    {
        public delegate void ReapplyDrivenProperties(RectTransform driven);

        // Raised when the native side has laid the rectangle out again, so
        // that what drives its properties can apply them once more.
        public static event ReapplyDrivenProperties reapplyDrivenProperties;

        RectTransform()
        {
        }

        static void SendReapplyDrivenProperties(RectTransform driven)
        {
            ReapplyDrivenProperties handlers = reapplyDrivenProperties;
            if (handlers != null)
                handlers(driven);
        }
    }
}
