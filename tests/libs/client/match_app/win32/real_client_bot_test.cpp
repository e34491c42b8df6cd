// The real game client started with "-autoplay verbose -match play": the bot plays the local
// side of the fed match through the window's input path and logs it in its file
// ("Autoplay<number>.log" in the client's folder): its state changes, its clicks at pitch
// points and its selection keys, and the ball's place over the frames, which moves.
#include "tests/libs/client/match_app/win32/match_client.h"

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace
{
// The text of the bot's log file in the folder, empty without one.
std::string bot_log(const TestScratchFolder& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Autoplay", 0) == 0 && name.size() == 18 && name.substr(14) == ".log")
            return folder.Read(name);
    }
    return std::string();
}

// The distinct ball places of the bot's status lines.
std::set<std::string> ball_places(const std::string& log)
{
    std::set<std::string> places;
    for (size_t at = log.find("ball@["); at != std::string::npos; at = log.find("ball@[", at + 1))
        places.insert(log.substr(at, log.find(']', at) - at));
    return places;
}
} // namespace

TEST_CASE("real client with -autoplay: the bot plays the fed match and logs its states and clicks")
{
    TestScratchFolder folder("bot-client");
    const std::string caption = "KV bot client";
    const std::filesystem::path program = match_client::prepare(folder, caption);
    match_client::run client;
    REQUIRE(match_client::open(program, "-autoplay verbose -match play", caption, client));
    std::string log;
    // Ends as soon as the bot has done enough; a loaded machine takes long to start the match.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end)
    {
        log = bot_log(folder);
        if (match_client::count(log, "click(") >= 5 && ball_places(log).size() >= 20)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    match_client::finish(client, 5000);
    CAPTURE(match_client::tail(folder.ReadText("xni_error.txt")));
    CAPTURE(match_client::tail(log));
    CHECK(match_client::count(log, "set_state( ") >= 3);
    CHECK(match_client::count(log, "click(") >= 5);
    CHECK(match_client::count(log, "MK_LBUTTON") >= 1);
    CHECK(log.find("update() -> handle_") != std::string::npos);
    CHECK(ball_places(log).size() >= 20);
}
