// What the application framework asks of the windowing system, as plain calls: the window
// class, windows and the status bar, the message queue, the cursor and the Caps Lock state.
// Windows are opaque handles (none = null). The Windows side is win32/NiAppPlatform.cpp; the
// host side (host/) has no windows but a queue of its own, so the message loop runs in tests.
#pragma once

#include <cstdint>

// One queued message: window, message id, wParam and lParam.
struct NiAppMessage
{
    void* m_pvWindow = nullptr;
    unsigned int m_uiMessage = 0;
    uintptr_t m_uiWParam = 0;
    intptr_t m_iLParam = 0;
};

namespace NiAppPlatform
{
// The framework's window class "Nimbus Application" with its window procedure; false when the
// system refused it.
bool RegisterWindowClass(void* pvInstance, unsigned int uiMenuId);

// The outer size of a window whose client area is the given size, for the style.
void AdjustWindowSize(unsigned int uiStyle, bool bMenu, int& iWidth, int& iHeight);
// A window of the framework's class at (0, 0); none on failure.
void* CreateAppWindow(const char* pcTitle, unsigned int uiStyle, int iWidth, int iHeight, void* pvParent,
                      void* pvInstance);
void ShowAndUpdateWindow(void* pvWindow, int iShowCommand);
void MoveAppWindow(void* pvWindow, int iX, int iY, int iWidth, int iHeight, bool bRepaint);
// Outer rectangle (screen) and client size of a window; zeros without one.
void GetWindowRectangle(void* pvWindow, int& iLeft, int& iTop, int& iRight, int& iBottom);
void GetClientSize(void* pvWindow, int& iWidth, int& iHeight);
bool WindowExists(void* pvWindow);

// The status bar: a child "msctls_statusbar32" window of the main window.
void* CreateStatusBar(void* pvParent, void* pvInstance);
void DestroyStatusBar(void* pvBar);
void SizeStatusBar(void* pvBar, unsigned int uiSizeType, int iWidth, int iHeight);
void SetStatusBarParts(void* pvBar, const int* piRightEdges, unsigned int uiCount);
void SetStatusBarText(void* pvBar, unsigned int uiPane, const char* pcText);
// Sends the window a paint message.
void RepaintWindow(void* pvWindow);

// The message queue of this thread. PeekAppMessage removes the next message (false when none
// waits); DispatchAppMessage translates and dispatches it to its window.
bool PeekAppMessage(NiAppMessage& kMessage);
void DispatchAppMessage(const NiAppMessage& kMessage);
void PostWindowMessage(const NiAppMessage& kMessage);
void PostQuit(int iExitCode);
// Gives the processor up until a message arrives or the time has passed.
void WaitForMessage(unsigned int uiMilliseconds);

void HideCursor();
bool IsCapsLockOn();
} // namespace NiAppPlatform
