// Shared helpers of the launcher tests that drive its windows: the test folder
// (LauncherTestFolder.h), the launcher's forms made and destroyed around a test, and a message pump that also runs the application's idle handler until a
// condition holds (never for a fixed time).
#pragma once

#include "tests/libs/launcher/LauncherTestFolder.h"
#include "libs/launcher/pages/LauncherForms.h"
#include "libs/launcher/pages/TFormMain.h"
#include "libs/launcher/UpdateList.h"

#include "libs/forms/Forms.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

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

// The "m3d_app.ini" of a launcher that asks the update server on 127.0.0.1:aPort and,
// when aHttpPort is given, downloads archives from that port; aLanguage adds lines to
// [LANGUAGE], aExtra whole sections.
inline std::string UpdateIni(int aPort, const std::string& aLanguage = "", const std::string& aExtra = "",
                             int aHttpPort = 0)
{
    std::string http = aHttpPort ? "HttpPort=" + std::to_string(aHttpPort) + "\r\n" : std::string();
    return "[LANGUAGE]\r\nID=NL\r\n" + aLanguage +
           "[UPDATE]\r\nAdress=127.0.0.1\r\nPort=" + std::to_string(aPort) + "\r\n" + http + aExtra;
}
