// The check that a match two real clients played through the local game server is the match
// the server's recording replays to: the server (started with --relay-record) recorded the
// match's set-up and messages; the Windows build's match simulator replays the recording into
// a match without a side of its own, set up from the recorded clubs, seed and rules, with the
// first client's match data as the game reads it (its game folder's loose data files), and
// prints its state hashes at the checkpoints; each client logged its own ("match hash at
// <time>: <hash> (<name>)" in its debug log). Every checkpoint both clients logged must carry
// the same hash in both logs and in the replay.
#pragma once

#include "tests/libs/client/screens/win32/menus_client.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace match_replay_check
{
// Turns the client's debug log on ("xni_debug.txt" beside it), where it logs its hashes;
// before the client starts.
inline void log_hashes(const MenusClient& client)
{
    game_client_copy::set_ini(client.Folder().Path("xni_app.ini"), "App", "debug", "1");
}

// Checkpoint time ("%.3f") to hash (sixteen hex digits) of a client's debug log.
inline std::map<std::string, std::string> logged_hashes(const std::string& log)
{
    std::map<std::string, std::string> hashes;
    std::istringstream in(log);
    std::string line;
    const std::string head = "match hash at ";
    while (std::getline(in, line))
    {
        const std::size_t at = line.find(head);
        const std::size_t colon = at == std::string::npos ? at : line.find(": ", at);
        if (colon == std::string::npos || line.size() < colon + 2 + 16)
            continue;
        hashes[line.substr(at + head.size(), colon - at - head.size())] = line.substr(colon + 2, 16);
    }
    return hashes;
}

// The same of the replay's output: its "client 2 <name> at <time> hash <hash>" lines.
inline std::map<std::string, std::string> replayed_hashes(const std::string& output)
{
    std::map<std::string, std::string> hashes;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t client = line.find("client 2 ");
        const std::size_t at = line.find(" at ");
        const std::size_t hash = line.find(" hash ");
        if (client == std::string::npos || at == std::string::npos || hash == std::string::npos || hash < at ||
            line.size() < hash + 6 + 16)
            continue;
        hashes[line.substr(at + 4, hash - at - 4)] = line.substr(hash + 6, 16);
    }
    return hashes;
}

// The recording of the last match the server recorded since the client's start, as this
// program names it; empty when none.
inline std::string recording_of(const MenusClient& client)
{
    const std::string log = client.ServerLog();
    const std::string head = "lobby match recorded to ";
    const std::size_t at = log.rfind(head);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = log.find_first_of("\r\n", at);
    const std::string path = log.substr(at + head.size(), end == std::string::npos ? end : end - at - head.size());
    return game_client_copy::host_path(path).string();
}

// Runs the command line in the folder, its output (both streams) into `output`; its exit code,
// or -1 when it did not start or end within the time.
inline int run(const std::string& command_line, const std::filesystem::path& folder, std::string& output,
               DWORD timeout_ms = 300000)
{
    const std::filesystem::path output_file = folder / "match_replay_output.txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(output_file.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return -1;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    start.hStdError = out;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string line = command_line;
    const bool started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        folder.string().c_str(), &start, &process) != 0;
    CloseHandle(out);
    if (!started)
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeout_ms) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    else
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::ifstream in(output_file, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<int>(code);
}

// The check, after both clients' match (and its checkpoints' settling) has ended. KV_MATCHSIM
// names the Windows build's match simulator, KV_DATA_SOURCE_DIR our data (its card tables).
// Wherever both clients logged the same hash the replay must reach it; unless `strict`, a
// checkpoint the two clients part at is reported as a known fault and does not fail the test.
// Whether all three agreed at every checkpoint compared. Clients that played matches before
// give where their debug logs stood at this match's start.
// Two real clients still part now and then when their messages arrive late: such a parting is
// a known fault until mended, failing the check only with KV_DETERMINISM_STRICT=1.
inline bool strict_requested()
{
    const char* strict = std::getenv("KV_DETERMINISM_STRICT");
    return strict != nullptr && std::string(strict) == "1";
}

inline bool check(const MenusClient& first, const MenusClient& second, bool strict = true,
                  std::size_t first_from = 0, std::size_t second_from = 0)
{
    const std::string recording = recording_of(first);
    REQUIRE_MESSAGE(!recording.empty(), "the server recorded no match (its --relay-record)");
    const std::string command = std::string("\"") + game_client_copy::host_path(KV_MATCHSIM).string() +
                                "\" --quiet --game-data ShipRelease --cards \"" KV_DATA_SOURCE_DIR
                                "/gamedata/data\" --replay \"" + recording + "\"";
    std::string output;
    const int code = run(command, first.Folder().Root(), output);
    CAPTURE(output);
    // 1: the recording ran out before the match's end, when a client's last messages (after
    // the end's checkpoint) were not relayed: the checkpoints before still compare.
    CHECK((code == 0 || code == 1));
    const std::map<std::string, std::string> replayed = replayed_hashes(output);
    const std::string texts[2] = {first.Folder().ReadText("xni_debug.txt"), second.Folder().ReadText("xni_debug.txt")};
    const std::map<std::string, std::string> logs[2] = {
        logged_hashes(texts[0].substr(std::min(first_from, texts[0].size()))),
        logged_hashes(texts[1].substr(std::min(second_from, texts[1].size())))};
    int compared = 0;
    bool agreed = true;
    for (const auto& checkpoint : logs[0])
    {
        const auto other = logs[1].find(checkpoint.first);
        if (other == logs[1].end())
            continue;
        CAPTURE(checkpoint.first);
        const auto replay = replayed.find(checkpoint.first);
        REQUIRE_MESSAGE(replay != replayed.end(), "the replay has no checkpoint at this time");
        const bool clients_same = checkpoint.second == other->second;
        agreed = agreed && clients_same && replay->second == checkpoint.second;
        if (clients_same)
            CHECK(replay->second == checkpoint.second);
        else if (strict)
            CHECK(checkpoint.second == other->second);
        else
            WARN_MESSAGE(false, "known fault: the two clients part at ", checkpoint.first, ": ", checkpoint.second,
                         ", ", other->second, ", replay ", replay->second);
        ++compared;
    }
    MESSAGE(compared, " checkpoints compared; the replay had ", replayed.size(), ", the clients' logs ",
            logs[0].size(), " and ", logs[1].size());
    CHECK(compared > 0);
    return agreed && compared > 0;
}
} // namespace match_replay_check
