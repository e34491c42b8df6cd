/*
 * Measures the frame rate from a ring of clock times and shows it as three textured digits on a
 * camera's screen. Init(true) builds the digit texture and AttachToCamera hands it to the camera;
 * from then on TakeSample updates the rate and UpdateDisplay copies it into the screen rectangles.
 * Init detaches an enabled display from its camera, so AttachToCamera has to follow each
 * Init(true).
 */
#include "libs/engine/app/NiFrameRate.h"

#include "libs/engine/app/NiAppClock.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <cstring>

namespace
{
// Our digit shapes, 8 x 16, one byte per row.
const unsigned char g_aaucDigits[10][NiFrameRate::DIGIT_HEIGHT] = {
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x18, 0x38, 0x78, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x06, 0x06, 0x0C, 0x18, 0x30, 0x60, 0x66, 0x7E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x06, 0x06, 0x1C, 0x06, 0x06, 0x06, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x0C, 0x1C, 0x3C, 0x6C, 0xCC, 0xFE, 0x0C, 0x0C, 0x0C, 0x1E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x7E, 0x60, 0x60, 0x60, 0x7C, 0x06, 0x06, 0x06, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x1C, 0x30, 0x60, 0x60, 0x7C, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x7E, 0x66, 0x06, 0x06, 0x0C, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x06, 0x0C, 0x38, 0x00, 0x00, 0x00, 0x00},
};

// 8 stays 8 and 160 becomes 256.
unsigned int PowerOfTwoAtLeast(unsigned int uiValue)
{
    unsigned int uiPower = 1;
    while (uiPower < uiValue)
        uiPower <<= 1;
    return uiPower;
}

// Cannot be a real rate, since rates are capped at 1.0e9, so the first update after an Init counts
// as a change even at rate 0.
const unsigned int kNotShown = 0xFFFFFFFFu;
// Rates beyond this are shown by their last digits anyway; the cap keeps the rounding in range.
const double kHighestRate = 1.0e9;
} // namespace

NiFrameRate::NiFrameRate()
    : m_bEnabled(false)
    , m_uiFrameRate(0)
    , m_uiShown(kNotShown)
    , m_uiSamples(0)
    , m_bFirstSample(true)
    , m_fPrevious(0.0f)
    , m_uiRingIndex(0)
    , m_sX(8)
    , m_sY(8)
    , m_sSpacing(3)
    , m_pkCamera(nullptr)
    , m_kColor(1.0f, 1.0f, 1.0f, 1.0f)
{
    std::memset(m_afRing, 0, sizeof(m_afRing));
    Init(false);
}

NiFrameRate::~NiFrameRate()
{
    Shutdown();
    if (m_pkCamera)
        m_pkCamera->DetachScreenTexture(m_spScreenTexture);
    m_pkCamera = nullptr;
    m_spScreenTexture = nullptr;
}

const unsigned char* NiFrameRate::DigitGlyph(unsigned int uiDigit)
{
    return uiDigit < 10 ? g_aaucDigits[uiDigit] : nullptr;
}

void NiFrameRate::SetPosition(short sX, short sY)
{
    m_sX = sX;
    m_sY = sY;
}

void NiFrameRate::Init(bool bEnabled)
{
    // This must happen while m_bEnabled is still true, because DetachFromCamera does nothing on a
    // disabled display.
    if (m_bEnabled)
    {
        DetachFromCamera(m_pkCamera);
        m_spScreenTexture = nullptr;
    }
    if (bEnabled)
        BuildTexture();
    m_uiSamples = 0;
    m_bFirstSample = true;
    m_fPrevious = 0.0f;
    m_uiRingIndex = 0;
    m_uiShown = kNotShown;
    m_uiFrameRate = 0;
    m_bEnabled = bEnabled;
}

void NiFrameRate::Shutdown()
{
    Init(false);
}

// Stacks the ten digits in one column of the texture, digit n starting at row 16 * n, so
// UpdateDisplay picks a digit by its top row alone.
void NiFrameRate::BuildTexture()
{
    const unsigned int uiWidth = PowerOfTwoAtLeast(DIGIT_WIDTH);
    const unsigned int uiHeight = PowerOfTwoAtLeast(10 * DIGIT_HEIGHT);
    NiPointer<NiPixelData> spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32, 1);
    unsigned char* pucPixels = spPixels->GetPixels();
    std::memset(pucPixels, 0, spPixels->GetTotalSizeInBytes());
    for (unsigned int uiDigit = 0; uiDigit < 10; ++uiDigit)
    {
        for (unsigned int uiRow = 0; uiRow < DIGIT_HEIGHT; ++uiRow)
        {
            const unsigned char ucBits = g_aaucDigits[uiDigit][uiRow];
            // Digit 3, row 2 is texture row 50, which starts at byte 50 * 8 * 4 = 1600.
            unsigned char* pucRow = pucPixels + ((uiDigit * DIGIT_HEIGHT + uiRow) * uiWidth) * 4;
            for (unsigned int uiColumn = 0; uiColumn < DIGIT_WIDTH; ++uiColumn)
            {
                // The highest bit is the leftmost pixel; column 2 tests 0x20. Set pixels become
                // opaque white and the rest stay fully transparent.
                if (ucBits & (0x80u >> uiColumn))
                    std::memset(pucRow + uiColumn * 4, 0xFF, 4);
            }
        }
    }

    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::PIX_DEFAULT;
    kPrefs.m_eMipMapped = NiTextureFormatPrefs::NO;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::ALPHA_DEFAULT;
    NiSourceTexture* pkTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    if (!pkTexture)
        return;
    m_spScreenTexture = new NiScreenTexture(pkTexture);
    // Placeholders of zero size that carry only the colour; UpdateDisplay gives them place and
    // size.
    for (unsigned int ui = 0; ui < DIGIT_COUNT; ++ui)
        m_spScreenTexture->AddScreenRect(0, 0, 0, 0, 0, 0, m_kColor);
}

void NiFrameRate::AttachToCamera(NiCamera* pkCamera)
{
    if (!m_bEnabled || !pkCamera)
        return;
    // A display belongs to one camera at a time, so the old one lets go first.
    if (m_pkCamera)
        DetachFromCamera(m_pkCamera);
    pkCamera->GetScreenTextures().AddFirstEmpty(m_spScreenTexture);
    m_pkCamera = pkCamera;
}

void NiFrameRate::DetachFromCamera(NiCamera* pkCamera)
{
    if (!m_bEnabled)
        return;
    if (pkCamera)
        pkCamera->DetachScreenTexture(m_spScreenTexture);
    m_pkCamera = nullptr;
}

void NiFrameRate::TakeSample()
{
    const float fNow = NiAppClock::Seconds();
    // The first call only starts the measurement and stores nothing in the ring. With 20 entries,
    // the first rate therefore appears on call 21.
    if (m_bFirstSample)
    {
        m_fPrevious = fNow;
        m_bFirstSample = false;
        return;
    }
    m_afRing[m_uiRingIndex] = fNow;
    ++m_uiSamples;
    m_uiRingIndex = (m_uiRingIndex + 1) % RING_SIZE;
    // Before the ring is full, the oldest slot still holds a zero or a time from before the last
    // Init.
    if (m_uiSamples >= RING_SIZE)
    {
        // The entry at the new index is the sample taken 19 intervals ago. A clock that did
        // not move (or went back) leaves the last value standing.
        const float fSpan = fNow - m_afRing[m_uiRingIndex];
        if (fSpan > 0.0f)
        {
            // Twenty times enclose 19 intervals: a span of 0.5 seconds gives 38 + 0.5, cut to 38.
            // The added half turns the truncation into rounding.
            double dRate = (RING_SIZE - 1) / static_cast<double>(fSpan) + 0.5;
            if (dRate > kHighestRate)
                dRate = kHighestRate;
            m_uiFrameRate = static_cast<unsigned int>(dRate);
        }
    }
    m_fPrevious = fNow;
}

void NiFrameRate::UpdateDisplay()
{
    if (!m_bEnabled || !m_pkCamera || !m_spScreenTexture || m_uiFrameRate == m_uiShown)
        return;
    m_uiShown = m_uiFrameRate;

    // Only the last three digits are kept: 1234 gives 2, 3 and 4.
    const unsigned int auiDigits[DIGIT_COUNT] = {(m_uiShown / 100) % 10, (m_uiShown / 10) % 10,
                                                 m_uiShown % 10};
    short sX = m_sX;
    bool bShown = false;
    for (unsigned int ui = 0; ui < DIGIT_COUNT && ui < m_spScreenTexture->GetNumScreenRects(); ++ui)
    {
        NiScreenTexture::ScreenRect& kRect = m_spScreenTexture->GetScreenRect(ui);
        kRect.m_sPixTop = m_sY;
        kRect.m_sPixLeft = sX;
        // Moves on for hidden digits too, which keeps the number right-aligned; with the default
        // position and spacing the digits sit at 8, 19 and 30.
        sX = static_cast<short>(sX + m_sSpacing + DIGIT_WIDTH);
        // Leading zeros stay hidden until a digit has been shown: 60 hides the first rectangle and
        // draws 6 and 0, while a rate of 0 draws nothing.
        if (auiDigits[ui] != 0 || bShown)
        {
            bShown = true;
            kRect.m_usPixWidth = DIGIT_WIDTH;
            kRect.m_usPixHeight = DIGIT_HEIGHT;
            kRect.m_usTexTop = static_cast<unsigned short>(DIGIT_HEIGHT * auiDigits[ui]);
            kRect.m_usTexLeft = 0;
        }
        else
        {
            kRect.m_usPixHeight = 0;
        }
    }
    m_spScreenTexture->SetChangeFlags(static_cast<unsigned short>(m_spScreenTexture->GetChangeFlags() | 0x3));
}
