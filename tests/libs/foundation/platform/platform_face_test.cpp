// The platform face's contract, written without any system header so that it holds for
// every implementation of the face.
#include <doctest/doctest.h>

#include "libs/foundation/platform/KvPlatform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
void MakeFile(const std::string& aName, const std::string& aBytes)
{
    std::ofstream out(aName.c_str(), std::ios::binary);
    out << aBytes;
}
} // namespace

TEST_SUITE("platform face")
{
    TEST_CASE("paths are completed against the current folder and files told from folders")
    {
        namespace fs = std::filesystem;
        fs::create_directories("face/sub");
        MakeFile("face/one.txt", "1");
        MakeFile("face/two.txt", "22");
        MakeFile("face/three.dat", "333");

        CHECK(KvPlatform::FullPath("face_name.txt") == (fs::current_path() / "face_name.txt").string());
        CHECK(KvPlatform::FullPath("").empty());
        CHECK(KvPlatform::FullPath(nullptr).empty());

        using KvPlatform::PathKind;
        CHECK(KvPlatform::KindOfPath("face/one.txt") == PathKind::File);
        CHECK(KvPlatform::KindOfPath("face/sub") == PathKind::Folder);
        CHECK(KvPlatform::KindOfPath("face/none.txt") == PathKind::Missing);
        CHECK(KvPlatform::KindOfFirstMatch("face/t*.dat") == PathKind::File);
        CHECK(KvPlatform::KindOfFirstMatch("face/su?") == PathKind::Folder);
        CHECK(KvPlatform::KindOfFirstMatch("face/*.none") == PathKind::Missing);
        CHECK(KvPlatform::PathAccessible("face/one.txt", 0));
        CHECK_FALSE(KvPlatform::PathAccessible("face/none.txt", 0));

        const std::string folder = (fs::path("face") / "").string(); // with its separator
        std::vector<std::string> names;
        REQUIRE(KvPlatform::ListFiles(folder, "*.txt", names));
        std::sort(names.begin(), names.end());
        CHECK(names == std::vector<std::string>{"one.txt", "two.txt"});
        names.clear();
        CHECK(KvPlatform::ListFiles(folder, "su*", names)); // found, but only a folder
        CHECK(names.empty());
        CHECK_FALSE(KvPlatform::ListFiles(folder, "*.none", names));
        fs::remove_all("face");
    }

    TEST_CASE("an open file reports and changes its length")
    {
        FILE* file = KvPlatform::OpenFile("face_length.bin", "wb", KvPlatform::kShareDenyAll);
        REQUIRE(file != nullptr);
        CHECK(std::fwrite("0123456789", 1, 10, file) == 10);
        std::fflush(file);
        CHECK(KvPlatform::FileLength(file) == 10);
        CHECK(KvPlatform::SetFileLength(file, 4));
        CHECK(KvPlatform::FileLength(file) == 4);
        CHECK_FALSE(KvPlatform::SetFileLength(file, -1));
        std::fclose(file);
        CHECK(KvPlatform::FileLength(nullptr) == -1);
        CHECK(KvPlatform::OpenFile(nullptr, "rb", KvPlatform::kShareDenyNone) == nullptr);
        CHECK(std::filesystem::file_size("face_length.bin") == 4);
        std::filesystem::remove("face_length.bin");
    }

    TEST_CASE("the clocks run forward and the program knows its path")
    {
        long long first = 0;
        long long second = 0;
        REQUIRE(KvPlatform::PerformanceCounter(first));
        REQUIRE(KvPlatform::PerformanceCounter(second));
        CHECK(second >= first);
        CHECK(KvPlatform::PerformanceFrequency() > 0);
        const unsigned int start = KvPlatform::MillisecondTimer();
        CHECK(KvPlatform::MillisecondTimer() - start < 1000u);
        CHECK(KvPlatform::KindOfPath(KvPlatform::ProgramPath().c_str()) == KvPlatform::PathKind::File);
    }
}
