#include "libs/launcher/FreeDiskSpace.h"

#include <filesystem>

bool QueryFreeDiskBytes(long long& aBytes)
{
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return false;
    std::filesystem::space_info space = std::filesystem::space(here, error);
    if (error)
        return false;
    // Signed 64 bits hold any real disk; a larger figure is plenty either way.
    aBytes = space.available > 0x7FFFFFFFFFFFFFFFULL ? 0x7FFFFFFFFFFFFFFFLL
                                                     : static_cast<long long>(space.available);
    return true;
}
