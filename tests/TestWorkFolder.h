// Folders the tests work in. TestWorkFolder: the fresh folder under the temporary folder
// that each test program runs in (made and entered by the test main, removed at exit).
// TestScratchFolder: scratch/<name> below it, emptied on creation, with small helpers to
// make and read files in it.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

class TestWorkFolder
{
public:
    bool Enter()
    {
        std::error_code error;
        std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        if (error)
            return false;
        // Cases of one program run side by side: the process number keeps their folders apart.
#ifdef _WIN32
        const long process = _getpid();
#else
        const long process = getpid();
#endif
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        mPath = temp / ("kv-test-" + std::to_string(process) + "-" + std::to_string(stamp));
        std::filesystem::create_directories(mPath, error);
        if (error)
            return false;
        std::filesystem::current_path(mPath, error);
        return !error;
    }

    ~TestWorkFolder()
    {
        if (mPath.empty())
            return;
        std::error_code error;
        std::filesystem::current_path(mPath.parent_path(), error);
        std::filesystem::remove_all(mPath, error);
    }

private:
    std::filesystem::path mPath;
};

class TestScratchFolder
{
public:
    explicit TestScratchFolder(const char* aName)
        : mPath(std::filesystem::absolute(std::filesystem::path("scratch") / aName))
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
        std::filesystem::create_directories(mPath);
    }

    const std::filesystem::path& Root() const { return mPath; }
    std::filesystem::path Path(const std::string& aName) const { return mPath / aName; }
    bool Exists(const std::string& aName) const { return std::filesystem::exists(mPath / aName); }

    void Write(const std::string& aName, const std::string& aBytes) const
    {
        std::ofstream out(mPath / aName, std::ios::binary);
        out << aBytes;
    }

    std::string Read(const std::string& aName) const
    {
        std::ifstream in(mPath / aName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A text file with its CR LF line breaks read as LF.
    std::string ReadText(const std::string& aName) const
    {
        std::string text;
        for (char c : Read(aName))
            if (c != '\r')
                text += c;
        return text;
    }

private:
    std::filesystem::path mPath;
};
