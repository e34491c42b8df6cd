/*
 * Builds the command line for the update runner and splits such a line back into arguments. Script
 * lines wrapped by AppendQuotedScriptLine can hold spaces, because SplitRunnerArguments does not
 * separate inside quotes.
 */
#include "libs/update/RunnerCommandLine.h"

#if !defined(KV_RUNNER_ACCESS)
#error "KV_RUNNER_ACCESS comes from the foundation library's build settings"
#endif

const char* RunnerAccessArgument()
{
    return KV_RUNNER_ACCESS;
}

QNVString BuildRunnerCommandLine(const QNVString& aProgram, const char* aMode, int aVersion,
                                 const QNVString& aScript)
{
    QNVString line = aProgram;
    line += " ";
    line += RunnerAccessArgument();
    line += " ";
    line += aMode;
    line += " ";
    line += QNVString::FromInt(aVersion);
    line += " ";
    line += aScript;
    return line;
}

void AppendQuotedScriptLine(QNVString& aScript, const QNVString& aLine)
{
    aScript += '"';
    aScript += aLine;
    aScript += "\"\r\n";
}

std::vector<QNVString> SplitRunnerArguments(const char* aCommandLine)
{
    std::vector<QNVString> arguments;
    if (!aCommandLine)
        return arguments;
    // The cast keeps bytes from 0x80 up from comparing as negative, and so as separators, where
    // char is signed.
    auto isSeparator = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const char* p = aCommandLine;
    for (;;)
    {
        while (*p && isSeparator(*p))
            ++p;
        if (!*p)
            break;
        // For an empty script line the pair is skipped, the loop below stops at the CR, and an
        // empty argument is still added.
        if (p[0] == '"' && p[1] == '"')
            p += 2;
        QNVString argument;
        // Quoted and plain stretches that touch form one argument: a"b c"d becomes ab cd.
        while (*p && !isSeparator(*p))
        {
            if (*p == '"')
            {
                const char* start = ++p;
                while (*p && *p != '"')
                    ++p;
                argument.Append(start, static_cast<int>(p - start));
                if (*p)
                    ++p;
            }
            else
            {
                const char* start = p;
                while (*p && *p != '"' && !isSeparator(*p))
                    ++p;
                argument.Append(start, static_cast<int>(p - start));
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}
