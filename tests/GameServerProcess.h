// The local game server (a native program of the host build) started by a Windows test under
// Wine, which starts native programs like its own: on free loopback ports, with a fresh store
// in a folder of its own, detached from the test (tests/start_native_server.py). The server's
// "game server ready" line gives the ports.
#pragma once

#include "tests/WineUnixPath.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

class GameServerProcess
{
public:
    struct Ports
    {
        int master = 0, account = 0, club = 0, lobby_list = 0, lobby = 0, trade_lobby = 0, friends = 0,
            tournament_lobby = 0, competition_lobby = 0;
    };

    // The server's files go below the folder (a Windows path under Wine's Z: drive).
    explicit GameServerProcess(const std::filesystem::path& folder)
        : m_folder(folder)
    {
    }
    ~GameServerProcess() { Stop(); }
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    // Starts the server and waits for its ports; false when it did not get ready in time.
    bool Start(const std::string& extra_arguments = "")
    {
        const std::filesystem::path note = m_folder / "server_folder.txt";
        if (!RunNative("start \"" + UnixPath(note) + "\" \"" KV_GAME_SERVER "\" --fresh --db \"{dir}/store.db\""
                       " --cards \"" KV_GAME_CARDS "\""
                       " --master 0 --account 0 --club 0 --lobby-list 0 --lobby 0 --trade-lobby 0"
                       " --friends 0 --tournament-lobby 0 --competition-lobby 0 " +
                       extra_arguments))
            return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end)
        {
            // Wine does not wait for a native program's end: the starter's note comes when it comes.
            if (m_server_folder.empty())
                m_server_folder = ReadFile(note);
            if (!m_server_folder.empty() && ReadPorts(ServerFile("server_ready.txt")))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Ends the server and removes its folder.
    void Stop()
    {
        if (m_server_folder.empty())
            return;
        RunNative("stop \"" + m_server_folder + "\"");
        m_server_folder.clear();
    }

    const Ports& GetPorts() const { return m_ports; }
    // The server's log: one line per connection, request and end.
    std::string Log() const { return m_server_folder.empty() ? std::string() : ReadFile(ServerFile("server_log.txt")); }

private:
    // Starts the native starter with the arguments; whether it started.
    static bool RunNative(const std::string& arguments)
    {
        std::string command = "\"" KV_NATIVE_PYTHON3 "\" \"" KV_START_NATIVE_SERVER "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }

    // A file of the server's folder, as this Windows program names it (Wine's Z: drive).
    std::filesystem::path ServerFile(const char* name) const { return "Z:" + m_server_folder + "/" + name; }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    bool ReadPorts(const std::filesystem::path& file)
    {
        const std::string text = ReadFile(file);
        Ports p;
        if (std::sscanf(text.c_str(),
                        "game server ready: master %d, account %d, club %d, lobby list %d, lobby %d, trade lobby "
                        "%d, friends %d, tournament lobby %d, competition lobby %d",
                        &p.master, &p.account, &p.club, &p.lobby_list, &p.lobby, &p.trade_lobby, &p.friends,
                        &p.tournament_lobby, &p.competition_lobby) != 9)
            return false;
        m_ports = p;
        return true;
    }

    static std::string UnixPath(const std::filesystem::path& path)
    {
        return wine_unix_path(std::filesystem::absolute(path).string().c_str());
    }

    std::filesystem::path m_folder;
    std::string m_server_folder; // the Linux path
    Ports m_ports;
};
