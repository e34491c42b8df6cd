/*
 * Opens a real but hidden Win32 window through the application object and compares it with what
 * the system reports. The instance handle is set before the class is registered, and the class is
 * registered before the window is created. The window and its class belong to the system, not to
 * the local object, so the end of the test removes both.
 */
#include "libs/engine/app/NiApplication.h"
#include "libs/engine/app/NiWindowDescription.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>

TEST_CASE("windows: the class is registered, a 640 x 480 window opens and QuitApplication closes it")
{
    NiApplication kApp("Window Test", 640, 480);
    NiApplication::SetInstanceHandle(GetModuleHandleA(nullptr));
    REQUIRE(NiApplication::RegisterWindowClass());
    void* pvMain = kApp.GetWindowDescription()->CreateWindows(SW_HIDE, nullptr);
    REQUIRE(pvMain);
    HWND hMain = static_cast<HWND>(pvMain);
    char acClass[64] = "";
    GetClassNameA(hMain, acClass, sizeof(acClass));
    CHECK(std::strcmp(acClass, "Nimbus Application") == 0);
    CHECK(FindWindowA("Nimbus Application", "Window Test") == hMain);
    RECT kClient;
    GetClientRect(static_cast<HWND>(kApp.GetWindowDescription()->m_pvRenderWindow), &kClient);
    CHECK(kClient.right - kClient.left == 640);
    CHECK(kClient.bottom - kClient.top == 480);
    // The requested size is that of the client area.
    GetClientRect(hMain, &kClient);
    CHECK(kClient.right - kClient.left == 640);
    CHECK(kClient.bottom - kClient.top == 480);

    kApp.QuitApplication();
    CHECK(NiApplication::MessageLoop() == 0);
    // The real destruction posts a second quit message: leave the queue empty for the next case.
    DestroyWindow(hMain);
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    // A class can be unregistered only after its last window is gone.
    UnregisterClassA("Nimbus Application", GetModuleHandleA(nullptr));
}
