/*
 * Checks how NiCommandLineOptions cuts a command line into numbered arguments and finds options
 * among them, then how NiApplication turns those options into its full-screen flag, dialog flag
 * and renderer type. The parser cases work on an options object directly. The switch cases go
 * through Apply, which hands over the text before the application is constructed and copies out
 * the three settings before it is destroyed.
 */
#include "libs/engine/app/NiApplication.h"
#include "libs/engine/app/NiCommandLineOptions.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("command line: arguments are cut at blanks, quotes keep their spaces")
{
    struct Case
    {
        const char* pcText;
        std::vector<std::string> kArgs;
    };
    const Case kCases[] = {
        {nullptr, {}},
        {"", {}},
        {"-full", {"-full"}},
        {"-full  -dx7\t-refrast", {"-full", "-dx7", "-refrast"}},
        {"\"C:\\My Scenes\\a b.nif\" -dx8", {"C:\\My Scenes\\a b.nif", "-dx8"}},
        {"\"open quote to the end", {"open quote to the end"}},
        {"scene.nif   ", {"scene.nif"}},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.pcText ? kCase.pcText : "(none)");
        NiCommandLineOptions kOptions(kCase.pcText);
        if (kCase.kArgs.empty())
        {
            // Without any argument the count is 0, not 1, and 0 is also what a failed search
            // returns.
            CHECK(kOptions.GetArgCount() == 0);
            CHECK(kOptions.FindOption("full") == 0);
            continue;
        }
        // Parsed arguments start at index 1, so the count is one higher than their number: "-full"
        // alone gives 2.
        REQUIRE(kOptions.GetArgCount() == static_cast<int>(kCase.kArgs.size()) + 1);
        for (size_t ui = 0; ui < kCase.kArgs.size(); ++ui)
            CHECK(kOptions.GetArg(static_cast<int>(ui) + 1) == kCase.kArgs[ui]);
    }
}

TEST_CASE("command line: an option needs its '-', matches case-sensitively and is found once")
{
    NiCommandLineOptions kOptions("dx7 -DX7 -dx7x -dx7 -full");
    CHECK(kOptions.GetLastMessage() == nullptr);
    // Argument 1 lacks the '-', 2 differs in case and 3 has a letter too many, so the match is 4.
    CHECK(kOptions.FindOption("dx7") == 4);
    CHECK(kOptions.IsUsed(4));
    // The only match is already used, so the same search now fails and sets the message.
    CHECK(kOptions.FindOption("dx7") == 0);
    CHECK(std::string(kOptions.GetLastMessage()) == "option not found");
    CHECK(kOptions.FindOption("full") == 5);
    // Searches need not follow the order of the line: 2 is still found after 5.
    CHECK(kOptions.FindOption("DX7") == 2);
}

namespace
{
struct Switches
{
    bool bFullscreen;
    bool bDialog;
    int iType;
};

Switches Apply(const char* pcCommandLine, int iBitsPerPixel = 0)
{
    NiApplication::SetCommandLine(pcCommandLine);
    NiApplication kApp("", 640, 480, 0, 0, iBitsPerPixel);
    // Switched on beforehand, so that a false result shows the switches turned it off.
    kApp.m_bShowDeviceDialog = true;
    kApp.ApplyCommandLineSwitches();
    return {kApp.m_bFullscreen, kApp.m_bShowDeviceDialog, kApp.m_eType};
    // The application's destruction deletes the options.
}
} // namespace

TEST_CASE("command line: the switches choose full screen and the renderer type")
{
    struct Case
    {
        const char* pcText;
        bool bFullscreen;
        bool bDialog;
        int iType;
    };
    const Case kCases[] = {
        {"", false, true, NiApplication::RENDERER_DX8},
        {"scene.nif", false, true, NiApplication::RENDERER_DX8},
        {"-full -dx7", true, false, NiApplication::RENDERER_DX7},
        {"-DX7", false, true, NiApplication::RENDERER_DX8},
        {"-dx8 -dx7", false, true, NiApplication::RENDERER_DX7},
        {"-opengl -dx8", false, true, NiApplication::RENDERER_DX8},
        {"-opengl", false, true, NiApplication::RENDERER_OPENGL},
        {"-refrast", false, true, NiApplication::RENDERER_DX8},
        {"-bogus -full", true, false, NiApplication::RENDERER_DX8},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.pcText);
        const Switches kResult = Apply(kCase.pcText);
        CHECK(kResult.bFullscreen == kCase.bFullscreen);
        CHECK(kResult.bDialog == kCase.bDialog);
        CHECK(kResult.iType == kCase.iType);
    }
    CHECK(NiApplication::GetCommandLineOptions() == nullptr);
    // A colour depth alone makes the application full screen.
    CHECK(Apply("", 16).bFullscreen);
}
