// Host build: the full-path expansion. The engine's names are in the game's Windows form,
// so a name with a drive letter is already full (its slashes become backslashes, as the
// system does); any other name is completed against the current folder.
#include "engine/core/stream/NiFullPath.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

bool GetNormalizedFullPath(const char* pcFileName, char* pcOut, unsigned int uiOutSize, bool bNormalize)
{
    if (!pcOut || uiOutSize == 0)
        return false;
    memset(pcOut, 0, uiOutSize);
    if (!pcFileName || !pcFileName[0])
        return false;
    std::string full = pcFileName;
    if (full.size() >= 2 && full[1] == ':') {
        for (char& c : full) {
            if (c == '/')
                c = '\\';
        }
    } else {
        std::error_code error;
        full = std::filesystem::absolute(pcFileName, error).string();
        if (error)
            return false;
    }
    if (full.size() >= uiOutSize)
        return false;
    memcpy(pcOut, full.c_str(), full.size());
    if (bNormalize)
        NiNormalizePathText(pcOut);
    return true;
}
