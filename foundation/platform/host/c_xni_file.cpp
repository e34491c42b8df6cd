// Host build: the logging layer's file functions. Host file names are case-sensitive, so
// the full path keeps its letter case; no share modes; debugger output goes to stderr.
#include "foundation/log/c_xni_file.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

QNVString xni_full_path(const char* name)
{
    if (!name || !*name)
        return QNVString();
    std::error_code error;
    const std::string path = std::filesystem::absolute(name, error).string();
    if (error || path.size() >= 260)
        return QNVString();
    return QNVString(path.c_str());
}

FILE* xni_fopen(const char* name, const char* mode)
{
    QNVString path = xni_full_path(name);
    if (path.IsEmpty() || !mode)
        return nullptr;
    return std::fopen(path.c_str(), mode);
}

FILE* xni_fsopen(const char* name, const char* mode, int)
{
    return xni_fopen(name, mode);
}

void xni_fclose(FILE*& file)
{
    if (!file)
        return;
    std::fclose(file);
    file = nullptr;
}

bool xni_file_exists(const char* name)
{
    QNVString path = xni_full_path(name);
    return !path.IsEmpty() && access(path.c_str(), F_OK) == 0;
}

void xni_debugger_output(const char* text)
{
    std::fputs(text ? text : "", stderr);
}
