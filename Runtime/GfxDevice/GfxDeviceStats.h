#pragma once
// The device's frame statistics; so far the screen parameters they report.

class GfxDeviceStats
{
public:
    // The screen size and the bytes per pixel of colour, depth and other buffers.
    void SetScreenParams(int width, int height, int bytesColor, int bytesDepth, int bytesOther)
    {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
        m_ScreenBytesColor = bytesColor;
        m_ScreenBytesDepth = bytesDepth;
        m_ScreenBytesOther = bytesOther;
    }

    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    int GetScreenBytesColor() const { return m_ScreenBytesColor; }
    int GetScreenBytesDepth() const { return m_ScreenBytesDepth; }
    int GetScreenBytesOther() const { return m_ScreenBytesOther; }

private:
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_ScreenBytesColor = 0;
    int m_ScreenBytesDepth = 0;
    int m_ScreenBytesOther = 0;
};
