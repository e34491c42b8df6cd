// The scene viewer as a program: it opens the framework's window on a scene our scene tool
// wrote, draws it with the frame-rate digits at a capped rate and ends with the window; the
// renderer options of its command line. Each run works in a folder of its own, where its
// error log lands (boxes are log lines in unattended runs, which the child inherits).
#include "tests/engine/app/win32/board_scene_file.h"
#include "tools/scenetool/BoardScene.h"

#include "engine/render/dx8/NiDX8Renderer.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(KV_VIEWER) && defined(KV_SCENETOOL)

namespace
{
const DWORD kStartTimeout = 30000;
const DWORD kExitTimeout = 15000;

std::string WindowsPath(const char* pcHostPath)
{
    std::string kPath = std::string("Z:") + pcHostPath;
    for (char& c : kPath)
    {
        if (c == '/')
            c = '\\';
    }
    return kPath;
}

struct WindowSearch
{
    DWORD dwProcessId;
    HWND hFound;
};

BOOL CALLBACK FindProcessWindow(HWND hWindow, LPARAM lParam)
{
    WindowSearch& kSearch = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWindow, &dwProcessId);
    char acClass[64] = "";
    GetClassNameA(hWindow, acClass, sizeof(acClass));
    if (dwProcessId != kSearch.dwProcessId || std::string(acClass) != "Nimbus Application")
        return TRUE;
    kSearch.hFound = hWindow;
    return FALSE;
}

// One viewer process, started in a folder of its own; ended by force if a test leaves it running.
class ViewerRun
{
public:
    ViewerRun(const std::string& kArguments, const std::filesystem::path& kFolder)
    {
        const std::string kProgram = WindowsPath(KV_VIEWER);
        std::string kLine = "\"" + kProgram + "\" " + kArguments;
        std::vector<char> kMutableLine(kLine.begin(), kLine.end());
        kMutableLine.push_back('\0');
        STARTUPINFOA kStartup = {};
        kStartup.cb = sizeof(kStartup);
        const std::string kDirectory = kFolder.string();
        m_bStarted = CreateProcessA(kProgram.c_str(), kMutableLine.data(), nullptr, nullptr, FALSE, 0,
                                    nullptr, kDirectory.c_str(), &kStartup, &m_kProcess) != 0;
    }

    ~ViewerRun()
    {
        if (!m_bStarted)
            return;
        if (WaitForSingleObject(m_kProcess.hProcess, 0) == WAIT_TIMEOUT)
        {
            TerminateProcess(m_kProcess.hProcess, 99);
            WaitForSingleObject(m_kProcess.hProcess, kExitTimeout);
        }
        CloseHandle(m_kProcess.hThread);
        CloseHandle(m_kProcess.hProcess);
    }

    bool Started() const { return m_bStarted; }
    HANDLE Process() const { return m_kProcess.hProcess; }

    // The viewer's top-level window of the framework's class; none when the process ends first
    // or the time runs out.
    HWND WaitForMainWindow() const
    {
        const DWORD dwStart = GetTickCount();
        while (GetTickCount() - dwStart < kStartTimeout)
        {
            WindowSearch kSearch = {m_kProcess.dwProcessId, nullptr};
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&kSearch));
            if (kSearch.hFound && IsWindowVisible(kSearch.hFound))
                return kSearch.hFound;
            if (WaitForSingleObject(m_kProcess.hProcess, 50) == WAIT_OBJECT_0)
                return nullptr;
        }
        return nullptr;
    }

    // The exit code, or 0xFFFFFFFF while the process still runs after the time-out.
    DWORD WaitForExit() const
    {
        DWORD dwCode = 0xFFFFFFFF;
        if (WaitForSingleObject(m_kProcess.hProcess, kExitTimeout) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_kProcess.hProcess, &dwCode);
        return dwCode;
    }

private:
    PROCESS_INFORMATION m_kProcess = {};
    bool m_bStarted = false;
};

struct Pixel
{
    int r, g, b;
};

// The pixels of a window's client area as the screen shows them: copied from the screen's device
// context at the window's place (what Direct3D presents is not in the window's own drawing).
class ScreenCapture
{
public:
    bool Take(HWND hWindow)
    {
        RECT kClient;
        GetClientRect(hWindow, &kClient);
        POINT kOrigin = {0, 0};
        ClientToScreen(hWindow, &kOrigin);
        m_iWidth = kClient.right;
        m_iHeight = kClient.bottom;
        BITMAPINFO kInfo = {};
        kInfo.bmiHeader.biSize = sizeof(kInfo.bmiHeader);
        kInfo.bmiHeader.biWidth = m_iWidth;
        kInfo.bmiHeader.biHeight = -m_iHeight; // top row first
        kInfo.bmiHeader.biPlanes = 1;
        kInfo.bmiHeader.biBitCount = 32;
        kInfo.bmiHeader.biCompression = BI_RGB;
        HDC hScreen = GetDC(nullptr);
        HDC hMemory = CreateCompatibleDC(hScreen);
        void* pvBits = nullptr;
        HBITMAP hBitmap = CreateDIBSection(hScreen, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
        bool bCopied = false;
        if (hMemory && hBitmap && pvBits)
        {
            HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
            bCopied = BitBlt(hMemory, 0, 0, m_iWidth, m_iHeight, hScreen, kOrigin.x, kOrigin.y, SRCCOPY) != 0;
            GdiFlush();
            const std::uint32_t* puiPixels = static_cast<const std::uint32_t*>(pvBits);
            m_kPixels.assign(puiPixels, puiPixels + static_cast<size_t>(m_iWidth) * m_iHeight);
            SelectObject(hMemory, hOld);
        }
        if (hBitmap)
            DeleteObject(hBitmap);
        if (hMemory)
            DeleteDC(hMemory);
        ReleaseDC(nullptr, hScreen);
        return bCopied;
    }

    Pixel At(int iX, int iY) const
    {
        const std::uint32_t uiPixel = m_kPixels[static_cast<size_t>(iY) * m_iWidth + iX];
        return Pixel{static_cast<int>((uiPixel >> 16) & 0xFF), static_cast<int>((uiPixel >> 8) & 0xFF),
                     static_cast<int>(uiPixel & 0xFF)};
    }

    // Pixels of about the colour inside [left, right) x [top, bottom).
    int CountNear(int iLeft, int iTop, int iRight, int iBottom, const Pixel& kColor) const
    {
        int iCount = 0;
        for (int iY = iTop; iY < iBottom; ++iY)
        {
            for (int iX = iLeft; iX < iRight; ++iX)
                iCount += IsNear(At(iX, iY), kColor) ? 1 : 0;
        }
        return iCount;
    }

    static bool IsNear(const Pixel& kPixel, const Pixel& kColor)
    {
        const int iTolerance = 24;
        return std::abs(kPixel.r - kColor.r) <= iTolerance && std::abs(kPixel.g - kColor.g) <= iTolerance &&
               std::abs(kPixel.b - kColor.b) <= iTolerance;
    }

private:
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_kPixels;
};

Pixel ToPixel(const NiColorA& kColor)
{
    return Pixel{static_cast<int>(kColor.r * 255.0f + 0.5f), static_cast<int>(kColor.g * 255.0f + 0.5f),
                 static_cast<int>(kColor.b * 255.0f + 0.5f)};
}

// Whether the display shows frames that Direct3D presents into a child window: a child window of
// a window of our own is cleared to magenta and looked for on the screen.
bool ChildWindowFramesReachScreen()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvViewerTestProbe";
    RegisterClassA(&kClass);
    HWND hTop = CreateWindowA(kClass.lpszClassName, "probe", WS_POPUP | WS_VISIBLE, 300, 200, 64, 64, nullptr,
                              nullptr, kClass.hInstance, nullptr);
    HWND hChild = CreateWindowA(kClass.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 64, 64, hTop, nullptr,
                                kClass.hInstance, nullptr);
    SetWindowPos(hTop, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    bool bShown = false;
    {
        NiDX8Renderer::CreateParams kParams;
        kParams.m_pvDeviceWindow = hChild;
        kParams.m_pvFocusWindow = hChild;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        for (int i = 0; spRenderer && i < 10 && !bShown; ++i)
        {
            spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 1.0f));
            spRenderer->BeginFrame();
            spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
            spRenderer->EndFrame();
            spRenderer->DisplayFrame();
            Sleep(50);
            MSG kMsg;
            while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&kMsg);
            ScreenCapture kCapture;
            bShown = kCapture.Take(hChild) && ScreenCapture::IsNear(kCapture.At(32, 32), Pixel{255, 0, 255});
        }
    }
    DestroyWindow(hTop);
    UnregisterClassA(kClass.lpszClassName, kClass.hInstance);
    return bShown;
}

std::string ErrorLog(const TestScratchFolder& kFolder)
{
    return ReadText(kFolder.Path("xni_error.txt").string().c_str());
}
} // namespace

TEST_SUITE("scene viewer")
{
    TEST_CASE("viewer: the scene and the frame-rate digits in a 640 x 480 window, a capped frame rate, "
              "exit code 0 when the window closes")
    {
        // Wine's X11 driver without the 32-bit composite extension library keeps what Direct3D
        // presents into a child window (the framework's render window) off the screen.
        const bool bPictureShown = ChildWindowFramesReachScreen();
        const TestScratchFolder kFolder = BoardFolder("viewer_board");
        ViewerRun kViewer("board.nif", kFolder.Root());
        REQUIRE(kViewer.Started());
        HWND hMain = kViewer.WaitForMainWindow();
        REQUIRE(hMain);
        // Out of the way of other tests' windows, which open at the screen's corner, and on top.
        SetWindowPos(hMain, HWND_TOPMOST, 400, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        RECT kClient;
        GetClientRect(hMain, &kClient);
        CHECK(kClient.right == 640);
        CHECK(kClient.bottom == 480);
        HWND hRender = FindWindowExA(hMain, nullptr, "Nimbus Application", nullptr);
        REQUIRE(hRender);
        GetClientRect(hRender, &kClient);
        CHECK(kClient.right == 640);
        CHECK(kClient.bottom == 480);

        // Frames come at most one per 10 ms and the message loop waits for messages in between, so
        // the process goes idle once the renderer and the scene are made. (Under Wine a loop that
        // only peeks, never waiting, does not: the wait for input idle times out. The processor
        // time of the viewer tells nothing here: Wine reports none for another process, and
        // Direct3D's command thread keeps the main thread busy-waiting a varying share of frames.)
        CHECK(WaitForInputIdle(kViewer.Process(), kStartTimeout) == 0);
        if (bPictureShown)
        {
            // The board fills the middle of the view and the background (grey) the corners; the
            // frame-rate digits (8 x 16 each from (8, 8), hundreds first, leading zeros hidden)
            // appear once 20 frames have been timed.
            const Pixel kBoard = ToPixel(kBoardColor);
            const Pixel kBackground = {128, 128, 128};
            ScreenCapture kCapture;
            const DWORD dwStart = GetTickCount();
            do
            {
                Sleep(100);
                REQUIRE(kCapture.Take(hMain));
            } while (!(ScreenCapture::IsNear(kCapture.At(320, 240), kBoard) &&
                       kCapture.CountNear(8, 8, 41, 24, kBackground) < 33 * 16) &&
                     GetTickCount() - dwStart < kStartTimeout);
            CHECK(kCapture.CountNear(300, 220, 340, 260, kBoard) == 40 * 40);
            CHECK(kCapture.CountNear(560, 400, 640, 480, kBackground) == 80 * 80);
            CHECK(33 * 16 - kCapture.CountNear(8, 8, 41, 24, kBackground) > 20);
            CHECK(kCapture.CountNear(44, 8, 120, 24, kBackground) == 76 * 16);
        }
        else
        {
            MESSAGE("the viewer's picture is not checked: this display does not show what Direct3D "
                    "presents into a child window");
        }

        PostMessageA(hMain, WM_CLOSE, 0, 0);
        CHECK(kViewer.WaitForExit() == 0);
        CHECK(ErrorLog(kFolder).empty());
    }

    TEST_CASE("viewer: renderer options")
    {
        SUBCASE("-opengl: no renderer, the box text in the log, exit code 1")
        {
            const TestScratchFolder kFolder = BoardFolder("viewer_opengl");
            ViewerRun kViewer("-opengl board.nif", kFolder.Root());
            REQUIRE(kViewer.Started());
            CHECK(kViewer.WaitForExit() == 1);
            const std::string kLog = ErrorLog(kFolder);
            INFO(kLog);
            CHECK(kLog.find("\"Renderer Creation Failure\"") != std::string::npos);
            CHECK(kLog.find("   _USE_OPENGL must be defined to use an OpenGL renderer") != std::string::npos);
        }
        SUBCASE("-dx7: the Direct3D 7 renderer draws in the window, exit code 0 when it closes")
        {
            const TestScratchFolder kFolder = BoardFolder("viewer_dx7");
            ViewerRun kViewer("-dx7 board.nif", kFolder.Root());
            REQUIRE(kViewer.Started());
            HWND hMain = kViewer.WaitForMainWindow();
            REQUIRE(hMain);
            CHECK(WaitForInputIdle(kViewer.Process(), kStartTimeout) == 0);
            PostMessageA(hMain, WM_CLOSE, 0, 0);
            CHECK(kViewer.WaitForExit() == 0);
            // A renderer that could not be made would have left its box text here; the DirectDraw
            // device list's exit line shows the Direct3D 7 side ran.
            const std::string kLog = ErrorLog(kFolder);
            INFO(kLog);
            CHECK(kLog.find("Failure") == std::string::npos);
            CHECK(kLog.find("Exit dxd device <") != std::string::npos);
        }
        SUBCASE("unknown renderer names and capitals are no options: the default renderer starts")
        {
            const TestScratchFolder kFolder = BoardFolder("viewer_unknown");
            ViewerRun kViewer("-dx9 -DX7 -OPENGL board.nif", kFolder.Root());
            REQUIRE(kViewer.Started());
            HWND hMain = kViewer.WaitForMainWindow();
            REQUIRE(hMain);
            PostMessageA(hMain, WM_CLOSE, 0, 0);
            CHECK(kViewer.WaitForExit() == 0);
            CHECK(ErrorLog(kFolder).empty());
        }
    }
}

#endif
