// The scene viewer as a program: it opens the framework's window on a scene our scene tool
// wrote, draws it with the frame-rate digits at a capped rate and ends with the window; the
// renderer options of its command line. Each run works in a folder of its own, where its
// error log lands (boxes are log lines in unattended runs, which the child inherits).
#include "tests/libs/engine/app/win32/board_scene_file.h"
#include "tests/screen/window_picture.h"
#include "tools/scenetool/BoardScene.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#if defined(KV_VIEWER) && defined(KV_SCENETOOL)

namespace
{
// Bounds for what never came: a machine busy with the whole test run has taken over half a
// minute to start a Direct3D 7 viewer under Wine.
const DWORD kStartTimeout = 120000;
const DWORD kExitTimeout = 120000;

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

// Out of the way of other tests' windows, which open at the screen's corner, and on top: the
// picture is read from the display, where a window over it would show instead.
void PlaceOutOfTheWay(HWND hMain)
{
    SetWindowPos(hMain, HWND_TOPMOST, 400, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

PicturePixel ToPixel(const NiColorA& kColor)
{
    return PicturePixel{static_cast<int>(kColor.r * 255.0f + 0.5f),
                        static_cast<int>(kColor.g * 255.0f + 0.5f),
                        static_cast<int>(kColor.b * 255.0f + 0.5f)};
}

// The viewer's picture of the board scene in its render window: the board fills the middle of
// the view and the background (grey) the corners; the frame-rate digits (8 x 16 each from
// (8, 8), hundreds first, leading zeros hidden) appear once 20 frames have been timed.
void CheckBoardPicture(HWND hRender)
{
    const PicturePixel kBoard = ToPixel(kBoardColor);
    const PicturePixel kBackground = {128, 128, 128};
    WindowPicture kPicture;
    bool bTaken = false;
    // The whole picture, waited for: the first frames may show before the digits, and another
    // program's window may cover a corner for a moment.
    const auto IsWhole = [&]()
    {
        return kPicture.CountNear(300, 220, 340, 260, kBoard) == 40 * 40 &&
               kPicture.CountNear(560, 400, 640, 480, kBackground) == 80 * 80 &&
               33 * 16 - kPicture.CountNear(8, 8, 41, 24, kBackground) > 20 &&
               kPicture.CountNear(44, 8, 120, 24, kBackground) == 76 * 16;
    };
    const DWORD dwStart = GetTickCount();
    do
    {
        Sleep(100);
        bTaken = kPicture.Take(hRender);
    } while (!(bTaken && IsWhole()) && GetTickCount() - dwStart < kStartTimeout);
    REQUIRE(bTaken);
    CHECK(kPicture.CountNear(300, 220, 340, 260, kBoard) == 40 * 40);
    CHECK(kPicture.CountNear(560, 400, 640, 480, kBackground) == 80 * 80);
    CHECK(33 * 16 - kPicture.CountNear(8, 8, 41, 24, kBackground) > 20);
    CHECK(kPicture.CountNear(44, 8, 120, 24, kBackground) == 76 * 16);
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
        const TestScratchFolder kFolder = BoardFolder("viewer_board");
        ViewerRun kViewer("board.nif", kFolder.Root());
        REQUIRE(kViewer.Started());
        HWND hMain = kViewer.WaitForMainWindow();
        REQUIRE(hMain);
        PlaceOutOfTheWay(hMain);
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
        CheckBoardPicture(hRender);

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
        SUBCASE("-dx7: the Direct3D 7 renderer draws the scene in the window, exit code 0 when it closes")
        {
            const TestScratchFolder kFolder = BoardFolder("viewer_dx7");
            ViewerRun kViewer("-dx7 board.nif", kFolder.Root());
            REQUIRE(kViewer.Started());
            HWND hMain = kViewer.WaitForMainWindow();
            REQUIRE(hMain);
            PlaceOutOfTheWay(hMain);
            CHECK(WaitForInputIdle(kViewer.Process(), kStartTimeout) == 0);
            HWND hRender = FindWindowExA(hMain, nullptr, "Nimbus Application", nullptr);
            REQUIRE(hRender);
            CheckBoardPicture(hRender);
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
