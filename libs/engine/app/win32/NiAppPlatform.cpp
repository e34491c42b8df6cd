// The framework's windowing calls over Win32: the window class with its window procedure,
// windows, the status bar and the thread's message queue.
#include "libs/engine/app/NiAppPlatform.h"

#include "libs/engine/app/NiAppMessages.h"
#include "libs/engine/app/NiApplication.h"

#include <windows.h>
#include <commctrl.h>

// FrameworkWindowProc and the queue calls below copy message numbers between the system and
// NiAppMessage without translating them. That only works while both sides use the same values, so
// a changed constant stops the build here.
static_assert(NiAppMessages::kCreate == WM_CREATE && NiAppMessages::kDestroy == WM_DESTROY &&
                  NiAppMessages::kMove == WM_MOVE && NiAppMessages::kSize == WM_SIZE &&
                  NiAppMessages::kPaint == WM_PAINT && NiAppMessages::kQuit == WM_QUIT &&
                  NiAppMessages::kEraseBackground == WM_ERASEBKGND && NiAppMessages::kKeyDown == WM_KEYDOWN &&
                  NiAppMessages::kKeyUp == WM_KEYUP && NiAppMessages::kChar == WM_CHAR &&
                  NiAppMessages::kSysKeyDown == WM_SYSKEYDOWN && NiAppMessages::kSysKeyUp == WM_SYSKEYUP &&
                  NiAppMessages::kSysChar == WM_SYSCHAR && NiAppMessages::kCommand == WM_COMMAND &&
                  NiAppMessages::kMouseMove == WM_MOUSEMOVE &&
                  NiAppMessages::kLeftButtonDown == WM_LBUTTONDOWN &&
                  NiAppMessages::kLeftButtonUp == WM_LBUTTONUP &&
                  NiAppMessages::kRightButtonDown == WM_RBUTTONDOWN &&
                  NiAppMessages::kRightButtonUp == WM_RBUTTONUP,
              "the framework's message numbers are the system's");

namespace
{
// RegisterWindowClass and CreateAppWindow both use this name. A window can only be created once
// the class is registered under it.
const char* const kClassName = "Nimbus Application";
// The message PeekAppMessage took last, dispatched whole (with its time and position).
MSG g_kLastMessage;

HWND WindowOf(void* pvWindow)
{
    return static_cast<HWND>(pvWindow);
}

// Runs for every window of the registered class. Messages go to the application first, and
// whatever it does not handle falls through to DefWindowProcA. Without an application object, the
// system's default handling applies to everything.
LRESULT CALLBACK FrameworkWindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    NiApplication* pkApp = NiApplication::GetApplication();
    if (!pkApp)
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);

    if (uiMessage == WM_PAINT)
    {
        // BeginPaint supplies the drawing context and also clears the window's update region. If
        // it were skipped, Windows would keep producing WM_PAINT for the same area. EndPaint must
        // run whether or not OnPaint handled the message.
        PAINTSTRUCT kPaint;
        HDC hDC = BeginPaint(hWnd, &kPaint);
        const bool bHandled = pkApp->OnPaint(hDC);
        EndPaint(hWnd, &kPaint);
        return bHandled ? 0 : DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    }

    NiAppMessage kMessage;
    kMessage.m_pvWindow = hWnd;
    kMessage.m_uiMessage = uiMessage;
    kMessage.m_uiWParam = static_cast<uintptr_t>(wParam);
    kMessage.m_iLParam = static_cast<intptr_t>(lParam);
    intptr_t iResult = 0;
    // iResult counts only when HandleMessage returns true; otherwise the default procedure
    // supplies the result.
    if (NiApplication::HandleMessage(kMessage, iResult))
        return static_cast<LRESULT>(iResult);
    return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
}
} // namespace

bool NiAppPlatform::RegisterWindowClass(void* pvInstance, unsigned int uiMenuId)
{
    WNDCLASSA kClass = {};
    // CS_DBLCLKS is needed for the window to receive double-click messages. The two redraw styles
    // invalidate the whole client area when its width or height changes.
    kClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = FrameworkWindowProc;
    kClass.cbClsExtra = 0;
    kClass.cbWndExtra = 0;
    kClass.hInstance = static_cast<HINSTANCE>(pvInstance);
    kClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));     // IDI_APPLICATION
    kClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    kClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A menu id of 0 means the class has no menu. Any other value is taken as a resource number,
    // looked up in pvInstance.
    kClass.lpszMenuName = uiMenuId ? MAKEINTRESOURCEA(uiMenuId) : nullptr;
    kClass.lpszClassName = kClassName;
    // Registration also fails if the class name is already registered for this instance, so a
    // second call returns false.
    return RegisterClassA(&kClass) != 0;
}

// Takes the wanted client size and replaces it with the outer window size for that style and menu.
// If the system call fails, both values stay as they were.
void NiAppPlatform::AdjustWindowSize(unsigned int uiStyle, bool bMenu, int& iWidth, int& iHeight)
{
    RECT kRect = {0, 0, iWidth, iHeight};
    if (AdjustWindowRect(&kRect, uiStyle, bMenu ? TRUE : FALSE))
    {
        // The adjusted rectangle usually starts at negative coordinates, so the size is a
        // difference. For example, 800 by 600 adjusted to (-8, -31, 808, 608) gives 816 by 639.
        iWidth = kRect.right - kRect.left;
        iHeight = kRect.bottom - kRect.top;
    }
}

void* NiAppPlatform::CreateAppWindow(const char* pcTitle, unsigned int uiStyle, int iWidth, int iHeight,
                                     void* pvParent, void* pvInstance)
{
    // The window starts at the parent's or screen's origin, and iWidth and iHeight are outer
    // sizes, as AdjustWindowSize returns them. The null menu argument lets an overlapped window
    // take the class menu. The result is null on failure.
    return CreateWindowExA(0, kClassName, pcTitle, uiStyle, 0, 0, iWidth, iHeight, WindowOf(pvParent),
                           nullptr, static_cast<HINSTANCE>(pvInstance), nullptr);
}

void NiAppPlatform::ShowAndUpdateWindow(void* pvWindow, int iShowCommand)
{
    ShowWindow(WindowOf(pvWindow), iShowCommand);
    // Sends WM_PAINT straight to the window procedure if an area is waiting to be drawn, so the
    // first paint happens before this returns.
    UpdateWindow(WindowOf(pvWindow));
}

void NiAppPlatform::MoveAppWindow(void* pvWindow, int iX, int iY, int iWidth, int iHeight, bool bRepaint)
{
    if (pvWindow)
        MoveWindow(WindowOf(pvWindow), iX, iY, iWidth, iHeight, bRepaint ? TRUE : FALSE);
}

// Gives the outer rectangle in screen coordinates, or four zeros for a null window.
void NiAppPlatform::GetWindowRectangle(void* pvWindow, int& iLeft, int& iTop, int& iRight, int& iBottom)
{
    RECT kRect = {0, 0, 0, 0};
    if (pvWindow)
        GetWindowRect(WindowOf(pvWindow), &kRect);
    iLeft = kRect.left;
    iTop = kRect.top;
    iRight = kRect.right;
    iBottom = kRect.bottom;
}

void NiAppPlatform::GetClientSize(void* pvWindow, int& iWidth, int& iHeight)
{
    RECT kRect = {0, 0, 0, 0};
    if (pvWindow)
        GetClientRect(WindowOf(pvWindow), &kRect);
    iWidth = kRect.right - kRect.left;
    iHeight = kRect.bottom - kRect.top;
}

bool NiAppPlatform::WindowExists(void* pvWindow)
{
    return pvWindow && IsWindow(WindowOf(pvWindow));
}

void* NiAppPlatform::CreateStatusBar(void* pvParent, void* pvInstance)
{
    // The status bar's window class must be registered by the common controls library before
    // CreateWindowExA can find it. The zero size is fine because the bar works out its own place
    // when it gets WM_SIZE.
    INITCOMMONCONTROLSEX kInit;
    kInit.dwSize = sizeof(kInit);
    kInit.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&kInit);
    return CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, WindowOf(pvParent),
                           nullptr, static_cast<HINSTANCE>(pvInstance), nullptr);
}

void NiAppPlatform::DestroyStatusBar(void* pvBar)
{
    if (pvBar)
        DestroyWindow(WindowOf(pvBar));
}

void NiAppPlatform::SizeStatusBar(void* pvBar, unsigned int uiSizeType, int iWidth, int iHeight)
{
    // The bar fits itself to its parent on WM_SIZE. MAKELPARAM keeps 16 bits of each value, width
    // in the low word: 800 by 600 becomes 0x02580320.
    SendMessageA(WindowOf(pvBar), WM_SIZE, uiSizeType, MAKELPARAM(iWidth, iHeight));
}

void NiAppPlatform::SetStatusBarParts(void* pvBar, const int* piRightEdges, unsigned int uiCount)
{
    // Each entry is the right edge of a part in client coordinates, and -1 extends that part to
    // the bar's right border. uiCount must match the array's length.
    SendMessageA(WindowOf(pvBar), SB_SETPARTS, uiCount, reinterpret_cast<LPARAM>(piRightEdges));
}

void NiAppPlatform::SetStatusBarText(void* pvBar, unsigned int uiPane, const char* pcText)
{
    SendMessageA(WindowOf(pvBar), SB_SETTEXTA, uiPane, reinterpret_cast<LPARAM>(pcText));
}

void NiAppPlatform::RepaintWindow(void* pvWindow)
{
    SendMessageA(WindowOf(pvWindow), WM_PAINT, 0, 0);
}

bool NiAppPlatform::PeekAppMessage(NiAppMessage& kMessage)
{
    MSG& kMsg = g_kLastMessage;
    // Does not wait: an empty queue returns false. WM_QUIT comes back as an ordinary message with
    // true, so the caller has to look for it.
    if (!PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        return false;
    kMessage.m_pvWindow = kMsg.hwnd;
    kMessage.m_uiMessage = kMsg.message;
    kMessage.m_uiWParam = static_cast<uintptr_t>(kMsg.wParam);
    kMessage.m_iLParam = static_cast<intptr_t>(kMsg.lParam);
    return true;
}

void NiAppPlatform::DispatchAppMessage(const NiAppMessage& kMessage)
{
    // The framework has no accelerator table: every message is translated and dispatched.
    MSG kMsg = g_kLastMessage;
    // These four fields come from the caller, while the time and cursor position stay from the
    // last peek. A message should therefore be dispatched before the next one is peeked.
    kMsg.hwnd = WindowOf(kMessage.m_pvWindow);
    kMsg.message = kMessage.m_uiMessage;
    kMsg.wParam = static_cast<WPARAM>(kMessage.m_uiWParam);
    kMsg.lParam = static_cast<LPARAM>(kMessage.m_iLParam);
    // For key presses this posts a character message to the queue, which a later PeekAppMessage
    // picks up.
    TranslateMessage(&kMsg);
    DispatchMessageA(&kMsg);
}

void NiAppPlatform::PostWindowMessage(const NiAppMessage& kMessage)
{
    // Returns without waiting for the message to be handled. A null window posts to the calling
    // thread's own queue.
    PostMessageA(WindowOf(kMessage.m_pvWindow), kMessage.m_uiMessage,
                 static_cast<WPARAM>(kMessage.m_uiWParam), static_cast<LPARAM>(kMessage.m_iLParam));
}

void NiAppPlatform::PostQuit(int iExitCode)
{
    PostQuitMessage(iExitCode);
}

void NiAppPlatform::WaitForMessage(unsigned int uiMilliseconds)
{
    // With no handles given, only new input or the timeout ends the wait. Messages already seen
    // but left in the queue do not, so drain the queue with PeekAppMessage before waiting.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, uiMilliseconds, QS_ALLINPUT);
}

void NiAppPlatform::HideCursor()
{
    // Windows keeps a display count, and each call lowers it by one. Showing the cursor again
    // takes as many raising calls.
    ShowCursor(FALSE);
}

bool NiAppPlatform::IsCapsLockOn()
{
    return GetKeyState(VK_CAPITAL) != 0;
}
