#include "libs/engine/app/NiAppMessages.h"
#include "libs/engine/app/NiApplication.h"
#include "libs/engine/app/NiDX8DeviceDialog.h"
#include "libs/engine/app/NiFrameRate.h"
#include "libs/engine/app/NiKeyboardState.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tests/libs/engine/app/app_clock.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace NiAppMessages;

namespace
{
// The error log as text: the log is written in text mode, so Windows' CR LF reads as LF.
std::string ErrorLog()
{
    std::ifstream kIn("xni_error.txt");
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

// Records what the hooks received; every hook answers true.
class RecordingApp : public NiApplication
{
public:
    RecordingApp()
        : NiApplication("", 640, 480)
    {
    }
    struct Call
    {
        std::string kHook;
        unsigned int uiValue;
        unsigned int uiFlags;
    };
    bool OnKeyDown(unsigned int uiKey, unsigned int uiFlags) override
    {
        return Record("KeyDown", uiKey, uiFlags);
    }
    bool OnKeyUp(unsigned int uiKey, unsigned int uiFlags) override
    {
        return Record("KeyUp", uiKey, uiFlags);
    }
    bool OnSysKeyDown(unsigned int uiKey, unsigned int uiFlags) override
    {
        return Record("SysKeyDown", uiKey, uiFlags);
    }
    bool OnChar(unsigned int uiChar, unsigned int uiFlags) override
    {
        return Record("Char", uiChar, uiFlags);
    }
    bool OnMouseButtonDown(int, int, unsigned int uiButton, unsigned int uiFlags) override
    {
        return Record("ButtonDown", uiButton, uiFlags);
    }
    bool OnMouseMove(int iX, int iY, unsigned int uiFlags) override
    {
        return Record("Move", static_cast<unsigned int>(iX * 10000 + iY), uiFlags);
    }
    bool OnDestroy(int, int) override { return Record("Destroy", 0, 0); }
    unsigned short KeyModifiers(const NiAppMessage&) override { return m_usModifiers; }
    void OnIdle() override
    {
        ++m_iIdleTurns;
        NiApplication::OnIdle();
    }

    bool Send(unsigned int uiMessage, uintptr_t uiW, intptr_t iL = 0)
    {
        NiAppMessage kMessage;
        kMessage.m_uiMessage = uiMessage;
        kMessage.m_uiWParam = uiW;
        kMessage.m_iLParam = iL;
        intptr_t iResult = -5;
        return NiApplication::HandleMessage(kMessage, iResult);
    }

    std::vector<Call> m_kCalls;
    unsigned short m_usModifiers = 0;
    int m_iIdleTurns = 0;

private:
    bool Record(const char* pcHook, unsigned int uiValue, unsigned int uiFlags)
    {
        m_kCalls.push_back({pcHook, uiValue, uiFlags});
        return true;
    }
};
} // namespace

TEST_CASE("application: a renderer that cannot be made fails Initialize with the type's box text")
{
    struct Case
    {
        int iType;
        const char* pcText;
    };
    const Case kCases[] = {
        {NiApplication::RENDERER_DX8, "DX8 Renderer Creation Failed"},
        {NiApplication::RENDERER_DX7, "DX7 Renderer Creation Failed"},
        {NiApplication::RENDERER_OPENGL, "_USE_OPENGL must be defined to use an OpenGL renderer"},
        {7, "Invalid renderer m_eType: 0x7"},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.iType);
        std::remove("xni_error.txt");
        // A Direct3D 8 that refuses every device.
        FakeDirect3DScope kD3D;
        kD3D->m_kRefusedBehaviours = {NiD3D::CREATE_PUREDEVICE | NiD3D::CREATE_HARDWARE_VERTEXPROCESSING,
                                      NiD3D::CREATE_HARDWARE_VERTEXPROCESSING,
                                      NiD3D::CREATE_MIXED_VERTEXPROCESSING,
                                      NiD3D::CREATE_SOFTWARE_VERTEXPROCESSING};
        NiApplication kApp("", 640, 480);
        kApp.m_eType = kCase.iType;
        CHECK_FALSE(kApp.Initialize());
        CHECK(kApp.GetRenderer() == nullptr);
        CHECK(kApp.GetFrameRate() == nullptr);
        // Unattended, the box became a line of the error log.
        const std::string kLog = ErrorLog();
        CHECK(kLog.find("\"Renderer Creation Failure\"") != std::string::npos);
        CHECK(kLog.find(std::string("   ") + kCase.pcText + "\n") != std::string::npos);
        kApp.Terminate();
        kApp.Terminate();
        CHECK(kApp.GetCamera() == nullptr);
    }
}

TEST_CASE("application: Initialize makes camera, renderer and scene and starts the frame-rate display")
{
    FakeDirect3DScope kD3D;
    NiApplication kApp(nullptr, 320, 240);
    CHECK(std::string(kApp.GetWindowDescription()->m_pcTitle) == "Nimbus Application");
    kApp.ShowFrameRate(true);
    REQUIRE(kApp.Initialize());
    NiCamera* pkCamera = kApp.GetCamera();
    REQUIRE(pkCamera);
    CHECK(pkCamera->GetRenderer() == kApp.GetRenderer());
    CHECK(pkCamera->GetScene() == kApp.GetScene());
    CHECK(pkCamera->GetViewFrustum().m_fLeft == -0.25f);
    CHECK(pkCamera->GetViewFrustum().m_fTop == 0.1875f);
    CHECK(pkCamera->GetViewFrustum().m_fNear == 1.0f);
    CHECK(pkCamera->GetViewFrustum().m_fFar == 1000.0f);
    // Windowed: the device takes the render window's size, no full-screen flag.
    CHECK(kD3D->m_kLastParams.Windowed);
    CHECK(static_cast<NiDX8Renderer*>(kApp.GetRenderer())->GetBackgroundColorValue() == 0xFF7F7F7Fu);
    REQUIRE(kApp.GetFrameRate());
    CHECK(kApp.GetFrameRate()->IsEnabled());
    CHECK(kApp.GetFrameRate()->GetCamera() == pkCamera);
    kApp.ShowFrameRate(false);
    CHECK(kApp.GetFrameRate()->GetCamera() == nullptr);
    kApp.Terminate();
    CHECK(kApp.GetRenderer() == nullptr);
    CHECK(kApp.GetFrameRate() == nullptr);
}

TEST_CASE("application: the creation settings reach the Direct3D 8 device")
{
    struct Case
    {
        int iBitsPerPixel;
        bool bFull;
        bool bWindowed;
        unsigned int uiWidth;
        unsigned int uiFormat;
        unsigned int uiInterval;
    };
    using namespace NiD3D;
    const Case kCases[] = {
        // Windowed: the device takes the render window's size.
        {0, false, true, 0, 0, PRESENT_INTERVAL_DEFAULT},
        // "-full" at depth 0: 640 x 480 full screen, presented at once.
        {0, true, false, 640, 0, PRESENT_INTERVAL_IMMEDIATE},
        // A configured depth: full screen at the render size, waiting for the vertical blank.
        {16, false, false, 640, FMT_R5G6B5, PRESENT_INTERVAL_ONE},
        {32, false, false, 640, FMT_X8R8G8B8, PRESENT_INTERVAL_ONE},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.iBitsPerPixel);
        CAPTURE(kCase.bFull);
        FakeDirect3DScope kD3D;
        NiApplication::SetCommandLine(kCase.bFull ? "-full" : nullptr);
        NiApplication kApp("", 640, 480, 0, 0, kCase.iBitsPerPixel);
        // The configured dialog shows only at depth 0 and not with "-full" (here it would
        // count as cancelled).
        kApp.m_bShowDeviceDialog = kCase.iBitsPerPixel != 0 || kCase.bFull;
        kApp.ApplyCommandLineSwitches();
        REQUIRE(kApp.Initialize());
        const PresentParameters& kParams = kD3D->m_kLastParams;
        CHECK((kParams.Windowed != 0) == kCase.bWindowed);
        CHECK(kParams.BackBufferWidth == kCase.uiWidth);
        CHECK(kParams.BackBufferHeight == (kCase.uiWidth ? 480u : 0u));
        if (kCase.uiFormat)
            CHECK(kParams.BackBufferFormat == kCase.uiFormat);
        CHECK(kParams.FullScreen_PresentationInterval == kCase.uiInterval);
        kApp.Terminate();
    }
}

TEST_CASE("application: a cancelled device dialog gives no renderer")
{
    FakeDirect3DScope kD3D;
    NiDX8DeviceDialog::SetRunner([](void*, NiDeviceDialog&) { return false; });
    NiApplication kApp("", 640, 480);
    kApp.m_bShowDeviceDialog = true;
    CHECK_FALSE(kApp.Initialize());
    CHECK(kD3D->m_kAttempts.empty());
    kApp.Terminate();
    NiDX8DeviceDialog::SetRunner(nullptr);
}

TEST_CASE("application: MeasureTime runs at most one frame per 10 ms without catch-up frames")
{
    ManualAppClock kClock;
    kClock.Set(5.0f);
    NiApplication kApp("", 640, 480);
    // The first turn starts the clock at 0 accumulated time: no frame yet.
    CHECK_FALSE(kApp.MeasureTime());
    CHECK(kApp.GetIdleWait() == doctest::Approx(0.01f));
    kClock.Advance(0.004f);
    CHECK_FALSE(kApp.MeasureTime());
    CHECK(kApp.GetIdleWait() == doctest::Approx(0.006f).epsilon(0.01));
    kClock.Advance(0.007f);
    CHECK(kApp.MeasureTime());
    CHECK(kApp.GetIdleWait() == 0.0f);
    kClock.Advance(0.004f);
    CHECK_FALSE(kApp.MeasureTime());
    // A 25 ms stall runs one frame, then the next is 10 ms away again.
    kClock.Advance(0.025f);
    CHECK(kApp.MeasureTime());
    CHECK_FALSE(kApp.MeasureTime());
    // A clock going back counts as no time.
    kClock.Advance(-1.0f);
    CHECK_FALSE(kApp.MeasureTime());
    CHECK(kApp.GetAccumulatedTime() == doctest::Approx(0.04f));
}

TEST_CASE("application: keys and characters reach the hooks with the key flags of the moment")
{
    RecordingApp kApp;
    // Alt, then F4 as a system key: Alt is marked down, F4 is not, yet the hook sees it.
    CHECK(kApp.Send(kSysKeyDown, 0x12));
    CHECK(kApp.Send(kSysKeyDown, 0x73));
    CHECK(kApp.GetKeyboard()->IsKeyDown(18));
    CHECK_FALSE(kApp.GetKeyboard()->IsKeyDown(115));
    REQUIRE(kApp.m_kCalls.size() == 2);
    CHECK(kApp.m_kCalls[0].uiFlags == 0);
    CHECK(kApp.m_kCalls[1].kHook == "SysKeyDown");
    CHECK(kApp.m_kCalls[1].uiValue == 115);
    CHECK(kApp.m_kCalls[1].uiFlags == NiKeyboardState::FLAG_ALT);

    // Characters: Escape becomes key code 10, Backspace stays 8, printable ones unchanged.
    kApp.m_kCalls.clear();
    kApp.Send(kChar, 27);
    kApp.Send(kChar, 8);
    kApp.Send(kChar, 'a');
    REQUIRE(kApp.m_kCalls.size() == 3);
    CHECK(kApp.m_kCalls[0].uiValue == 10);
    CHECK(kApp.m_kCalls[1].uiValue == 8);
    CHECK(kApp.m_kCalls[2].uiValue == 'a');

    // The modifier word goes sign-extended into the high half of the flags.
    kApp.m_kCalls.clear();
    kApp.m_usModifiers = 0x8001;
    kApp.Send(kKeyDown, 0x41);
    REQUIRE(kApp.m_kCalls.size() == 1);
    CHECK(kApp.m_kCalls[0].uiValue == 65);
    CHECK(kApp.m_kCalls[0].uiFlags == (0x80010000u | NiKeyboardState::FLAG_ALT));
}

TEST_CASE("application: releasing Caps Lock flips the toggle that the key flags report")
{
    RecordingApp kApp;
    CHECK_FALSE(kApp.GetKeyboard()->IsCapsLockOn());
    kApp.Send(kKeyDown, 0x14);
    kApp.Send(kKeyUp, 0x14);
    CHECK(kApp.GetKeyboard()->IsCapsLockOn());
    CHECK(kApp.GetKeyboard()->KeyFlags() == NiKeyboardState::FLAG_CAPS_LOCK);
    CHECK(kApp.GetKeyboard()->IsKeyDown(20));
    kApp.Send(kKeyDown, 0x14);
    kApp.Send(kKeyUp, 0x14);
    CHECK(kApp.GetKeyboard()->KeyFlags() == 0);
}

TEST_CASE("application: mouse messages carry the position and the button flags")
{
    RecordingApp kApp;
    // Shift and the left button down, at (300, 200).
    kApp.Send(kLeftButtonDown, 0x1 | 0x4, (200 << 16) | 300);
    kApp.Send(kMouseMove, 0x2, (200 << 16) | 301);
    REQUIRE(kApp.m_kCalls.size() == 2);
    CHECK(kApp.m_kCalls[0].uiValue == 1);
    CHECK(kApp.m_kCalls[0].uiFlags == (NiKeyboardState::FLAG_SHIFT | NiMouseButtonState::FLAG_LEFT));
    CHECK(kApp.GetMouse()->IsButtonDown(1));
    CHECK(kApp.m_kCalls[1].uiValue == 3010200u);
    CHECK(kApp.m_kCalls[1].uiFlags == NiMouseButtonState::FLAG_RIGHT);
    // Messages without a hook of their own go to the default processing.
    CHECK_FALSE(kApp.Send(0x0400, 0));
}

// QuitApplication asks the main window to close; the window's destruction message posts the
// quit message. The host side has no window: its own queue carries the same messages.
TEST_CASE("application: QuitApplication ends the message loop with exit code 0 after idle turns")
{
    ManualAppClock kClock;
    RecordingApp kApp;
#ifdef _WIN32
    NiApplication::SetInstanceHandle(GetModuleHandleA(nullptr));
    REQUIRE(NiApplication::RegisterWindowClass());
    HWND hMain = static_cast<HWND>(kApp.GetWindowDescription()->CreateWindows(SW_HIDE, nullptr));
    REQUIRE(hMain);
#endif
    int iExitCode = -1;
    CHECK(kApp.ProcessMessages(iExitCode));
    CHECK(kApp.m_iIdleTurns == 1);
    // The frame was not due: the turn left a wait for the next one.
    CHECK(kApp.GetIdleWait() > 0.0f);
    kApp.QuitApplication();
    CHECK(NiApplication::MessageLoop() == 0);
    REQUIRE(kApp.m_kCalls.size() == 1);
    CHECK(kApp.m_kCalls[0].kHook == "Destroy");
#ifdef _WIN32
    // The real destruction posts a second quit message: leave the queue empty for the next case.
    DestroyWindow(hMain);
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    UnregisterClassA("Nimbus Application", GetModuleHandleA(nullptr));
#endif
}
