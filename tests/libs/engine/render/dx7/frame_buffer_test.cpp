/*
 * Runs NiDX7DirectDraw and NiDX7FrameBuffer against a fake DirectX 7 world that logs calls as
 * text, then checks the log, the return values and the last error string. Each case opens a
 * FakeDX7Scope first, creates a DirectDraw object, and releases any frame buffer made from it
 * before the object itself. The cases cover full-screen creation, cooperative levels, the windowed
 * swap and an attached z-buffer.
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/render/dx7/NiDX7DirectDraw.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include <doctest/doctest.h>

using namespace NiDD7;

namespace
{
// A non-null handle value that is only passed on here and never dereferenced.
void* const kWindow = reinterpret_cast<void*>(0x100);

// Global because the observer is a plain function with no context argument. Lines pile up across
// runs, so a case clears this before it installs Collect.
std::vector<std::string> g_kLines;

void Collect(const char* pcLine)
{
    g_kLines.push_back(pcLine);
}

// Compares whole lines, so the expected text must include the trailing newline.
bool Saw(const char* pcLine)
{
    return std::find(g_kLines.begin(), g_kLines.end(), pcLine) != g_kLines.end();
}
} // namespace

TEST_CASE("full screen: the mode must be listed, and triple buffering falls back to double")
{
    // doctest runs the case body again for each subcase, so each one gets a new scope and an
    // emptied line list.
    FakeDX7Scope kScope;
    FakeDX7World& kWorld = kScope.m_kWorld;
    g_kLines.clear();
    NiDX7Messages::SetObserver(Collect);

    SUBCASE("a mode missing from the list fails before the display changes")
    {
        NiDX7DirectDraw* pkDirectDraw = NiDX7DirectDraw::Create(nullptr, false);
        REQUIRE(pkDirectDraw);
        NiDX7FrameBuffer* pkBuffer =
            NiDX7FrameBuffer::Create(pkDirectDraw, true, NiDX7FrameBuffer::CREATE_32BIT, 1024, 768, kWindow, kWindow);
        CHECK(!pkBuffer);
        CHECK(std::string(NiRenderer::GetLastErrorString()) ==
              "Creation failed: Desired fullscreen display mode not supported");
        CHECK(kWorld.Count("SetDisplayMode") == 0);
        // The failure falls back to the normal level.
        CHECK(kWorld.Last("SetCooperativeLevel") == "SetCooperativeLevel 408");
        pkDirectDraw->Release();
    }
    SUBCASE("two back buffers refused: one is used, and the triple-buffering line is not written")
    {
        // The fake now refuses a chain with two back buffers. Create still has to succeed, by
        // asking again with one, and the log must show exactly one refusal.
        kWorld.m_bFailTripleBuffer = true;
        NiDX7DirectDraw* pkDirectDraw = NiDX7DirectDraw::Create(nullptr, false);
        REQUIRE(pkDirectDraw);
        NiDX7FrameBuffer* pkBuffer = NiDX7FrameBuffer::Create(
            pkDirectDraw, true, NiDX7FrameBuffer::CREATE_32BIT | NiDX7FrameBuffer::CREATE_TRIPLE_BUFFER, 640, 480,
            kWindow, kWindow);
        REQUIRE(pkBuffer);
        CHECK(kWorld.Has("SetDisplayMode 640 480 32"));
        CHECK(kWorld.Has("SetCooperativeLevel 413"));
        CHECK(kWorld.Count("CreateSurface chain 2 refused") == 1);
        CHECK(!Saw("NI D3D Renderer: (Creation): Using Triple Buffering\n"));
        CHECK(pkBuffer->GetKind() == NiDX7FrameBuffer::KIND_FULLSCREEN);
        CHECK(pkDirectDraw->GetPrimarySurface() == pkBuffer->GetFrontBuffer());

        // A flip still drawing is asked again; the chain's back buffer is not restored alone.
        static_cast<FakeSurface7*>(pkBuffer->GetFrontBuffer())->m_uiStillDrawing = 2;
        CHECK(pkBuffer->Swap());
        // Two answers of "still drawing" plus the flip that goes through make three calls.
        CHECK(kWorld.Count("Flip front") == 3);
        CHECK(pkBuffer->GetFlipped());
        CHECK(pkBuffer->Restore());
        CHECK(kWorld.Count("Restore back") == 0);
        pkBuffer->Release();
        pkDirectDraw->Release();
        // The mode is given back at the last release.
        CHECK(kWorld.Count("RestoreDisplayMode") == 1);
    }
    // The observer is set through a static call, not on an object, so it would otherwise stay
    // installed for later cases.
    NiDX7Messages::SetObserver(nullptr);
}

TEST_CASE("full screen: a second DirectDraw object asks for the multi-monitor level")
{
    FakeDX7Scope kScope;
    NiDX7DirectDraw* pkFirst = NiDX7DirectDraw::Create(nullptr, false);
    NiDX7DirectDraw* pkSecond = NiDX7DirectDraw::Create(nullptr, true);
    REQUIRE(pkFirst);
    REQUIRE(pkSecond);
    CHECK(NiDX7DirectDraw::GetLiveCount() == 2);
    CHECK(pkSecond->SetCooperativeLevelAndMode(kWindow, true, 640, 480, 16));
    const unsigned int uiExpected = SCL_MULTITHREADED | SCL_FPUPRESERVE | SCL_FULLSCREEN | SCL_ALLOWREBOOT |
                                    SCL_EXCLUSIVE | SCL_SETFOCUSWINDOW | SCL_CREATEDEVICEWINDOW;
    char acExpected[48];
    // The log writes the level in hex, so the expected flags are printed the same way before the
    // comparison.
    std::snprintf(acExpected, sizeof(acExpected), "SetCooperativeLevel %x", uiExpected);
    CHECK(kScope.m_kWorld.Has(acExpected));
    // Once set, later requests succeed at once.
    const unsigned int uiCalls = kScope.m_kWorld.Count("SetCooperativeLevel");
    // The size and depth differ from the first request on purpose: success with an unchanged call
    // count shows that the request ended before it reached the device.
    CHECK(pkSecond->SetCooperativeLevelAndMode(kWindow, true, 1, 1, 8));
    CHECK(kScope.m_kWorld.Count("SetCooperativeLevel") == uiCalls);
    pkSecond->Release();
    pkFirst->Release();
    // A count of 0 shows that neither object is left over to make a later case look like a
    // multi-monitor one.
    CHECK(NiDX7DirectDraw::GetLiveCount() == 0);
}

TEST_CASE("windowed: the swap blits to where the window is now")
{
    FakeDX7Scope kScope;
    FakeDX7World& kWorld = kScope.m_kWorld;
    NiDX7DirectDraw* pkDirectDraw = NiDX7DirectDraw::Create(nullptr, false);
    REQUIRE(pkDirectDraw);
    // Width and height are passed as 0, and the buffer takes the fake window's size, 64 by 48.
    NiDX7FrameBuffer* pkBuffer = NiDX7FrameBuffer::Create(pkDirectDraw, false, 0, 0, 0, kWindow, kWindow);
    REQUIRE(pkBuffer);
    CHECK(pkBuffer->GetWidth() == 64);
    CHECK(pkBuffer->GetHeight() == 48);
    CHECK(pkBuffer->Swap());
    CHECK(kWorld.Last("Blt") == "Blt front to (0,0,64,48) from (0,0,64,48) flags 1000800 fx 8");
    // Only the target rectangle follows the window: 100 + 64 = 164 and 50 + 48 = 98. The source
    // stays the whole back buffer, and no buffer is made again.
    kWorld.m_iWindowX = 100;
    kWorld.m_iWindowY = 50;
    CHECK(pkBuffer->Swap());
    CHECK(kWorld.Last("Blt") == "Blt front to (100,50,164,98) from (0,0,64,48) flags 1000800 fx 8");
    // A lost surface makes the swap fail without drawing.
    static_cast<FakeSurface7*>(pkBuffer->GetBackBuffer())->m_bLost = true;
    const unsigned int uiBlits = kWorld.Count("Blt");
    CHECK(!pkBuffer->Swap());
    CHECK(kWorld.Count("Blt") == uiBlits);
    pkBuffer->Release();
    pkDirectDraw->Release();
}

TEST_CASE("z-buffer: one found attached is used, never detached, and ends the format search")
{
    FakeDX7Scope kScope;
    FakeDX7World& kWorld = kScope.m_kWorld;
    NiDX7DirectDraw* pkDirectDraw = NiDX7DirectDraw::Create(nullptr, false);
    REQUIRE(pkDirectDraw);
    NiDX7FrameBuffer* pkBuffer = NiDX7FrameBuffer::Create(pkDirectDraw, false, 0, 0, 0, kWindow, kWindow);
    REQUIRE(pkBuffer);
    FakeSurface7* pkBack = static_cast<FakeSurface7*>(pkBuffer->GetBackBuffer());
    NiDD7::SurfaceDesc kZDesc = {};
    kZDesc.ddsCaps.dwCaps = SCAPS_ZBUFFER;
    // This format is made with 16 and the request below with 24, so getting pkFound back shows
    // that an attached surface wins over the requested format.
    kZDesc.ddpfPixelFormat = FakeZFormat(16, 0);
    FakeSurface7* pkFound = kWorld.Keep(new FakeSurface7(kWorld, kZDesc, "found"));
    pkBack->AddAttachedSurface(pkFound);
    // The test gives up its own reference once the surface is attached; afterwards pkFound is only
    // compared as an address.
    pkFound->Release();

    CHECK(pkBuffer->AttachZBuffer(true, FakeZFormat(24, 0)));
    CHECK(pkBuffer->GetZBuffer() == pkFound);
    CHECK((pkBuffer->GetFlags() & NiDX7FrameBuffer::FLAG_ZBUFFER_FOUND) != 0);
    // The frame buffer did not make this surface, so it refuses to detach it, and its release
    // leaves the surface attached too. That is why the Detach count below is 0.
    CHECK(!pkBuffer->DetachZBuffer());
    pkBuffer->Release();
    CHECK(kWorld.Count("Detach") == 0);
    pkDirectDraw->Release();

    // No format at all is its own error.
    NiDX7DirectDraw* pkOther = NiDX7DirectDraw::Create(nullptr, false);
    // A new buffer with nothing attached is needed: a z-buffer found there would end the search
    // before the empty format was looked at.
    NiDX7FrameBuffer* pkPlain = NiDX7FrameBuffer::Create(pkOther, false, 0, 0, 0, kWindow, kWindow);
    REQUIRE(pkPlain);
    CHECK(!pkPlain->AttachZBuffer(true, NiDD7::PixelFormat{}));
    CHECK(std::string(NiRenderer::GetLastErrorString()) ==
          "Creation failed: 3D Hardware does not support a Z-buffer format");
    pkPlain->Release();
    pkOther->Release();
}
