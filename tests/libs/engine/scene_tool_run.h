// Runs our scene tool (KV_SCENETOOL, set by the build for the engine test programs) in the work
// folder and collects its exit code and output. Windows only.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

struct ToolRun
{
    DWORD dwExitCode = 0xFFFFFFFF;
    std::string kOutput; // stdout and stderr
};

inline std::string ReadText(const char* pcName)
{
    std::string kText;
    FILE* pkFile = fopen(pcName, "rb");
    if (!pkFile)
        return kText;
    for (int c; (c = fgetc(pkFile)) != EOF;)
        kText.push_back(static_cast<char>(c));
    fclose(pkFile);
    return kText;
}

#ifdef KV_SCENETOOL
// Runs the tool in the work folder with the arguments, its output going to a file.
inline ToolRun RunTool(const std::string& kArguments)
{
    std::string kProgram = std::string("Z:") + KV_SCENETOOL;
    for (char& c : kProgram)
    {
        if (c == '/')
            c = '\\';
    }
    std::string kLine = "\"" + kProgram + "\" " + kArguments;

    SECURITY_ATTRIBUTES kInherit = {sizeof(kInherit), nullptr, TRUE};
    const char* pcOutput = "scenetool_output.txt";
    HANDLE hOutput = CreateFileA(pcOutput, GENERIC_WRITE, FILE_SHARE_READ, &kInherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ToolRun kRun;
    if (hOutput == INVALID_HANDLE_VALUE)
        return kRun;
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    kStartup.dwFlags = STARTF_USESTDHANDLES;
    kStartup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    kStartup.hStdOutput = hOutput;
    kStartup.hStdError = hOutput;
    PROCESS_INFORMATION kProcess = {};
    std::vector<char> kMutableLine(kLine.begin(), kLine.end());
    kMutableLine.push_back('\0');
    const BOOL bStarted = CreateProcessA(kProgram.c_str(), kMutableLine.data(), nullptr, nullptr, TRUE, 0,
                                         nullptr, nullptr, &kStartup, &kProcess);
    CloseHandle(hOutput);
    if (!bStarted)
        return kRun;
    CloseHandle(kProcess.hThread);
    if (WaitForSingleObject(kProcess.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(kProcess.hProcess, &kRun.dwExitCode);
    CloseHandle(kProcess.hProcess);
    kRun.kOutput = ReadText(pcOutput);
    remove(pcOutput);
    return kRun;
}
#endif
