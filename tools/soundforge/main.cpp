// soundforge: writes the game's menu sounds below a folder (data/menus/sounds/*.wav),
// scrambled as the game reads loose data files, or plain with --plain.
#include "Sources/Client/Application/Sound/c_sound_manager.h"
#include "foundation/streams/QNVXORFileStream.h"
#include "tools/soundforge/MenuSounds.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    bool plain = false;
    const char* folder = nullptr;
    // argc serves as the loop's bound and as a marker: --help sets it to 0, which ends the loop
    // and later gives exit code 0. A command line that merely lacks the folder leaves argc alone
    // and gives 2.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--plain") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--help") == 0 || folder)
            folder = nullptr, argc = 0;
        else
            folder = argv[i];
    }
    if (!folder)
    {
        std::printf("use: soundforge [--plain] <folder>\n"
                    "Writes the nine menu sounds as <folder>/data/menus/sounds/*.wav, scrambled as\n"
                    "the game reads loose data files (--plain: plain WAV files).\n");
        return argc == 0 ? 0 : 2;
    }
    for (int i = 0; i < c_sound_manager::menu_sound_count; ++i)
    {
        // The index picks both the path here and the samples in MenuSoundWave, so the two have to
        // keep the same order.
        std::filesystem::path path = std::filesystem::path(folder) / c_sound_manager::menu_sounds[i];
        std::error_code error;
        // The error_code overload does not throw. A folder that could not be made shows up below,
        // when the file in it fails to open.
        std::filesystem::create_directories(path.parent_path(), error);
        std::vector<unsigned char> wave = MenuSoundWave(i);
        if (!plain)
            QNVXORFileStream::Scramble(wave.data(), int(wave.size()), 0);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
        if (!out)
        {
            // The first failure ends the run; files written before it stay.
            std::fprintf(stderr, "soundforge: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
