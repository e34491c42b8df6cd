// The launcher tests' folder: a fresh scratch folder that serves as the launcher's program
// folder and current folder.
#pragma once

#include "libs/launcher/LauncherFolder.h"
#include "tests/TestWorkFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "libs/foundation/tables/QNVIniFile.h"
#endif

#include <filesystem>
#include <string>

// Makes scratch/<name> (emptied first, with its data folder), the launcher's folder and
// the current folder for the object's lifetime.
class LauncherTestFolder : public TestScratchFolder
{
public:
    explicit LauncherTestFolder(const char* aName)
        : TestScratchFolder(aName)
        , mOld(std::filesystem::current_path())
    {
        std::filesystem::create_directories(Root() / "data");
        std::filesystem::current_path(Root());
        SetLauncherFolder(Root().string().c_str());
    }
    ~LauncherTestFolder()
    {
        SetLauncherFolder("");
        std::error_code error;
        std::filesystem::current_path(mOld, error);
    }

    std::string Path(const std::string& aName) const { return TestScratchFolder::Path(aName).string(); }
    // A value as the system's profile functions read it (empty when missing); where there
    // are none, as the foundation's reader reads it.
    std::string Ini(const std::string& aFile, const char* aSection, const char* aKey) const
    {
#ifdef _WIN32
        char value[256] = {};
        GetPrivateProfileStringA(aSection, aKey, "", value, sizeof(value), Path(aFile).c_str());
        return value;
#else
        QNVIniFile ini;
        ini.LoadFromFile(Path(aFile).c_str());
        return ini.ReadString(aSection, aKey, "").c_str();
#endif
    }

private:
    std::filesystem::path mOld;
};
