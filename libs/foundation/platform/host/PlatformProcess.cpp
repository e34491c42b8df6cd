// Processes on a POSIX host: the running program's path and command line, stderr for the
// debugger, the environment. Starting Windows programs and opening documents is refused.
#include "libs/foundation/platform/PlatformProcess.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace KvPlatform
{
std::string ProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

void DebuggerOutput(const char* aText)
{
    if (aText)
        std::fputs(aText, stderr);
}

bool ExpandEnvironment(const std::string& aText, unsigned int aLimit, std::string& aExpanded)
{
    aExpanded.clear();
    for (size_t at = 0; at < aText.size();)
    {
        const size_t end = aText[at] == '%' ? aText.find('%', at + 1) : std::string::npos;
        if (end == std::string::npos)
        {
            aExpanded += aText[at++];
            continue;
        }
        const char* value = std::getenv(aText.substr(at + 1, end - at - 1).c_str());
        aExpanded += value ? std::string(value) : aText.substr(at, end - at + 1);
        at = end + 1;
    }
    return aExpanded.size() <= aLimit;
}

std::string CommandLine()
{
    // The arguments, separated by zeros; quoted where they hold a space.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line;
    for (size_t at = 0; at < raw.size();)
    {
        size_t end = raw.find('\0', at);
        if (end == std::string::npos)
            end = raw.size();
        const std::string argument = raw.substr(at, end - at);
        if (!line.empty())
            line += ' ';
        line += argument.find(' ') == std::string::npos ? argument : '"' + argument + '"';
        at = end + 1;
    }
    return line;
}

bool StartProgram(const char*, const char*, int& aError)
{
    aError = 50; // the system's "not supported"
    return false;
}

bool OpenDocument(const char*, const char*)
{
    return false;
}

int OpenDocumentShown(const char*)
{
    return 0;
}
} // namespace KvPlatform
