/*
 * Runs the DX7 renderer on a fake DirectDraw and Direct3D world and checks both what the renderer
 * reports and which calls reach the device. Test cases open a FakeDX7Scope first, change the
 * fake's caps, formats or failures before creation where creation has to see them, and then create
 * a renderer, mostly through Windowed. The fake world logs device calls as text, and checks
 * compare those lines word for word, so a change in the log's wording breaks them. Renderer
 * messages take another route: an observer copies them into a global list that MessageWatch
 * counts.
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/render/dx7/NiDX7DirectDraw.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// An arbitrary non-null handle: creation without a window is refused, and the tests here never
// look behind the pointer.
void* const kWindow = reinterpret_cast<void*>(0x100);

// Global because the observer is a plain function with no context argument. Two watches alive at
// once would therefore share, and clear, the same list.
std::vector<std::string> g_kLines;

void Collect(const char* pcLine)
{
    // The text is copied into a string, so the message buffer need not outlive the call.
    g_kLines.push_back(pcLine);
}

// Watches the renderer's messages while alive.
struct MessageWatch
{
    MessageWatch()
    {
        // Lines left by an earlier test are dropped before observing starts, so counts cover this
        // watch's lifetime alone.
        g_kLines.clear();
        NiDX7Messages::SetObserver(Collect);
    }
    // Unhooks the observer so that messages sent after the test no longer reach the list.
    ~MessageWatch() { NiDX7Messages::SetObserver(nullptr); }
    // Compares whole lines, so the text asked for must include the trailing newline the renderer
    // sends.
    unsigned int Count(const std::string& kLine) const
    {
        unsigned int uiCount = 0;
        for (const std::string& kSeen : g_kLines)
            uiCount += kSeen == kLine ? 1u : 0u;
        return uiCount;
    }
};

NiDX7RendererPtr Windowed(unsigned int uiFlags)
{
    // Both sizes are zero, so the renderer takes its size from the window; the fake one gives 64
    // by 48.
    return NiDX7Renderer::Create(false, 0, 0, uiFlags, kWindow, nullptr, nullptr);
}

// The z depths the device creations saw, in order ("0" = no z-buffer).
std::string CreationDepths(const FakeDX7World& kWorld)
{
    // Walks the log in order, picks the lines that start with the 13 characters of "CreateDevice "
    // and keeps what follows their last space. Three creations whose lines end in 32, 24 and 16
    // give "32,24,16", and no creation at all gives an empty string, which differs from "0".
    std::string kDepths;
    for (const std::string& kLine : kWorld.m_kLog)
    {
        if (kLine.compare(0, 13, "CreateDevice ") == 0)
            kDepths += (kDepths.empty() ? "" : ",") + kLine.substr(kLine.rfind(' ') + 1);
    }
    return kDepths;
}
} // namespace

TEST_CASE("renderer creation: a windowed renderer on the default device")
{
    // Declared first so that it is destroyed last: the renderer and the watch must be gone before
    // the fake world they work with.
    FakeDX7Scope kScope;
    MessageWatch kWatch;
    NiDX7RendererPtr spRenderer = Windowed(NiDX7Renderer::CREATE_ZBUFFER_SHALLOW);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());
    CHECK(std::string(spRenderer->GetDriverDescription()) == "Test HAL on Test Display");
    // Compared for equality, not by mask, so an extra flag such as stencil or w-buffer fails the
    // check just as a missing one does.
    const unsigned int uiExpected = NiDX7Renderer::FLAG_INITIALISED | NiDX7Renderer::FLAG_LIGHTS |
                                    NiDX7Renderer::FLAG_HARDWARE | NiDX7Renderer::FLAG_ALPHA_TEXTURES |
                                    NiDX7Renderer::FLAG_DEEP_DISPLAY;
    CHECK(spRenderer->GetFlags() == uiExpected);
    CHECK(spRenderer->GetScreenWidth() == 64);
    CHECK(spRenderer->GetScreenHeight() == 48);
    CHECK(spRenderer->GetColorDepth() == 32);
    // The counter is the depth of the z-buffer in use, here the 16 bits of the shallow format
    // asked for.
    CHECK(spRenderer->GetCounter() == 16);
    CHECK(kWatch.Count("NI D3D Renderer: (Creation): Renderer creation successful\n") == 1);
    CHECK(kWatch.Count("NI D3D Renderer: (Creation): Z-buffer format does NOT include a Stencil buffer\n") == 1);
    // The default camera's viewport covers the window.
    CHECK(spRenderer->GetViewport().dwWidth == 64);
    CHECK(spRenderer->GetViewport().dwHeight == 48);
    // Texture formats: 565 is the default; 8888 answers smooth alpha on a deep display.
    REQUIRE(spRenderer->GetTextureFormats().GetDefault() != nullptr);
    // Mask 1 is green. 0x7E0 covers bits 5 to 10, the six green bits that tell 565 from 555.
    CHECK(spRenderer->GetTextureFormats().GetDefault()->GetMask(1) == 0x7E0);
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::SMOOTH;
    REQUIRE(spRenderer->FindClosestPixelFormat(kPrefs) != nullptr);
    CHECK(spRenderer->FindClosestPixelFormat(kPrefs)->GetBitsPerPixel() == 32);
    // A 16-bit layout combined with the default alpha preference has no answer, so callers must
    // expect null even though the table holds 16-bit formats.
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::HIGH_COLOR_16;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::ALPHA_DEFAULT;
    CHECK(spRenderer->FindClosestPixelFormat(kPrefs) == nullptr);
    // Dropping the pointer here, with the watch still alive, lets the test see the shutdown
    // message and count the DirectDraw objects left.
    spRenderer = nullptr;
    CHECK(kWatch.Count("NI D3D Renderer: (Shutdown): Finished shutting down D3D Renderer\n") == 1);
    CHECK(NiDX7DirectDraw::GetLiveCount() == 0);
}

TEST_CASE("renderer creation: z-buffer formats are tried in the order the flags ask")
{
    struct Case
    {
        unsigned int m_uiFlags;
        // Depths at which the fake makes device creation fail, which pushes the renderer on to its
        // next choice.
        std::vector<unsigned int> m_kFailing;
        const char* m_pcTried;
        // Depth bits without the stencil: the 32-bit format with stencil counts as 24.
        int m_iCounter;
        bool m_bStencil;
    };
    const unsigned int uiStencil = NiDX7Renderer::CREATE_STENCIL;
    const unsigned int uiDeep = NiDX7Renderer::CREATE_ZBUFFER_DEEP;
    const unsigned int uiShallow = NiDX7Renderer::CREATE_ZBUFFER_SHALLOW;
    // The first row gets its stencil format at once. In the second, 32 and 24 fail, so the
    // renderer ends on 16 bits and has no stencil although one was asked for. The last three rows
    // show the reverse and the empty case: a deep or shallow request can fall through to the
    // 32-bit format and gain a stencil nobody asked for, while no z flag at all means one creation
    // with no z-buffer.
    const Case akCases[] = {
        {uiStencil | uiDeep, {}, "32", 24, true},
        {uiStencil | uiDeep, {32, 24}, "32,24,16", 16, false},
        {uiStencil | uiShallow, {32}, "32,16", 16, false},
        {uiDeep, {24}, "24,32", 24, true},
        {uiShallow, {16, 24}, "16,24,32", 24, true},
        {0, {}, "0", 0, false},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.m_pcTried);
        FakeDX7Scope kScope;
        // Has to be set before Windowed, because the formats are tried during creation.
        kScope.m_kWorld.m_kFailingZDepths = kCase.m_kFailing;
        NiDX7RendererPtr spRenderer = Windowed(kCase.m_uiFlags);
        REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());
        CHECK(CreationDepths(kScope.m_kWorld) == kCase.m_pcTried);
        CHECK(spRenderer->GetCounter() == kCase.m_iCounter);
        CHECK(((spRenderer->GetFlags() & NiDX7Renderer::FLAG_STENCIL) != 0) == kCase.m_bStencil);
        // Failed formats were detached again; only the one in use stays on the back buffer.
        CHECK(kScope.m_kWorld.Count("Attach ") - kScope.m_kWorld.Count("Detach ") == (kCase.m_iCounter ? 1u : 0u));
    }
}

TEST_CASE("renderer creation: z-format slots keep the deepest of each kind")
{
    FakeDX7Scope kScope;
    // A 24-bit entry with its flags cleared, so nothing marks it as a z format.
    NiDD7::PixelFormat kNotZ = FakeZFormat(24, 0);
    kNotZ.dwFlags = 0;
    // The order matters. Shallow and deep formats come weaker first, 15 before 16 and 24 before
    // 32, so the slot has to be replaced. The stencil formats go from one bit to eight and then to
    // two weaker candidates, so the slot has to be replaced once and then hold.
    kScope.m_kWorld.m_kZFormats = {FakeZFormat(15, 0), FakeZFormat(16, 0),  kNotZ,
                                   FakeZFormat(24, 0), FakeZFormat(32, 0),  FakeZFormat(32, 1),
                                   FakeZFormat(32, 8), FakeZFormat(32, 4),  FakeZFormat(24, 8)};
    // Asks for a shallow buffer alone, yet the deep and stencil slots are filled as well: the
    // slots record what the device offers, not what was requested.
    NiDX7RendererPtr spRenderer = Windowed(NiDX7Renderer::CREATE_ZBUFFER_SHALLOW);
    REQUIRE(spRenderer);
    CHECK(spRenderer->GetZFormat(NiDX7Renderer::ZSLOT_SHALLOW).ZBufferBitDepth() == 16);
    CHECK(spRenderer->GetZFormat(NiDX7Renderer::ZSLOT_DEEP).ZBufferBitDepth() == 32);
    // Two or more stencil bits beat one; among those the depth is compared with the stored
    // format's whole depth field, so 28 + 4 does not replace 24 + 8.
    CHECK(spRenderer->GetZFormat(NiDX7Renderer::ZSLOT_STENCIL).StencilBitDepth() == 8);
    CHECK(spRenderer->GetZFormat(NiDX7Renderer::ZSLOT_STENCIL).ZBufferBitDepth() == 32);
}

// A failed Create returns a null pointer, and the cause can be read only through the renderer
// class's static last-error text. Each subcase builds its own fake world, so one broken setting
// cannot affect the next.
TEST_CASE("renderer creation failures leave the reason in the last-error text")
{
    SUBCASE("no device at all")
    {
        FakeDX7Scope kScope;
        kScope.m_kSystem.m_kDrivers.clear();
        CHECK(!Windowed(0));
        CHECK(std::string(NiRenderer::GetLastErrorString()) ==
              "Creation failed: Could not find any Direct3D-compatible 3D hardware or software");
    }
    SUBCASE("a device without perspective-correct texturing")
    {
        FakeDX7Scope kScope;
        kScope.m_kWorld.m_kDeviceCaps.dwTextureCaps = 0;
        CHECK(!Windowed(0));
        CHECK(std::string(NiRenderer::GetLastErrorString()) ==
              "Creation failed: D3D device cannot support required capabilities");
        // A creation that fails must also give back the DirectDraw object, or the live count would
        // stay above zero.
        CHECK(NiDX7DirectDraw::GetLiveCount() == 0);
    }
    SUBCASE("a 24-bit desktop")
    {
        FakeDX7Scope kScope;
        // 24 bits lies between the two accepted desktop depths, so a plain minimum check would let
        // it through.
        kScope.m_kWorld.m_uiDisplayBits = 24;
        CHECK(!Windowed(0));
        CHECK(std::string(NiRenderer::GetLastErrorString()) == "Creation failed: Windowed mode must be 16 or 32 bits");
    }
    SUBCASE("no window")
    {
        FakeDX7Scope kScope;
        CHECK(!NiDX7Renderer::Create(false, 0, 0, 0, nullptr, nullptr, nullptr));
        // This reason begins with "(Creation): " where the other three begin with "Creation
        // failed: ", and the comparison is exact.
        CHECK(std::string(NiRenderer::GetLastErrorString()) ==
              "(Creation): Windowed renderer requires a non-NULL window handle");
    }
}

TEST_CASE("ClearBuffer: flags by the buffers present, rectangle in pixels, clear values")
{
    struct Case
    {
        unsigned int m_uiCreate;
        unsigned int m_uiClear;
        unsigned int m_uiExpected;
    };
    const unsigned int uiAll = NiRenderer::CLEAR_ALL;
    // The expected flags are a bit mask: target is 1, z-buffer 2 and stencil 4. Clearing
    // everything therefore gives 7 with a stencil, 3 with a plain z-buffer and 1 with neither.
    const Case akCases[] = {
        {NiDX7Renderer::CREATE_ZBUFFER_DEEP | NiDX7Renderer::CREATE_STENCIL, uiAll, 0x7},
        // Without a stencil the stencil is not cleared, and the clear still happens.
        {NiDX7Renderer::CREATE_ZBUFFER_SHALLOW, uiAll, NiDD7::CLEARFLAG_TARGET | NiDD7::CLEARFLAG_ZBUFFER},
        // Without a z-buffer the device would refuse a z clear and skip the colour with it.
        {0, uiAll, NiDD7::CLEARFLAG_TARGET},
        {NiDX7Renderer::CREATE_ZBUFFER_SHALLOW, NiRenderer::CLEAR_ZBUFFER, NiDD7::CLEARFLAG_ZBUFFER},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.m_uiCreate);
        CAPTURE(kCase.m_uiClear);
        FakeDX7Scope kScope;
        NiDX7RendererPtr spRenderer = Windowed(kCase.m_uiCreate);
        REQUIRE(spRenderer);
        spRenderer->ClearBuffer(nullptr, kCase.m_uiClear);
        char acExpected[96];
        // A null rectangle means the whole 64 by 48 window. The z and stencil values, 1 and 0
        // until set, are passed on even when their flags are off.
        std::snprintf(acExpected, sizeof(acExpected), "Clear 1 (0,0,64,48) flags %x color 00000000 z 1 stencil 0",
                      kCase.m_uiExpected);
        CHECK(kScope.m_kWorld.Last("Clear") == acExpected);
    }

    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer = Windowed(NiDX7Renderer::CREATE_ZBUFFER_SHALLOW);
    REQUIRE(spRenderer);
    spRenderer->SetBackgroundColor(NiColor(1.0f, 0.5f, 0.25f));
    spRenderer->SetDepthClearValue(0.5f);
    spRenderer->SetStencilClearValue(3);
    // Fractions of the window with the vertical axis pointing up. Left and right give 0.25 * 64 =
    // 16 and 0.75 * 64 = 48. Top 0.5 becomes row (1 - 0.5) * 48 = 24, and bottom 0 becomes row 48.
    NiFloatRect kRect;
    kRect.m_fLeft = 0.25f;
    kRect.m_fRight = 0.75f;
    kRect.m_fTop = 0.5f;
    kRect.m_fBottom = 0.0f;
    spRenderer->ClearBuffer(&kRect, NiRenderer::CLEAR_BACKBUFFER);
    // Channels times 255, truncated, with no alpha byte; rows count from the top.
    CHECK(kScope.m_kWorld.Last("Clear") == "Clear 1 (16,24,48,48) flags 1 color 00ff7f3f z 0.5 stencil 3");
    // A partial clear leaves the device's viewport on the whole window.
    CHECK(kScope.m_kWorld.Last("SetViewport") == "SetViewport 0 0 64 48");
}

TEST_CASE("SetCameraData: view, projection (mirrored too) and viewport")
{
    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer = Windowed(0);
    REQUIRE(spRenderer);
    // The cast holds because the scope makes the renderer run on fake devices, whose stored
    // matrices can be read directly.
    FakeDevice7* pkDevice = static_cast<FakeDevice7*>(spRenderer->GetDevice());
    // Off-centre on purpose, since a symmetric frustum would leave the shift in element 8 at zero.
    // The width and height are both 2, so the scale in element 0 is 2 / 2 = 1.
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -0.5f;
    kFrustum.m_fRight = 1.5f;
    kFrustum.m_fTop = 1.0f;
    kFrustum.m_fBottom = -1.0f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 5.0f;
    NiFloatRect kPort;
    kPort.m_fLeft = 0.5f;
    kPort.m_fRight = 1.0f;
    kPort.m_fTop = 1.0f;
    kPort.m_fBottom = 0.5f;
    const NiPoint3 kLocation(1.0f, 2.0f, 3.0f);
    spRenderer->SetCameraData(kLocation, NiPoint3(0, 0, 1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0), kFrustum, kPort);

    // With axis-aligned camera vectors the rotation is the identity, and the last row is the
    // negated location projected on right, up and direction: -1, -2, -3.
    const float* pfView = pkDevice->m_aafTransforms[NiDD7::TS_VIEW];
    CHECK(pfView[0] == 1.0f);
    CHECK(pfView[10] == 1.0f);
    CHECK(pfView[12] == -1.0f);
    CHECK(pfView[13] == -2.0f);
    CHECK(pfView[14] == -3.0f);
    const float* pfProjection = pkDevice->m_aafTransforms[NiDD7::TS_PROJECTION];
    CHECK(pfProjection[0] == doctest::Approx(1.0f));
    // The shift is -(right + left) / (right - left) = -(1.5 - 0.5) / 2 = -0.5. Depth uses far /
    // (far - near) = 5 / 4 = 1.25, and element 14 is that times minus the near distance.
    CHECK(pfProjection[8] == doctest::Approx(-0.5f));
    CHECK(pfProjection[10] == doctest::Approx(1.25f));
    CHECK(pfProjection[11] == 1.0f);
    CHECK(pfProjection[14] == doctest::Approx(-1.25f));
    CHECK(spRenderer->GetScreenProjection()[10] == doctest::Approx(1.25f));
    // The port's left half is skipped, 0.5 * 64 = 32, and its top edge at 1 is row 0. The size is
    // what remains: 32 wide and 0.5 * 48 = 24 high.
    CHECK(kScope.m_kWorld.Last("SetViewport") == "SetViewport 32 0 32 24");

    // Mirroring negates the horizontal scale and shift, elements 0 and 8. The camera is set again
    // before they are read, and pfProjection still points at the device's own matrix, so it shows
    // the new values.
    CHECK(spRenderer->SetMirrored(true));
    spRenderer->SetCameraData(kLocation, NiPoint3(0, 0, 1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0), kFrustum, kPort);
    CHECK(pfProjection[0] == doctest::Approx(-1.0f));
    CHECK(pfProjection[8] == doctest::Approx(0.5f));
}

TEST_CASE("frames: scenes, render targets inside a scene, and recovery of lost surfaces")
{
    FakeDX7Scope kScope;
    MessageWatch kWatch;
    NiDX7RendererPtr spRenderer = Windowed(NiDX7Renderer::CREATE_ZBUFFER_SHALLOW);
    REQUIRE(spRenderer);
    FakeDX7World& kWorld = kScope.m_kWorld;

    spRenderer->BeginFrame();
    CHECK(spRenderer->IsInScene());
    // Inside a scene the request is dropped without reaching the device; the same call after
    // EndFrame goes through.
    spRenderer->SetRenderTarget(nullptr);
    CHECK(kWorld.Count("SetRenderTarget") == 0);
    spRenderer->EndFrame();
    CHECK(!spRenderer->IsInScene());
    spRenderer->SetRenderTarget(nullptr);
    CHECK(kWorld.Last("SetRenderTarget") == "SetRenderTarget back");

    // Minimised: nothing can be restored, so frames are skipped.
    FakeSurface7* pkBack = static_cast<FakeSurface7*>(spRenderer->GetCurrentFrameBuffer()->GetBackBuffer());
    // Both switches are needed: the first makes the surface count as lost, the second makes the
    // attempt to get it back fail.
    pkBack->m_bLost = true;
    pkBack->m_bRestoreFails = true;
    const unsigned int uiScenes = kWorld.Count("BeginScene");
    // The whole sequence must be harmless without a surface. BeginFrame opens no scene, EndFrame
    // copes with none being open, and ClearBuffer sends nothing to the device.
    spRenderer->BeginFrame();
    spRenderer->EndFrame();
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    CHECK(kWorld.Count("BeginScene") == uiScenes);
    CHECK(kWorld.Count("Clear") == 0);

    // Restored: the recovery line once, then frames go on.
    pkBack->m_bRestoreFails = false;
    // Two frames show that recovery happens once: the first restores the surfaces and sends the
    // message, the second finds nothing lost.
    spRenderer->BeginFrame();
    spRenderer->EndFrame();
    spRenderer->BeginFrame();
    spRenderer->EndFrame();
    CHECK(kWorld.Count("BeginScene") == uiScenes + 2);
    CHECK(kWatch.Count("NI D3D Renderer: (Runtime): Recovered from Alt-Tab or minimization of application\n") == 1);
    // The back buffer first (tried by the skipped frame, the skipped clear and the recovery),
    // then the front and the z-buffer.
    CHECK(kWorld.Count("Restore back") == 3);
    CHECK(kWorld.Count("Restore front") == 1);
    CHECK(kWorld.Count("Restore zbuffer") == 1);
}

TEST_CASE("CaptureScreen: rows from the back buffer, cut at its size")
{
    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer = Windowed(0);
    REQUIRE(spRenderer);
    FakeSurface7* pkBack = static_cast<FakeSurface7*>(spRenderer->GetCurrentFrameBuffer()->GetBackBuffer());
    // Marks two opposite corners of the area to be captured, in different bytes, so a wrong row,
    // column or channel would show.
    pkBack->Pixel(62, 46, 4)[0] = 0x11;
    pkBack->Pixel(63, 47, 4)[2] = 0x22;

    // Right and bottom reach past the 64 by 48 buffer, so the capture is cut to 64 - 62 = 2
    // columns and 48 - 46 = 2 rows.
    NiPixelRect kRect;
    kRect.m_uiLeft = 62;
    kRect.m_uiRight = 100;
    kRect.m_uiTop = 46;
    kRect.m_uiBottom = 100;
    NiPixelDataPtr spPixels = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 2);
    CHECK(spPixels->GetHeight() == 2);
    CHECK(spPixels->GetPixels()[0] == 0x11);
    // Pixel (63,47) is the fourth of the 2 by 2 result, so its third byte sits at 3 * 4 + 2 = 14.
    // Rows are packed with no padding.
    CHECK(spPixels->GetPixels()[3 * 4 + 2] == 0x22);
    CHECK(pkBack->m_uiLockFlags == (NiDD7::LOCK_WAIT | NiDD7::LOCK_READONLY));

    // Starting at column 64 leaves nothing inside the buffer, and an empty capture is reported as
    // null, as is a failed lock further down.
    kRect.m_uiLeft = 64;
    CHECK(!spRenderer->CaptureScreen(&kRect));
    spPixels = spRenderer->CaptureScreen(nullptr);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 64);
    pkBack->m_bFailLock = true;
    CHECK(!spRenderer->CaptureScreen(nullptr));
}

TEST_CASE("renderer settings: w-buffer, fog factor, texture memory")
{
    FakeDX7Scope kScope;
    // Set before creation, where the renderer reads the caps and derives its w-buffer flag.
    kScope.m_kWorld.m_kDeviceCaps.dwRasterCaps = NiDD7::PRASTERCAPS_WBUFFER;
    NiDX7RendererPtr spRenderer = Windowed(0);
    REQUIRE(spRenderer);
    CHECK((spRenderer->GetFlags() & NiDX7Renderer::FLAG_WBUFFER) != 0);
    CHECK(spRenderer->UseWBuffer(false));
    // State 7 gets 1 without the w-buffer and 2 with it. The space after the 7 in the search text
    // keeps states such as 70 from matching.
    CHECK(kScope.m_kWorld.Last("SetRenderState 7 ") == "SetRenderState 7 1");
    CHECK(spRenderer->UseWBuffer(true));
    CHECK(kScope.m_kWorld.Last("SetRenderState 7 ") == "SetRenderState 7 2");
    // A negative factor is not kept as given; it reads back as a tiny positive value.
    spRenderer->SetFogFactor(-1.0f);
    CHECK(spRenderer->GetFogFactor() == doctest::Approx(0.00001f));
    unsigned int uiTotal = 0;
    unsigned int uiFree = 0;
    CHECK(spRenderer->GetTextureMemory(uiTotal, uiFree));
    // Sizes are in bytes: 8 << 20 is 8388608, or 8 MB, and the free amount is 6 MB.
    CHECK(uiTotal == (8u << 20));
    CHECK(uiFree == (6u << 20));
}

TEST_CASE("rendered textures: an off-screen target with its own z-buffer, chosen and left again")
{
    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer = Windowed(NiDX7Renderer::CREATE_ZBUFFER_SHALLOW);
    REQUIRE(spRenderer);
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::SMOOTH;
    // Declared after the renderer, so the texture is released first when the test ends.
    NiRenderedTexturePtr spTarget = NiRenderedTexture::Create(32, 16, spRenderer, kPrefs);
    REQUIRE(spTarget);
    NiDX7RenderedTextureData* pkData = NiDX7RenderedTextureData::Find(spTarget, spRenderer);
    REQUIRE(pkData);
    // Mask 3 is alpha. Smooth alpha was asked for, and the target got a full eight bits of it.
    CHECK(pkData->GetPixelFormat().GetMask(3) == 0xFF000000);
    CHECK(pkData->GetFrameBuffer()->GetZBuffer() != nullptr);
    CHECK(pkData->GetFrameBuffer()->GetKind() == NiDX7FrameBuffer::KIND_OFFSCREEN);

    spRenderer->SetRenderTarget(spTarget);
    CHECK(spRenderer->GetCurrentFrameBuffer() == pkData->GetFrameBuffer());
    // The screen size follows the current target, so clears and viewports after this point work on
    // 32 by 16.
    CHECK(spRenderer->GetScreenWidth() == 32);
    CHECK(spRenderer->GetScreenHeight() == 16);
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    // Flags 3 are target and z-buffer: the texture's own z-buffer is cleared, and it has no
    // stencil.
    CHECK(kScope.m_kWorld.Last("Clear") == "Clear 1 (0,0,32,16) flags 3 color 00000000 z 1 stencil 0");

    // Inside a scene the target stays; outside, none is the window again.
    spRenderer->BeginFrame();
    spRenderer->SetRenderTarget(nullptr);
    CHECK(spRenderer->GetCurrentFrameBuffer() == pkData->GetFrameBuffer());
    spRenderer->EndFrame();
    spRenderer->SetRenderTarget(nullptr);
    CHECK(spRenderer->GetCurrentFrameBuffer() == spRenderer->GetDefaultFrameBuffer());
    CHECK(kScope.m_kWorld.Last("SetRenderTarget") == "SetRenderTarget back");
    CHECK(spRenderer->GetScreenWidth() == 64);
}
