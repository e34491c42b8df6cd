// ALSA's file plugin as the system's audio output under Wine, so a test can measure what a
// program played: the default output writes into "sound_out.raw" in the program's current
// folder, in the format the output was opened with. ALSA reads its configuration path from the
// Unix environment, which under Wine a Windows program hands on from its own block only to Unix
// programs (a Windows child inherits the parent's start-up environment), so the program is
// started through Wine's loader with the path set.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace alsa_file_sink
{
// The configuration the program's folder holds as "asound.conf".
const char* const kConfig =
    "pcm.!default { type file; slave.pcm \"null\"; file \"sound_out.raw\"; format \"raw\" }\n";

// Wine's loader (a Unix program) as a Windows path; empty when not under Wine.
inline std::string WineLoader()
{
    char path[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("WINELOADER", path, sizeof(path));
    if (length == 0 || length >= sizeof(path) || path[0] != '/')
        return std::string();
    return std::string("Z:") + path;
}

// Our environment with ALSA's configuration path set to the system's files and "asound.conf"
// of the current folder, as a block for CreateProcess.
inline std::string Environment()
{
    std::string block;
    char* strings = GetEnvironmentStringsA();
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1)
        if (std::strncmp(entry, "ALSA_CONFIG_PATH=", 17) != 0)
            block.append(entry).push_back('\0');
    FreeEnvironmentStringsA(strings);
    block.append("ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:asound.conf").push_back('\0');
    block.push_back('\0');
    return block;
}
} // namespace alsa_file_sink
