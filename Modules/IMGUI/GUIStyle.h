#pragma once
// The native value of an immediate-mode GUI style: its name, the look of its
// eight states, its insets, font and text layout. Textures and fonts are held
// as references to any object (their classes are not in this build yet) but
// stored under their own type names.

#include "Modules/IMGUI/RectOffset.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/UnbuiltClassReference.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"

#include <stdint.h>

// One state of a style (normal, hovered, ...): background and text colour.
struct GUIStyleState
{
    PPtr<Object> background;
    ColorRGBAf textColor = ColorRGBAf(0, 0, 0, 1);

    DECLARE_SERIALIZE(GUIStyleState)
};

template<class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    TransferUnbuiltClassReference(transfer, background, "m_Background", "PPtr<Texture2D>");
    transfer.Transfer(textColor, "m_TextColor");
}

class GUIStyle
{
public:
    // Unnamed, opaque black text in every state; every other member zero,
    // false or no object.
    GUIStyle();

    core::string m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Object> m_Font;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    int32_t m_Alignment;
    bool m_WordWrap;
    bool m_RichText;
    int32_t m_TextClipping;
    int32_t m_ImagePosition;
    Vector2f m_ContentOffset;
    float m_FixedWidth;
    float m_FixedHeight;
    bool m_StretchWidth;
    bool m_StretchHeight;

    DECLARE_SERIALIZE(GUIStyle)
};

template<class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    TransferUnbuiltClassReference(transfer, m_Font, "m_Font", "PPtr<Font>");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
