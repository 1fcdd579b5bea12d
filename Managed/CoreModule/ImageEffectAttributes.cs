using System;

namespace OzmarEngine
{
    // Where a camera runs an image effect's OnRenderImage, and what it may
    // assume of its input.

    // Right after the opaque geometry, before transparent objects.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }

    // After the camera's output has been scaled to the screen.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectAfterScale : Attribute
    {
    }

    // The effect turns high-dynamic-range input into low-dynamic-range output.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }

    // The effect draws through command buffers.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectUsesCommandBuffer : Attribute
    {
    }
}
