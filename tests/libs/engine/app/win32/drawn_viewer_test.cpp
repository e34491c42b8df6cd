// The scene viewer's own scene and camera set-up and the framework's frame, drawn by a real
// Direct3D 8 renderer on a top-level test screen (this display keeps what Direct3D presents
// into the viewer's child render window off the screen) and read back from its back buffer:
// the scene tool's board in the middle, the framework's background at the corners, and the
// frame-rate digits once enough frames were timed.
#include "libs/engine/app/NiFrameRate.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/text/QNVString.h"
#include "tests/libs/engine/app/app_clock.h"
#include "tests/libs/engine/app/win32/board_scene_file.h"
#include "tests/libs/engine/app/win32/frame_rate_pixels.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"
#include "tools/scenetool/BoardScene.h"
#include "tools/viewer/SceneViewer.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>

#if defined(KV_SCENETOOL)

namespace
{
// The viewer drawing with the test screen's renderer, which the framework gives its background
// colour as it does the renderer it makes for its render window.
class ScreenViewer : public SceneViewer
{
public:
    ScreenViewer(const char* pcSceneFile, Dx8TestScreen& kScreen)
        : SceneViewer(pcSceneFile, 640, 480)
        , m_kScreen(kScreen)
    {
    }
    bool CreateRendererForType() override
    {
        m_spRenderer = m_kScreen.renderer;
        m_spRenderer->SetBackgroundColor(m_kBackgroundColor);
        return true;
    }

private:
    Dx8TestScreen& m_kScreen;
};

// The folder loose files are read from (the viewer's scene, as its program sets it), for a scope.
class BaseFolder
{
public:
    explicit BaseFolder(const std::string& kFolder)
        : m_kPrevious(NiFile::GetBaseFolder().c_str())
    {
        NiFile::OpenPack(nullptr, kFolder.c_str(), nullptr);
    }
    ~BaseFolder() { NiFile::OpenPack(nullptr, m_kPrevious.c_str(), nullptr); }

private:
    std::string m_kPrevious;
};

int CountNear(const std::vector<Dx8Pixel>& kPixels, const Dx8Pixel& kColor)
{
    int iCount = 0;
    for (const Dx8Pixel& kPixel : kPixels)
        iCount += frame_rate_pixels::IsNear(kPixel, kColor) ? 1 : 0;
    return iCount;
}

// The first and last pixels of a line that are near the colour; (-1, -1) when none is.
std::pair<int, int> Span(const std::vector<Dx8Pixel>& kLine, const Dx8Pixel& kColor)
{
    std::pair<int, int> kSpan(-1, -1);
    for (int i = 0; i < static_cast<int>(kLine.size()); ++i)
    {
        if (frame_rate_pixels::IsNear(kLine[static_cast<size_t>(i)], kColor))
        {
            if (kSpan.first < 0)
                kSpan.first = i;
            kSpan.second = i;
        }
    }
    return kSpan;
}
} // namespace

TEST_CASE("drawn viewer: the board in the middle of the view, the background at the corners, the "
          "frame-rate digits once 20 frames were timed")
{
    NiEngineStartup();
    const TestScratchFolder kFolder = BoardFolder("drawn_viewer");
    const BaseFolder kBase(kFolder.Root().string());
    ManualAppClock kClock;
    kClock.Set(2.0f);
    // The framework presents every frame: a copying swap keeps the pixels to read.
    Dx8TestScreen kScreen(640, 480, WS_POPUP, "KvViewerScreen", 3);
    ScreenViewer kViewer("board.nif", kScreen);
    REQUIRE(kViewer.Initialize());
    REQUIRE(kViewer.GetScene()->GetChildCount() == 1);

    const Dx8Pixel kBoard = frame_rate_pixels::ToPixel(kBoardColor);
    const Dx8Pixel kBackground = frame_rate_pixels::ToPixel(NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    // The framework's red display colour does not tint the digits' white texels on this renderer.
    const Dx8Pixel kDigits = {255, 255, 255};
    // The framework's frames at 50 per second: the first idle turn only starts the clock.
    auto RunFrames = [&](int iFrames)
    {
        const int iFirst = kViewer.GetFrameCount();
        while (kViewer.GetFrameCount() < iFirst + iFrames)
        {
            kViewer.OnIdle();
            kClock.Advance(0.02f);
        }
    };

    SUBCASE("the board and the background")
    {
        RunFrames(10);
        // The camera looks at the board (2 x 2 about the origin, facing x) from 6 bound radii,
        // from above: on the middle row the board is 2 units wide at that distance; on the middle
        // column its upper edge, nearer the eye, reaches further from the centre than its lower.
        const NiPoint3& kEye = kViewer.GetCamera()->GetWorldTranslate();
        const float fDistance = kEye.Length();
        CHECK(fDistance == doctest::Approx(6.0f * kViewer.GetScene()->GetWorldBound().GetRadius()));
        REQUIRE(kEye.z > 0.0f);
        REQUIRE(std::fabs(kEye.y) < 1.0e-4f); // not yet turned: the eye faces the board
        const float fCosPitch = kEye.x / fDistance;
        const float fSinPitch = kEye.z / fDistance;
        const float fHalfWidth = 320.0f * (1.0f / fDistance) / 0.25f;
        const float fAbove = 240.0f * (fCosPitch / (fDistance - fSinPitch)) / 0.1875f;
        const float fBelow = 240.0f * (fCosPitch / (fDistance + fSinPitch)) / 0.1875f;

        const std::pair<int, int> kRow = Span(kScreen.Read(0, 240, 640, 241), kBoard);
        CHECK(std::fabs(kRow.first - (320.0f - fHalfWidth)) <= 2.0f);
        CHECK(std::fabs(kRow.second - (320.0f + fHalfWidth)) <= 2.0f);
        const std::pair<int, int> kColumn = Span(kScreen.Read(320, 0, 321, 480), kBoard);
        CHECK(std::fabs(kColumn.first - (240.0f - fAbove)) <= 2.0f);
        CHECK(std::fabs(kColumn.second - (240.0f + fBelow)) <= 2.0f);
        CHECK(CountNear(kScreen.Read(300, 220, 340, 260), kBoard) == 40 * 40);
        const unsigned int auiCorners[4][2] = {{0, 0}, {600, 0}, {0, 440}, {600, 440}};
        for (const auto& auiCorner : auiCorners)
        {
            CAPTURE(auiCorner[0]);
            CAPTURE(auiCorner[1]);
            CHECK(CountNear(kScreen.Read(auiCorner[0], auiCorner[1], auiCorner[0] + 40, auiCorner[1] + 40),
                            kBackground) == 40 * 40);
        }
        // Ten frames time too few intervals for a rate: no digit shows.
        CHECK(kViewer.GetFrameRate()->GetFrameRate() == 0);
        frame_rate_pixels::CheckDigits(kScreen, 0, kDigits, kBackground);
    }
    SUBCASE("the frame-rate digits of 50 frames per second")
    {
        RunFrames(25);
        REQUIRE(kViewer.GetFrameRate()->GetFrameRate() == 50);
        frame_rate_pixels::CheckDigits(kScreen, 50, kDigits, kBackground);
        CHECK(frame_rate_pixels::IsNear(kScreen.pixel(320, 240), kBoard));
    }
    kViewer.Terminate();
}

#endif
