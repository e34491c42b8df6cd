// Test helpers for the logging tests: a scratch folder made current for one test, with the
// default log names and log mode restored afterwards, and whole-file reads.
#pragma once

#include "libs/foundation/log/c_xni_log.h"

#include <direct.h>
#include <cstdio>
#include <string>

class LogTestFolder
{
public:
    explicit LogTestFolder(const char* name)
    {
        _getcwd(mOldFolder, sizeof(mOldFolder));
        _mkdir(name);
        _chdir(name);
        RemoveLogs();
        xni_error_file.assign("xni_error.txt");
        xni_debug_file.assign("xni_debug.txt");
        xni_set_log_mode(1, 1);
    }

    ~LogTestFolder()
    {
        xni_error_file.assign("xni_error.txt");
        xni_debug_file.assign("xni_debug.txt");
        xni_set_log_mode(1, 0);
        RemoveLogs();
        char folder[260];
        _getcwd(folder, sizeof(folder));
        _chdir(mOldFolder);
        _rmdir(folder); // only when the test left nothing else behind
    }

    std::string Path() const
    {
        char folder[260];
        _getcwd(folder, sizeof(folder));
        return folder;
    }

private:
    static void RemoveLogs()
    {
        const char* files[] = {"xni_error.txt", "xni_debug.txt", "xni_error2.txt", "xni_debug2.txt",
                               "trace.txt"};
        for (const char* file : files)
        {
            std::remove(file);
            _rmdir(file);
        }
    }

    char mOldFolder[260];
};

// The bytes of a file; empty when it does not exist.
inline std::string ReadWholeFile(const char* name)
{
    std::string bytes;
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, read);
    std::fclose(file);
    return bytes;
}
