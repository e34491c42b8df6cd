// Shared helpers of the launcher tests: a fresh folder that serves as the launcher's
// program folder and current folder, the launcher's forms made and destroyed around
// a test, and a message pump that also runs the application's idle handler.
#pragma once

#include "LauncherFolder.h"
#include "LauncherForms.h"
#include "TFormMain.h"
#include "UpdateList.h"

#include "Forms.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// Makes scratch/<name> (emptied first), the launcher's folder and the current folder
// for the object's lifetime.
class LauncherTestFolder
{
public:
    explicit LauncherTestFolder(const char* aName)
        : mOld(std::filesystem::current_path())
        , mPath(std::filesystem::absolute(std::filesystem::path("scratch") / aName))
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
        std::filesystem::create_directories(mPath / "data");
        std::filesystem::current_path(mPath);
        SetLauncherFolder(mPath.string().c_str());
    }
    ~LauncherTestFolder()
    {
        SetLauncherFolder("");
        std::error_code error;
        std::filesystem::current_path(mOld, error);
    }

    std::string Path(const std::string& aName) const { return (mPath / aName).string(); }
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
    // A text file with its CR LF line breaks read as LF (the failure log is a text file).
    std::string ReadText(const std::string& aName) const
    {
        std::string text;
        for (char c : Read(aName))
            if (c != '\r')
                text += c;
        return text;
    }
    // A value as the profile functions read it (empty when missing).
    std::string Ini(const std::string& aFile, const char* aSection, const char* aKey) const
    {
        char value[256] = {};
        GetPrivateProfileStringA(aSection, aKey, "", value, sizeof(value), Path(aFile).c_str());
        return value;
    }

private:
    std::filesystem::path mOld;
    std::filesystem::path mPath;
};

// Handles window messages and runs the idle handler until aDone answers true or the
// time is up; true when aDone was met.
inline bool PumpUntil(const std::function<bool()>& aDone, int aTimeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;)
    {
        if (aDone())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        Application->ProcessMessages();
        TIdleEvent idle = Application->OnIdle;
        if (idle)
        {
            bool done = true;
            idle(nullptr, done);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The launcher's forms for one test: made in their order (nothing shown yet), with the
// program's end replaced by a mark; destroyed afterwards.
class LauncherSession
{
public:
    LauncherSession()
    {
        Application->Initialize();
        Application->OnIdle = nullptr;
        CreateLauncherForms();
        FormMain->OnEndLauncher = [] {};
    }
    ~LauncherSession()
    {
        Application->OnIdle = nullptr;
        Application->DestroyForms();
        UpdateList::SetFreeSpaceQuery(nullptr);
    }
    // Shows the main window: the language is loaded and the update check starts.
    void Show() { FormMain->Show(); }
};

// The "m3d_app.ini" of a launcher that asks the update server on 127.0.0.1:aPort;
// aLanguage adds lines to [LANGUAGE], aExtra whole sections.
inline std::string UpdateIni(int aPort, const std::string& aLanguage = "", const std::string& aExtra = "")
{
    return "[LANGUAGE]\r\nID=NL\r\n" + aLanguage + "[UPDATE]\r\nAdress=127.0.0.1\r\nPort=" +
           std::to_string(aPort) + "\r\n" + aExtra;
}
