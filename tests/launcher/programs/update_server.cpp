// A local update server for trying the launcher by hand: answers every update check
// (message 1001) with one fixed reply, plain text as the launcher reads it.
//   kv_update_server.exe [port] [list]      port 6001 and an empty list by default
// An empty list sends the launcher straight to its start page; a list such as
// "5|1|127.0.0.1/update5.zip|100" names updates to install. Runs until it is ended.
#include "peer_server.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    int port = argc > 1 ? std::atoi(argv[1]) : 6001;
    std::string list = argc > 2 ? argv[2] : "";
    peer_script script;
    script.on(1001, {peer_step::frame(1001, "error=0;list=" + list + ";")});
    peer_server server(script);
    // The server's lifetime is its longest: about 24 days.
    if (!server.start(port, 0x7FFFFFFF))
    {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("update server on 127.0.0.1:%d, list \"%s\"\n", port, list.c_str());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
