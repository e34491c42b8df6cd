// A local update server for trying the launcher by hand:
//   kv_update_server.exe [--port N] [--http-port H] [--www folder]
// It answers every update check (message 1001, "version=V;lng=L;") on 127.0.0.1:N
// (6001 by default) with the archives "update<K>.zip" of the folder whose K is above V,
// and serves those archives over HTTP on 127.0.0.1:H (6019 by default, the launcher's
// download port unless its "m3d_app.ini" [UPDATE] HttpPort names another). Without a
// folder every check gets an empty list, which sends the launcher straight to its
// start page. It listens for downloads before it listens for checks, and prints one
// line once both listen. Runs until it is ended.
#include "tests/peers/http_peer.h"
#include "tests/peers/peer_server.h"
#include "libs/update/UpdateProtocol.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// The archives of the folder by version: "update<K>.zip" with K a positive number.
std::map<int, std::string> FindArchives(const std::string& aFolder)
{
    std::map<int, std::string> archives;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(aFolder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() <= 10 || name.compare(0, 6, "update") != 0 ||
            name.compare(name.size() - 4, 4, ".zip") != 0)
            continue;
        const std::string digits = name.substr(6, name.size() - 10);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        archives[std::atoi(digits.c_str())] = entry.path().string();
    }
    return archives;
}

std::string ReadWhole(const std::string& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The installed version the launcher asks with; 0 when the text names none.
int AskedVersion(const std::string& aText)
{
    const std::string key = "version=";
    size_t at = aText.find(key);
    if (at != 0 && at != std::string::npos && aText[at - 1] != ';')
        at = std::string::npos;
    return at == std::string::npos ? 0 : std::atoi(aText.c_str() + at + key.size());
}
} // namespace

int main(int argc, char** argv)
{
    int port = 6001;
    int httpPort = kUpdateDownloadPort;
    std::string www;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--port")
            port = std::atoi(argv[i + 1]);
        else if (option == "--http-port")
            httpPort = std::atoi(argv[i + 1]);
        else if (option == "--www")
            www = argv[i + 1];
    }
    if (argc % 2 == 0 || port <= 0 || port > 65535 || httpPort <= 0 || httpPort > 65535)
    {
        std::fprintf(stderr, "usage: kv_update_server [--port N] [--http-port H] [--www folder]\n");
        return 2;
    }

    std::map<int, std::string> archives;
    http_peer http;
    if (!www.empty())
    {
        archives = FindArchives(www);
        for (const auto& archive : archives)
            http.serve("/update" + std::to_string(archive.first) + ".zip",
                       http_reply::ok(ReadWhole(archive.second)));
        if (!archives.empty() && !http.start(httpPort, 2000))
        {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%d for downloads\n", httpPort);
            return 1;
        }
    }

    peer_script script;
    script.on_call(
        kUpdateCheckMessage,
        [&archives](const peer_frame& aFrame)
        {
            const int asked = AskedVersion(aFrame.text());
            std::ostringstream list;
            for (const auto& archive : archives)
            {
                if (archive.first <= asked)
                    continue;
                std::error_code error;
                const std::uintmax_t bytes = std::filesystem::file_size(archive.second, error);
                const long long kilobytes = error ? 0 : static_cast<long long>((bytes + 1023) / 1024);
                list << (list.tellp() > 0 ? "," : "") << archive.first << "|1|127.0.0.1/update"
                     << archive.first << ".zip|" << kilobytes;
            }
            return peer_steps{peer_step::frame(kUpdateCheckMessage, "error=0;list=" + list.str() + ";")};
        });
    peer_server server(script);
    // The server's lifetime is its longest: about 24 days.
    if (!server.start(port, 0x7FFFFFFF))
    {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("update server on 127.0.0.1:%d with %u archive(s) served on port %d\n", port,
                unsigned(archives.size()), httpPort);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
