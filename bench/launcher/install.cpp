// Download and unpack speed of update archives: a generated archive of 1,000 files
// (an archive of about 100 MB) is fetched from the test HTTP server on 127.0.0.1:6019 into
// memory and unpacked into a folder, as the launcher's install page does.
// Prints download MB/s (archive bytes) and unpack MB/s (unpacked bytes); the archive
// is also left as "bench_install.zip" so that install.sh can time the system's unzip
// on the same file.

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/system/QNVProgramPolicy.h"
#include "libs/launcher/install/TUnzip.h"
#include "libs/launcher/install/UpdateArchiveInstall.h"
#include "libs/launcher/download/c_network_download_http.h"
#include "tests/peers/http_peer.h"

#include <minizip/zip.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace
{
// A steady clock never jumps when the system time is set, so the differences taken from it hold as
// durations.
typedef std::chrono::steady_clock clock_type;

const int kFiles = 1000;
// 139,264 bytes a file, so 1,000 files unpack to about 132.8 MB; at six bits of information per
// byte they pack to roughly 99.6 MB.
const int kFileSize = 136 * 1024;
const char* const kArchiveFile = "bench_install.zip";

double seconds_since(clock_type::time_point aStart)
{
    return std::chrono::duration<double>(clock_type::now() - aStart).count();
}

// Bytes from a 64-letter alphabet, different per file: deflate can only shrink them to
// about three quarters, so the archive of 1,000 such files is about 100 MB.
std::string file_content(int aIndex)
{
    std::string data(static_cast<size_t>(kFileSize), '\0');
    // Unsigned arithmetic wraps by definition, so the same index gives the same bytes on each run.
    // Index 0 starts from state 7.
    unsigned state = static_cast<unsigned>(aIndex) * 2654435761u + 7;
    for (char& c : data)
    {
        state = state * 1103515245u + 12345u;
        // Takes six bits from the upper half of the state, because the low bits of such a
        // generator repeat quickly: the lowest six cycle every 64 bytes, which deflate would
        // squeeze away. For index 0 the first draw is 44, giving character code 48 + 44 = 92.
        c = static_cast<char>('0' + ((state >> 16) & 63));
    }
    return data;
}

// Writes ten folder entries with 100 files under each and returns true only if every step
// succeeded, the final close included. The first failure clears ok, which ends both loops. The
// unpacked total is meaningful only on success.
bool make_archive(const char* aPath, long long& aUnpacked)
{
    zipFile zip = zipOpen64(aPath, APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    aUnpacked = 0;
    for (int folder = 0; folder < 10 && ok; ++folder)
    {
        zip_fileinfo info = {};
        // The DOS directory attribute; with the trailing slash in the name it marks an entry that
        // holds no data.
        info.external_fa = 0x10;
        std::string name = "bench/part" + std::to_string(folder) + "/";
        ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) ==
                 ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        for (int i = 0; i < kFiles / 10 && ok; ++i)
        {
            // The index is unique across folders because i stays below 100: folder 3, file 7 gives
            // 3007.
            std::string data = file_content(folder * 1000 + i);
            zip_fileinfo fileInfo = {};
            fileInfo.external_fa = 0x20;
            std::string file = name + "file" + std::to_string(i) + ".dat";
            ok = zipOpenNewFileInZip64(zip, file.c_str(), &fileInfo, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, 6, 0) == ZIP_OK &&
                 zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
                 zipCloseFileInZip(zip) == ZIP_OK;
            aUnpacked += static_cast<long long>(data.size());
        }
    }
    // zipClose stands first so that the archive is closed even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

struct QuietTarget : UpdateArchiveTarget
{
    char* CreateScriptBuffer(int, int) override { return nullptr; }
    void SetScriptFile(int, int) override {}
    void InstallProgress(int, int) override {}
};
}

int main()
{
    QNVSetProgram(QNVProgram::Launcher); // as Kickvale.exe runs
    long long unpacked = 0;
    if (!make_archive(kArchiveFile, unpacked))
    {
        std::printf("cannot write %s\n", kArchiveFile);
        return 1;
    }
    std::string archive;
    {
        // Binary mode matters on Windows, where text mode would alter line endings and corrupt the
        // archive bytes.
        std::ifstream in(kArchiveFile, std::ios::binary);
        archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Taken now because the string is emptied before the download rate is worked out. A MB here is
    // 1024 * 1024 bytes.
    double archiveMb = static_cast<double>(archive.size()) / (1024.0 * 1024.0);
    double unpackedMb = static_cast<double>(unpacked) / (1024.0 * 1024.0);
    std::printf("archive: %d files, %.1f MB unpacked, %.1f MB packed\n", kFiles, unpackedMb, archiveMb);

    // Declared before the server, so it is destroyed after it.
    http_port_guard port;
    http_peer server;
    server.serve("/bench_install.zip", http_reply::ok(archive));
    archive.clear();
    // clear alone keeps the capacity; this asks for the memory back before the timing begins.
    archive.shrink_to_fit();
    if (!port.held() || !server.start())
    {
        std::printf("port 6019 is taken\n");
        return 1;
    }

    // Download.
    c_network_download_http download;
    download.init();
    QNVMemoryStream target;
    auto start = clock_type::now();
    if (!download.start("http://127.0.0.1/bench_install.zip", &target))
    {
        std::printf("download did not start\n");
        return 1;
    }
    // Zero means still running; otherwise it holds the type of the event that ended the transfer.
    // After 300 seconds the loop gives up with zero, which is reported as "download failed (0)".
    int end = 0;
    while (end == 0 && seconds_since(start) < 300)
    {
        c_network_message_list& events = download.collect();
        for (int i = 0; i < events.count(); ++i)
        {
            int type = events.get(i)->type;
            if (type == c_network_download_http::event_complete ||
                type == c_network_download_http::event_failed || type == c_network_download_http::event_ended)
                end = type;
        }
        // Sleeps only while waiting, so no pause is added to the time once the end is seen.
        if (end == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double downloadSeconds = seconds_since(start);
    if (end != c_network_download_http::event_complete)
    {
        std::printf("download failed (%d)\n", end);
        return 1;
    }
    std::printf("download: %.3f s, %.1f MB/s\n", downloadSeconds, archiveMb / downloadSeconds);
    // Stopped before the second timing, so that serving does not run alongside the unpacking.
    server.stop();

    // Unpack.
    std::error_code error;
    // Clears what an earlier run left, so the unpacking starts in an empty folder; a missing
    // folder is no error here.
    std::filesystem::remove_all("bench_install_out", error);
    std::filesystem::create_directories("bench_install_out");
    std::string base = std::filesystem::absolute("bench_install_out").string();
    QuietTarget quiet;
    // The measured span covers opening the archive in memory, installing it and closing it, but
    // not the folder preparation.
    start = clock_type::now();
    TUnzip* zip = UnzipOpenMemory(target.Buffer(), target.Size());
    // An archive that cannot be opened gives -1 and so takes the same failure path as an install
    // error.
    int code = zip ? InstallUpdateArchive(zip, base.c_str(), 2, quiet) : -1;
    UnzipClose(zip);
    double unpackSeconds = seconds_since(start);
    if (code != 0)
    {
        std::printf("unpack failed (%d)\n", code);
        return 1;
    }
    std::printf("unpack: %.3f s, %.1f MB/s\n", unpackSeconds, unpackedMb / unpackSeconds);
    std::printf("unpack_seconds=%.3f\n", unpackSeconds);
    std::filesystem::remove_all("bench_install_out", error);
    return 0;
}
