// The real game client started with "-match" builds the match's game state at its start from
// our content: the application object is made once, after the internet check; every init
// step of the game state runs and its logs hold no init error; a
// missing stadium or sky file gives its log line and a client that starts all the same.
#include "tests/libs/client/match_app/win32/match_client.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace
{
// The lines the game state's init logs for its steps, the last one last.
const char* const kInitSteps[] = {"scene init took", "gui init took",   "camera init took",
                                  "renderer init took", "client init took", "clock init took",
                                  "match init took", "opponent init took", "input manager init took",
                                  "user init took"};

// Lines no start from our whole content may log: a failed step, a missing file or setting (the
// sponsor boards' lines of the dated schedule among them), a control the HUD's script lacks.
const char* const kInitErrors[] = {"could not initialize", "could not get ini settings", "ini file found",
                                   "error : loading",      "failed to allocate",         "illegal background",
                                   "no ground decal",      "error : initializing",       "unable to load",
                                   "could not load menu_hud.cml", "could not load inifile", "is not a",
                                   "no key Count in",      "sponsor textures faild",     "> texture found"};

// Starts the prepared client with "-match", closes it; checks it opened and ended with 0.
void start_and_close(const TestScratchFolder& folder, const std::filesystem::path& program,
                     const std::string& caption)
{
    match_client::run client;
    CHECK(match_client::open(program, "-match", caption, client));
    const DWORD code = match_client::finish(client);
    CAPTURE(match_client::tail(folder.Read("xni_debug.txt")));
    CAPTURE(folder.Read("xni_debug2.txt"));
    CHECK(code == 0);
}
} // namespace

TEST_CASE("real client with -match: the game state initialises from our content without an init error")
{
    TestScratchFolder folder("match_client_init");
    const std::string caption = "Kickvale Online (match init test)";
    start_and_close(folder, match_client::prepare(folder, caption), caption);
    const std::string debug = folder.Read("xni_debug.txt");
    const std::string errors = folder.Read("xni_error.txt");
    CAPTURE(errors);
    for (const char* step : kInitSteps)
    {
        CAPTURE(step);
        CHECK(match_client::count(debug, step) == 1);
    }
    CHECK(match_client::count(debug, "game init took") == 1);
    // The application object is made once, after the internet check.
    const size_t checking = debug.find("Checking Internet connection");
    const size_t check = debug.find("[Checking internet connection]");
    const size_t getting = debug.find("Getting instance");
    CHECK(checking != std::string::npos);
    CHECK(check != std::string::npos);
    CHECK(getting != std::string::npos);
    CHECK(checking < check);
    CHECK(check < getting);
    CHECK(match_client::count(debug, "Referencing existing instance") == 0);
    for (const char* error : kInitErrors)
    {
        CAPTURE(error);
        CHECK(match_client::count(errors, error) == 0);
    }
}

TEST_CASE("real client with -match: a missing stadium or sky file is logged and the client starts without it")
{
    struct Case
    {
        const char* what;
        const char* removed; // below the loose-file folder
        const char* logged;
    };
    const Case cases[] = {
        {"no sky", "ShipRelease/data/Game/Graphics/sky.nif", "error : loading skybox <Data\\Game\\Graphics\\sky.nif>"},
        {"no stadium", "ShipRelease/data/Game/BKG/stadium1.nif", "failed to initialize the stadium"},
    };
    for (const Case& one : cases)
    {
        CAPTURE(one.what);
        TestScratchFolder folder("match_client_missing");
        const std::string caption = std::string("Kickvale Online (match ") + one.what + ")";
        const std::filesystem::path program = match_client::prepare(folder, caption);
        REQUIRE(std::filesystem::remove(folder.Path(one.removed)));
        start_and_close(folder, program, caption);
        const std::string debug = folder.Read("xni_debug.txt");
        const std::string errors = folder.Read("xni_error.txt");
        CAPTURE(errors);
        CHECK(match_client::count(errors, one.logged) >= 1);
        CHECK(match_client::count(errors, "could not initialize") == 0);
        CHECK(match_client::count(debug, "user init took") == 1);
    }
}
