// The client's settings files as it reads them from its folder: the input stands for
// "m3d_app.ini", "xni_app.ini", "scene.ini" and "bass.ini" at once. The start-up and framework settings
// are read (writing back the defaults of missing keys, as the game does), every key the
// input names is read through the settings wrapper and its numbered-key helpers, and each
// section is taken as a numbered scene list; the sound layer starts with the sound settings.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/client/sound/c_bs_main.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/scene/c_m3d_object_array.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/startup/xni_startup_settings.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <filesystem>
#include <string>

namespace
{
// A folder of this process under the temporary folder, made the current one: the readers
// take their files from the current folder.
struct settings_folder
{
    std::filesystem::path base;
    settings_folder()
        : base(std::filesystem::temp_directory_path() / ("kv-fuzz-settings-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(base);
        std::filesystem::current_path(base);
    }
    ~settings_folder()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(base, ignored);
    }
};

bool WriteAll(const uint8_t* aData, size_t aSize)
{
    for (const char* name : {"m3d_app.ini", "xni_app.ini", "scene.ini", "bass.ini"})
    {
        FILE* file = std::fopen(name, "wb");
        if (!file)
            return false;
        const bool written = aSize == 0 || std::fwrite(aData, aSize, 1, file) == 1;
        if (std::fclose(file) != 0 || !written)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const settings_folder sFolder;
    KV_FUZZ_CHECK(WriteAll(aData, aSize));

    QNVIniFile lines;
    const bool read = lines.LoadFromFile("scene.ini");
    KV_FUZZ_SEED_REACHED(read && lines.Lines().Count() > 0);

    xni_window_settings window;
    xni_run_context run;
    KV_FUZZ_CHECK(xni_read_startup_settings(window, run) == 0);
    KV_FUZZ_CHECK(run.region >= 0 && run.region < 8);
    KV_FUZZ_CHECK(window.caption[sizeof(window.caption) - 1] == '\0');
    xni_framework_settings framework;
    xni_read_app_settings(framework, run.startup);

    {
        c_bs_main sound;
        sound.init(nullptr, -1, 44100, 0);
        KV_FUZZ_CHECK(sound.device_count() >= 0 && sound.device_count() <= c_bs_main::max_devices);
        KV_FUZZ_CHECK(sound.master_volume() >= -1);
        sound.release();
    }

    c_xni_ini ini;
    KV_FUZZ_CHECK(ini.open("scene.ini") == 0);
    char text[m3d_ini_text_size];
    QNVString section;
    for (int i = 0; i < lines.Lines().Count() && i < 64; ++i)
    {
        const QNVString line = lines.Lines().Key(i).Trim();
        if (QNVIniFile::IsAnySectionHeader(line))
        {
            section = line.SubString(1, line.Length() - 2);
            c_m3d_object_array objects;
            if (objects.load("./", section.c_str(), "BKG") == 0)
            {
                KV_FUZZ_CHECK(objects.get_count() > 0);
                for (int index = -1; index <= objects.get_count(); ++index)
                    KV_FUZZ_CHECK(!objects.get_file_name(index).empty() ==
                                  (index >= 0 && index < objects.get_count()));
            }
            continue;
        }
        QNVString key;
        QNVString value;
        if (!QNVIniFile::SplitLine(line, key, value))
            continue;
        ini.read_int(section.c_str(), key.c_str());
        const int copied = ini.get_string(section.c_str(), key.c_str(), text, int(sizeof(text)));
        KV_FUZZ_CHECK(copied >= 0 && copied < int(sizeof(text)) && text[copied] == '\0');
        if (m3d_ini_read_string(&ini, section.c_str(), key.c_str(), text) == 0)
            m3d_graphics_path(text);
        // A key ending in a number as the first of a numbered list.
        if (key.Length() > 0 && key[key.Length() - 1] >= '0' && key[key.Length() - 1] <= '9')
        {
            const QNVString prefix = key.SubString(0, key.Length() - 1);
            const int count = m3d_ini_count_numbered(&ini, section.c_str(), prefix.c_str());
            KV_FUZZ_CHECK(count >= 0);
            m3d_ini_read_numbered(&ini, section.c_str(), prefix.c_str(), count + 1, text);
        }
    }
    return 0;
}
