// Host build: free space of the current folder's file system.
#include "launcher/lib/FreeDiskSpace.h"

#include <filesystem>
#include <system_error>

bool QueryFreeDiskBytes(long long& aBytes)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(".", error);
    if (error)
        return false;
    aBytes = static_cast<long long>(space.available);
    return true;
}
