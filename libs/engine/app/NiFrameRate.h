// NiFrameRate: the on-screen frame counter. It samples the clock once per frame, keeps the
// last 20 sample times and shows the rounded frames per second as up to three digits
// (leading zeros hidden) through a screen texture on a camera.
#pragma once

#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/math/NiColor.h"

class NiCamera;

class NiFrameRate
{
public:
    enum
    {
        RING_SIZE = 20,
        DIGIT_COUNT = 3,
        DIGIT_WIDTH = 8,
        DIGIT_HEIGHT = 16
    };

    NiFrameRate();
    ~NiFrameRate();
    NiFrameRate(const NiFrameRate&) = delete;
    NiFrameRate& operator=(const NiFrameRate&) = delete;

    // Resets the sampling; enabled builds the digit texture (a former one is detached and
    // released first).
    void Init(bool bEnabled);
    void Shutdown();
    void AttachToCamera(NiCamera* pkCamera);
    void DetachFromCamera(NiCamera* pkCamera);
    void TakeSample();
    // Lays the digits out again when the rounded value changed since the last time.
    void UpdateDisplay();

    bool IsEnabled() const { return m_bEnabled; }
    unsigned int GetFrameRate() const { return m_uiFrameRate; }
    unsigned int GetSampleCount() const { return m_uiSamples; }
    NiScreenTexture* GetScreenTexture() const { return m_spScreenTexture; }
    NiCamera* GetCamera() const { return m_pkCamera; }
    void SetColor(const NiColorA& kColor) { m_kColor = kColor; }
    void SetPosition(short sX, short sY);

    // The glyph rows of a digit (bit 7 is the leftmost column).
    static const unsigned char* DigitGlyph(unsigned int uiDigit);

private:
    void BuildTexture();

    NiScreenTexturePtr m_spScreenTexture;
    bool m_bEnabled;
    unsigned int m_uiFrameRate;
    unsigned int m_uiShown;
    unsigned int m_uiSamples;
    bool m_bFirstSample;
    float m_fPrevious;
    float m_afRing[RING_SIZE];
    unsigned int m_uiRingIndex;
    short m_sX;
    short m_sY;
    short m_sSpacing;
    NiCamera* m_pkCamera;
    NiColorA m_kColor;
};
