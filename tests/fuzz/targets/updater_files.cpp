// The files and texts the launcher and the update runner read at start: the first byte
// picks the reader, the rest is the input. The language file "Kickvale.lng" and the version
// file (both enciphered, in the current folder), the launcher's settings in "m3d_app.ini",
// and the command line the runner is started with.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/launcher/LauncherSettings.h"
#include "libs/update/RunnerCommandLine.h"
#include "libs/update/UpdateTexts.h"
#include "libs/update/UpdateVersion.h"

#include <filesystem>
#include <string>

namespace
{
// A folder of this process under the temporary folder, made the current one: the readers
// take their files (and write their error log) there.
struct updater_folder
{
    std::filesystem::path base;
    updater_folder()
        : base(std::filesystem::temp_directory_path() / ("kv-fuzz-updater-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(base / "data");
        std::filesystem::current_path(base);
    }
    ~updater_folder()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(base, ignored);
    }
};

void WriteScrambled(const char* aName, const uint8_t* aData, size_t aSize)
{
    QNVXORFileStream file;
    KV_FUZZ_CHECK(file.OpenWrite(aName));
    if (aSize > 0)
        KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
}

enum Reader
{
    kLanguage,
    kVersion,
    kSettings,
    kCommandLine,
    kReaderCount
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const updater_folder sFolder;
    if (aSize == 0)
        return 0;
    const int reader = aData[0] % kReaderCount;
    const uint8_t* data = aData + 1;
    const size_t size = aSize - 1;
    bool reached = false;
    switch (reader)
    {
        case kLanguage:
        {
            WriteScrambled(kUpdateLanguageFile, data, size);
            UpdateTexts texts;
            RegisterSharedUpdaterTexts(texts);
            reached = texts.LoadLanguageFile(kUpdateLanguageFile, "EN");
            texts.GetText(kUpdaterSection, "help_weblink");
            texts.GetText(kUpdaterSection, "error_setversion");
            break;
        }
        case kVersion:
        {
            WriteScrambled("data/version.dat", data, size);
            const int version = ReadVersionNumber();
            reached = size >= 4 && version == (int(data[0]) | int(data[1]) << 8 | int(data[2]) << 16 |
                                               int(unsigned(data[3]) << 24));
            break;
        }
        case kSettings:
        {
            FILE* file = std::fopen(kLauncherIniFile, "wb");
            KV_FUZZ_CHECK(file);
            KV_FUZZ_CHECK(size == 0 || std::fwrite(data, size, 1, file) == 1);
            KV_FUZZ_CHECK(std::fclose(file) == 0);
            const LauncherSettings settings =
                ReadLauncherSettings((sFolder.base / kLauncherIniFile).string().c_str());
            // Only ports a connection can use.
            KV_FUZZ_CHECK(settings.update_port > 0 && settings.update_port <= 65535);
            KV_FUZZ_CHECK(settings.download_port > 0 && settings.download_port <= 65535);
            reached = !settings.show_info && settings.language_id != "NL" && settings.region != "NL";
            break;
        }
        default:
        {
            const std::string line(reinterpret_cast<const char*>(data), size);
            const std::vector<QNVString> arguments = SplitRunnerArguments(line.c_str());
            KV_FUZZ_CHECK(arguments.size() <= line.size() + 1);
            for (const QNVString& argument : arguments)
                KV_FUZZ_CHECK(argument.Length() <= static_cast<int>(line.size()) && argument.Find('"') < 0);
            reached = arguments.size() >= 4 && arguments[1] == RunnerAccessArgument();
            break;
        }
    }
    KV_FUZZ_SEED_REACHED(reached);
    return 0;
}
