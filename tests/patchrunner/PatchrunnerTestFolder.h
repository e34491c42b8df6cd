// A fresh folder below the test's working folder, emptied on creation, with small
// helpers to make and read files in it.
#pragma once

#include "QNVString.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class PatchrunnerTestFolder
{
public:
    explicit PatchrunnerTestFolder(const char* aName)
        : mPath(std::filesystem::absolute(std::filesystem::path("scratch") / aName))
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
        std::filesystem::create_directories(mPath);
    }

    // The folder with a trailing backslash, as the runner hands it to scripts.
    QNVString Base() const { return QNVString((mPath.string() + "\\").c_str()); }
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

private:
    std::filesystem::path mPath;
};
