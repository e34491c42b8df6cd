// Update archives made by the tests themselves with minizip's writer: entries with
// their bytes, folder entries, stored or deflated data, and declared sizes that lie.
#pragma once

#include <minizip/zip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TestZipEntry
{
    std::string name;
    std::string data;
    bool folder = false;
    bool stored = false;          // no compression: the bytes appear as they are
    long long declared_size = -1; // >= 0: the central directory claims this size

    static TestZipEntry File(const std::string& aName, const std::string& aData)
    {
        TestZipEntry entry;
        entry.name = aName;
        entry.data = aData;
        return entry;
    }
    static TestZipEntry Folder(const std::string& aName)
    {
        TestZipEntry entry;
        entry.name = aName;
        entry.folder = true;
        return entry;
    }
    static TestZipEntry Stored(const std::string& aName, const std::string& aData)
    {
        TestZipEntry entry = File(aName, aData);
        entry.stored = true;
        return entry;
    }
};

// The archive's bytes; empty when minizip failed. Written through a scratch file.
inline std::string MakeTestZip(const std::vector<TestZipEntry>& aEntries, int aLevel = 6)
{
    static int made = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kvz-" + std::to_string(stamp) + "-" + std::to_string(++made) + ".tmp"))
                                 .string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return std::string();
    bool ok = true;
    for (const TestZipEntry& entry : aEntries)
    {
        zip_fileinfo info = {};
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mon = 4;
        info.tmz_date.tm_mday = 17;
        info.tmz_date.tm_hour = 12;
        info.external_fa = entry.folder ? 0x10 : 0x20;
        if (entry.declared_size >= 0)
        {
            // Raw entry: the bytes go in as they are and the sizes are whatever we say.
            uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                              static_cast<uInt>(entry.data.size()));
            ok = ok && zipOpenNewFileInZip2_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                               nullptr, 0, 0, 1, 1) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, entry.data.data(),
                                           static_cast<unsigned>(entry.data.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZipRaw64(zip, static_cast<ZPOS64_T>(entry.declared_size), crc) == ZIP_OK;
            continue;
        }
        int method = (entry.folder || entry.stored) ? 0 : Z_DEFLATED;
        ok = ok &&
             zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                   method ? aLevel : 0, entry.data.size() > 0xFFFFFFF0ull) == ZIP_OK;
        if (!entry.data.empty())
            ok = ok && zipWriteInFileInZip(zip, entry.data.data(),
                                           static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    std::string bytes;
    if (ok)
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return bytes;
}

// Some bytes that do not compress away (a simple generator, the same every run).
inline std::string TestBytes(size_t aCount, unsigned aSeed = 1)
{
    std::string bytes(aCount, '\0');
    unsigned state = aSeed * 2654435761u + 1;
    for (size_t i = 0; i < aCount; ++i)
    {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>((state >> 16) & 0x3F) + ' ';
    }
    return bytes;
}
