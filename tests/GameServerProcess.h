// The local game server (a native program of the host build) as the Windows tests see it: the
// test command starts one for all the tests of a program before them and ends it after them
// (CTest fixture, tests/start_native_server.py), with a fresh store, on free loopback ports;
// its folder is named in a note file (KV_GAME_SERVER_NOTE; a test given a server of its own
// names that server's note in the variable of the same name). A test reads the ports from the
// server's "game server ready" line and its log, where each request is a line.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    // Waits for the server the test command started; false when it is not ready in time.
    bool Connect()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end)
        {
            if (m_folder.empty())
                m_folder = ReadFile(NotePath());
            if (!m_folder.empty() && ReadPorts(ServerFile("server_ready.txt")))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    const Ports& GetPorts() const { return m_ports; }
    // The server's log: one line per connection, request and end.
    std::string Log() const { return m_folder.empty() ? std::string() : ReadFile(ServerFile("server_log.txt")); }

private:
    static std::string NotePath()
    {
        const char* own = std::getenv("KV_GAME_SERVER_NOTE");
        return own && *own ? own : KV_GAME_SERVER_NOTE;
    }

    // A file of the server's folder, as this Windows program names it (Wine's Z: drive).
    std::filesystem::path ServerFile(const char* name) const { return "Z:" + m_folder + "/" + name; }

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

    std::string m_folder; // the Linux path
    Ports m_ports;
};
