#pragma once
// An image filter a camera runs on its rendered image: a component's
// function with the camera's source and destination, at one of three points.

namespace Ozmar
{
    class Component;
}
class RenderTexture;

typedef void (*ImageFilterFunction)(Ozmar::Component* component, RenderTexture* source, RenderTexture* destination);

enum ImageFilterPoint
{
    kImageFilterPointOpaque = 0, // after the opaque geometry
    kImageFilterPointDefault = 1, // after everything is drawn
    kImageFilterPointAfterScale = 2, // after the output is scaled to the screen
};

struct ImageFilter
{
    Ozmar::Component* component = nullptr;
    ImageFilterFunction function = nullptr;
    bool transformsToLDR = false;
    bool usesCommandBuffer = false;
    ImageFilterPoint point = kImageFilterPointDefault;

    // A filter is known by its component and function.
    bool Matches(const ImageFilter& other) const { return component == other.component && function == other.function; }
};
