// Outside Windows there are no windows: creation answers none and window calls do nothing.
// The message queue is the framework's own, so posted messages reach the window procedure's
// work and the quit message ends the loop as on Windows.
#include "libs/engine/app/NiAppPlatform.h"

#include "libs/engine/app/NiAppMessages.h"
#include "libs/engine/app/NiApplication.h"

#include <deque>

namespace
{
// First in, first out. std::deque does no locking, so posting and reading must not overlap on
// different threads.
std::deque<NiAppMessage> g_kQueue;
} // namespace

bool NiAppPlatform::RegisterWindowClass(void*, unsigned int)
{
    return false;
}

// The sizes stay as passed, so the main window is requested at the render size.
void NiAppPlatform::AdjustWindowSize(unsigned int, bool, int&, int&)
{
}

void* NiAppPlatform::CreateAppWindow(const char*, unsigned int, int, int, void*, void*)
{
    return nullptr;
}

void NiAppPlatform::ShowAndUpdateWindow(void*, int)
{
}

void NiAppPlatform::MoveAppWindow(void*, int, int, int, int, bool)
{
}

void NiAppPlatform::GetWindowRectangle(void*, int& iLeft, int& iTop, int& iRight, int& iBottom)
{
    // Callers pass uninitialised variables and subtract them; zeros make a computed height 0.
    iLeft = iTop = iRight = iBottom = 0;
}

void NiAppPlatform::GetClientSize(void*, int& iWidth, int& iHeight)
{
    iWidth = iHeight = 0;
}

bool NiAppPlatform::WindowExists(void*)
{
    // Makes the window description's destructor skip the status bar removal.
    return false;
}

void* NiAppPlatform::CreateStatusBar(void*, void*)
{
    // With no handle, the window description never marks its bar as created.
    return nullptr;
}

void NiAppPlatform::DestroyStatusBar(void*)
{
}

void NiAppPlatform::SizeStatusBar(void*, unsigned int, int, int)
{
}

void NiAppPlatform::SetStatusBarParts(void*, const int*, unsigned int)
{
}

void NiAppPlatform::SetStatusBarText(void*, unsigned int, const char*)
{
}

void NiAppPlatform::RepaintWindow(void*)
{
}

bool NiAppPlatform::PeekAppMessage(NiAppMessage& kMessage)
{
    // An empty queue leaves kMessage untouched; otherwise the message is removed, not just looked
    // at.
    if (g_kQueue.empty())
        return false;
    kMessage = g_kQueue.front();
    g_kQueue.pop_front();
    return true;
}

void NiAppPlatform::DispatchAppMessage(const NiAppMessage& kMessage)
{
    // HandleMessage needs somewhere to put its result, which is dropped here.
    intptr_t iResult = 0;
    NiApplication::HandleMessage(kMessage, iResult);
}

void NiAppPlatform::PostWindowMessage(const NiAppMessage& kMessage)
{
    g_kQueue.push_back(kMessage);
}

void NiAppPlatform::PostQuit(int iExitCode)
{
    NiAppMessage kMessage;
    kMessage.m_uiMessage = NiAppMessages::kQuit;
    kMessage.m_uiWParam = static_cast<uintptr_t>(iExitCode);
    // Joins the end of the queue, so messages posted earlier are read before the quit.
    g_kQueue.push_back(kMessage);
}

// Returns at once without waiting.
void NiAppPlatform::WaitForMessage(unsigned int)
{
}

void NiAppPlatform::HideCursor()
{
}

bool NiAppPlatform::IsCapsLockOn()
{
    return false;
}
