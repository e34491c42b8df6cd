// The real game client under Wine with its menus, against the local game server: the game
// folder copied into the test's scratch folder with the game pack made from our data, the
// master server of "m3d_app.ini" pointing at the server the test command started, and input
// posted to the client's windows as the system delivers it (the mouse to the render window,
// keys and characters to the main window) at design coordinates (the window is 1024 x 768).
#pragma once

#include "tests/GameClientCopy.h"
#include "tests/GameServerProcess.h"
#include "tests/TestWorkFolder.h"
#include "tests/screen/window_picture.h"
#include "tools/datatool/DataTool.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class MenusClient
{
public:
    // The game copied, pointing at the test command's game server.
    explicit MenusClient(const char* name)
        : m_folder(name)
    {
        m_program = game_client_copy::copy_game(m_folder.Root());
        DataTool tool;
        REQUIRE_MESSAGE(tool.Run({"pack", KV_DATA_SOURCE_DIR "/gamedata", m_folder.Path("Kickvale.dat").string()}) ==
                            DataTool::kOk,
                        tool.Errors());
        m_caption = std::string("Kickvale Online (") + name + ")";
        game_client_copy::set_ini(m_folder.Path("xni_app.ini"), "App", "Name", m_caption.c_str());
        REQUIRE_MESSAGE(m_server.Connect(), "no game server: the test command starts it (client_screens_server_start)");
        m_log_start = m_server.Log().size();
        const std::string master = std::to_string(m_server.GetPorts().master);
        game_client_copy::set_ini(m_folder.Path("m3d_app.ini"), "Server", "adress", "127.0.0.1");
        game_client_copy::set_ini(m_folder.Path("m3d_app.ini"), "Server", "port", master.c_str());
        // The club complex turns behind every menu without end: with it no picture ever stands
        // still, and each wait for a slide's end ran out its whole time.
        game_client_copy::set_ini(m_folder.Path("m3d_app.ini"), "complex", "enabled", "0");
    }
    ~MenusClient() { Finish(); }

    // Points the client at another master server than the test command's (before Start).
    void UseMaster(int port)
    {
        game_client_copy::set_ini(m_folder.Path("m3d_app.ini"), "Server", "port", std::to_string(port).c_str());
    }

    // The client's command line after the program's name (before Start), e.g. "-autoplay".
    void UseArguments(const std::string& arguments) { m_arguments = arguments; }

    // Starts the client (again, after its end: the same folder) and waits for its window; the
    // server's log counts from here.
    bool Start()
    {
        m_log_start = m_server.Log().size();
        if (!game_client_copy::start_client(m_program, m_arguments, m_process))
            return false;
        m_window = game_client_copy::wait_client_window(m_process.dwProcessId, m_caption, 60000);
        m_render = m_window ? game_client_copy::wait_render_window(m_window, 60000) : nullptr;
        return m_render != nullptr;
    }

    // Waits until the condition holds (checked every 100 ms); whether it did.
    static bool WaitFor(const std::function<bool()>& done, int timeout_ms = 60000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    // Waits until the server's log holds the text, in a line written since this client's start
    // (a log-in on a loaded machine has taken more than a minute).
    bool WaitForServer(const std::string& text, int timeout_ms = 120000)
    {
        return WaitFor([&] { return ServerLog().find(text) != std::string::npos; }, timeout_ms);
    }
    // Waits until the window's picture passes the check (looked at every 200 ms); the last
    // picture looked at. Slides and server answers take longer on a loaded machine.
    WindowPicture WaitForPicture(const std::function<bool(const WindowPicture&)>& ok, int timeout_ms = 30000) const
    {
        WindowPicture picture = Picture();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!ok(picture) && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = Picture();
        }
        return picture;
    }
    // Waits until the picture stands still (at most a caret's few pixels change in 300 ms, twice
    // running: a client slowed down by a loaded machine may draw nothing new in one such span): a
    // slide has ended and its buttons take clicks. Whether it did within the time.
    bool WaitForStill(int timeout_ms = 30000) const
    {
        WindowPicture before = Picture();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        int still = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            WindowPicture now = Picture();
            still = Changed(before, now) < 400 ? still + 1 : 0;
            if (still == 2)
                return true;
            before = now;
        }
        return false;
    }
    // The server's log since this client's start.
    std::string ServerLog() const
    {
        const std::string log = m_server.Log();
        return log.size() > m_log_start ? log.substr(m_log_start) : std::string();
    }
    // The server log's last lines: what a failure report shows of a long road's log.
    std::string ServerLogTail(std::size_t lines = 40) const
    {
        const std::string log = ServerLog();
        std::size_t start = log.size();
        for (std::size_t seen = 0; start > 0 && seen <= lines; --start)
            if (log[start - 1] == '\n')
                ++seen;
        return start == 0 ? log : log.substr(start + 1);
    }
    // Whether the client still runs.
    bool Running() const { return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

    void Move(int x, int y) { PostMessageA(m_render, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y)
    {
        Move(x, y);
        PostMessageA(m_render, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(m_render, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Settle();
    }
    void Key(int virtual_key)
    {
        PostMessageA(m_window, WM_KEYDOWN, virtual_key, 1);
        PostMessageA(m_window, WM_KEYUP, virtual_key, 0xC0000001);
        Settle();
    }
    void Type(const std::string& text)
    {
        for (unsigned char c : text)
            PostMessageA(m_window, WM_CHAR, c, 1);
        Settle();
    }
    // Brings the window to the top of the display, where its picture can be taken when more
    // than one client runs; waits for a frame drawn there.
    void Raise() const
    {
        SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // What the client shows now. A picture is read from the screen: when another client's window
    // lies over this one (a client started second comes up under the first now and then), this
    // one is raised first, or the picture would be the other's.
    WindowPicture Picture() const
    {
        if (!OnTop())
            Raise();
        WindowPicture picture;
        REQUIRE(picture.Take(m_render));
        return picture;
    }

    // Closes the window when the client runs and waits for its end; the exit code.
    DWORD Finish(DWORD wait_ms = game_client_copy::CLIENT_EXIT_MS)
    {
        if (!m_process.hProcess)
            return m_exit_code;
        if (m_window && Running())
            PostMessageA(m_window, WM_CLOSE, 0, 0);
        return WaitForEnd(wait_ms);
    }
    // Ends the client at once, as a crash or a killed task does; its exit code.
    DWORD Kill()
    {
        if (Running())
            TerminateProcess(m_process.hProcess, 1);
        return WaitForEnd(10000);
    }
    // Waits for the end without asking for it; the exit code.
    DWORD WaitForEnd(DWORD wait_ms = game_client_copy::CLIENT_EXIT_MS)
    {
        if (!m_process.hProcess)
            return m_exit_code;
        if (WaitForSingleObject(m_process.hProcess, wait_ms) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 99);
        if (!GetExitCodeProcess(m_process.hProcess, &m_exit_code))
            MESSAGE("the client's exit code could not be read: error ", GetLastError());
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_process = {};
        if (m_exit_code != 0)
            MESSAGE("the client ended with ", m_exit_code, "; its error log:\n", ErrorLog());
        return m_exit_code;
    }

    // What the client wrote to its error log ("xni_error.txt" beside it).
    std::string ErrorLog() const { return m_folder.ReadText("xni_error.txt"); }

    const TestScratchFolder& Folder() const { return m_folder; }
    const GameServerProcess::Ports& Ports() const { return m_server.GetPorts(); }
    HWND Window() const { return m_window; }

private:
    // Whether the window at the middle of the client's picture is the client's own.
    bool OnTop() const
    {
        RECT area;
        if (!m_render || !GetClientRect(m_render, &area))
            return true;
        POINT middle = {area.right / 2, area.bottom / 2};
        ClientToScreen(m_render, &middle);
        const HWND at = WindowFromPoint(middle);
        return !at || GetAncestor(at, GA_ROOT) == m_window;
    }

    // Lets the client take the posted messages before the next input.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
    static int Changed(const WindowPicture& a, const WindowPicture& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return a.Width() * a.Height();
        int count = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
            {
                const PicturePixel p = a.At(x, y), q = b.At(x, y);
                count += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
            }
        return count;
    }

    TestScratchFolder m_folder;
    GameServerProcess m_server;
    std::filesystem::path m_program;
    std::string m_caption;
    std::string m_arguments;
    PROCESS_INFORMATION m_process = {};
    HWND m_window = nullptr;
    HWND m_render = nullptr;
    DWORD m_exit_code = 0xffffffff;
    size_t m_log_start = 0;
};
