// The logging layer's file functions over the platform face.
#include "libs/foundation/log/c_xni_file.h"

#include "libs/foundation/paths/PathCase.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"

namespace
{
const size_t kPathLimit = 259; // characters of the longest full path, without terminator
}

QNVString xni_full_path(const char* name)
{
    // A path that cannot be completed or exceeds the limit becomes an empty string, which the open
    // and exists functions below treat as failure.
    std::string path = KvPlatform::FullPath(name);
    if (path.empty() || path.size() > kPathLimit)
        return QNVString();
    return LowerCasePath(QNVString(path.c_str(), static_cast<int>(path.size())));
}

int xni_compare_paths(const char* first, const char* second, int flag)
{
    QNVString a = xni_full_path(first);
    QNVString b = xni_full_path(second);
    // Without the flag, unequal lengths settle the matter before any character is compared; the 1
    // returned here says nothing about ordering.
    if (!flag && a.Length() != b.Length())
        return 1;
    // With the flag this is a prefix test: "c:\logs" matches "c:\logs\a.txt", because just the
    // first seven characters are compared.
    int length = a.Length() < b.Length() ? a.Length() : b.Length();
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    for (int i = 0; i < length; ++i)
    {
        // Both separators are folded to a backslash on the fly, leaving the strings themselves
        // unchanged.
        char ca = pa[i] == '/' ? '\\' : pa[i];
        char cb = pb[i] == '/' ? '\\' : pb[i];
        if (ca != cb) // both are lower case already
            return ca < cb ? -1 : 1;
    }
    return 0;
}

FILE* xni_fopen(const char* name, const char* mode)
{
    QNVString path = xni_full_path(name);
    if (path.IsEmpty() || !mode)
        return nullptr;
    return std::fopen(path.c_str(), mode);
}

FILE* xni_fsopen(const char* name, const char* mode, int share_flag)
{
    QNVString path = xni_full_path(name);
    if (path.IsEmpty() || !mode)
        return nullptr;
    return KvPlatform::OpenFile(path.c_str(), mode, share_flag);
}

void xni_fclose(FILE*& file)
{
    // A null handle is accepted, and clearing the caller's variable afterwards makes a second call
    // harmless.
    if (!file)
        return;
    std::fclose(file);
    file = nullptr;
}

bool xni_file_exists(const char* name)
{
    QNVString path = xni_full_path(name);
    if (path.IsEmpty())
        return false;
    // Whatever kind is found counts as existing, as long as it is not Missing.
    return KvPlatform::KindOfPath(path.c_str()) != KvPlatform::PathKind::Missing;
}

void xni_debugger_output(const char* text)
{
    KvPlatform::DebuggerOutput(text);
}
