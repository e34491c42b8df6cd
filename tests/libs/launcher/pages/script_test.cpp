// The script page's countdown, its button and a runner that does not start are tested
// with the update flow (tests/libs/launcher) and on the update road (update_road_test).
#include <doctest/doctest.h>

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/update/RunnerCommandLine.h"
#include "libs/launcher/RunnerHandOff.h"

#include <cstring>
#include <string>
#include <vector>

TEST_SUITE("launcher script")
{
    namespace
    {
    // The arguments as the runner splits its command line (program first).
    std::vector<std::string> RunnerSees(const QNVString& aArguments)
    {
        QNVString line = QNVString("\"Z:\\game\\Kickvale.prg\" ") + aArguments;
        std::vector<std::string> out;
        for (const QNVString& argument : SplitRunnerArguments(line.c_str()))
            out.push_back(argument.c_str());
        return out;
    }
    }

    TEST_CASE("runner arguments: file mode, and a script text whose lines arrive one by one")
    {
        std::vector<std::string> file = RunnerSees(RunnerFileArguments(13));
        CHECK(file == std::vector<std::string>{"Z:\\game\\Kickvale.prg", RunnerAccessArgument(), "-f", "13",
                                               "Kickvale.wsf"});

        const char text[] = "CreateDir(new dir)\r\nDeleteFile(old.txt)\nWriteIniValue(m3d_app.ini,A,B,C)\r\n";
        QNVMemoryStream stream;
        stream.Write(text, static_cast<int>(std::strlen(text)));
        QNVString arguments;
        REQUIRE(RunnerTextArguments(&stream, 12, arguments));
        CHECK(RunnerSees(arguments) == std::vector<std::string>{"Z:\\game\\Kickvale.prg",
                                                                RunnerAccessArgument(), "-c", "12",
                                                                "CreateDir(new dir)", "DeleteFile(old.txt)",
                                                                "WriteIniValue(m3d_app.ini,A,B,C)"});
        CHECK_FALSE(RunnerTextArguments(nullptr, 12, arguments));
    }
}
