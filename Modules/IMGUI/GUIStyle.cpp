#include "Modules/IMGUI/GUIStyle.h"

GUIStyle::GUIStyle()
    : m_Name(kMemString)
    , m_FontSize(0)
    , m_FontStyle(0)
    , m_Alignment(0)
    , m_WordWrap(false)
    , m_RichText(false)
    , m_TextClipping(0)
    , m_ImagePosition(0)
    , m_ContentOffset(0, 0)
    , m_FixedWidth(0)
    , m_FixedHeight(0)
    , m_StretchWidth(false)
    , m_StretchHeight(false)
{
}
