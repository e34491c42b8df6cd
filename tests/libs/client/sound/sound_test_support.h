// Shared by the sound tests: the sound layer on a silent back end with a hand-driven clock,
// scrambled sound files written beside the test, and the logs read back.
#pragma once

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassSilent.h"
#include "libs/bass/KvBassWaveWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct SilentSound
{
    KvBassManualClock clock;
    KvBassSilentBackend backend;

    explicit SilentSound(std::vector<std::string> devices = {"Silent"})
        : backend(std::move(devices), &clock)
    {
        KvBassUseBackend(&backend);
        xni_set_log_mode(1, 1);
    }
    ~SilentSound()
    {
        BASS_Free();
        KvBassUseBackend(nullptr);
    }
};

// Written as the game's loose data files are: scrambled.
inline void WriteSoundFile(const std::string& name, std::vector<unsigned char> bytes)
{
    std::filesystem::path path(name);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    QNVXORFileStream::Scramble(bytes.data(), int(bytes.size()), 0);
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// 100 ms at 8000 Hz, mono 16-bit.
inline std::vector<unsigned char> ShortClick()
{
    return KvBassToneWave(8000, 100, 1000.0, 0.5, true);
}

inline std::string ReadText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool LogHolds(const char* log, const std::string& text)
{
    return ReadText(log).find(text) != std::string::npos;
}
