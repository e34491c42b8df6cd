/*
 * Routes window messages to the control objects. The window procedures look up the control in one
 * shared handle map and pass the message through Dispatch to HandleWindowMessage; a window without
 * an entry gets the system's default handling. Own windows enter the map at WM_NCCREATE, system
 * controls through MapHandle once they exist. Timers share one hidden window, and the set of
 * registered timers decides whether a WM_TIMER is still delivered.
 */
#include "libs/forms/win32/FormsPlatform.h"

#include "libs/forms/TApplication.h"
#include "libs/forms/TControl.h"
#include "libs/forms/TTimer.h"
#include "libs/forms/TWinControl.h"

#include <commctrl.h>

#include <map>

namespace FormsPlatform
{
const char* const kFormClass = "KvForm";
const char* const kPanelClass = "KvPanel";
const char* const kPaintClass = "KvPaint";

namespace
{
const char* const kTimerClass = "KvTimerWindow";

// A static inside the function is built on first use, so objects constructed before main in other
// sources already find a working map. The two sets below follow the same pattern.
std::map<HWND, TControl*>& HandleMap()
{
    static std::map<HWND, TControl*> map;
    return map;
}

std::set<TControl*>& Controls()
{
    static std::set<TControl*> controls;
    return controls;
}

std::set<TTimer*>& Timers()
{
    static std::set<TTimer*> timers;
    return timers;
}

LRESULT CALLBACK TimerWindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    if (aMessage == WM_TIMER)
    {
        TTimer* timer = reinterpret_cast<TTimer*>(aWParam);
        try
        {
            // The timer id is the TTimer pointer itself. A WM_TIMER can still be under way after
            // its timer was unregistered, so the pointer is looked up in the set before it is
            // dereferenced.
            if (Timers().count(timer))
                timer->Fire();
        }
        catch (...)
        {
            Application->HandleException();
        }
        return 0;
    }
    return DefWindowProcA(aWindow, aMessage, aWParam, aLParam);
}

// Hands a message to its control. An error must not unwind through the system's frames:
// it is shown in the standard error box and the message counts as handled.
LRESULT Dispatch(TControl* aControl, HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    TMessage message = {aMessage, aWParam, aLParam, 0};
    try
    {
        return aControl->HandleWindowMessage(aWindow, message);
    }
    catch (...)
    {
        Application->HandleException();
        return 0;
    }
}

void RegisterWindowClass(const char* aName, WNDPROC aProc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = aProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = aName;
    RegisterClassExA(&wc);
}
} // namespace

void Initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&icc);
    // Loading the library registers its rich edit window class, so this must come before such a
    // control is created. The library stays loaded until the program ends.
    LoadLibraryA("riched20.dll");
    RegisterWindowClass(kFormClass, OwnWindowProc);
    RegisterWindowClass(kPanelClass, OwnWindowProc);
    RegisterWindowClass(kPaintClass, OwnWindowProc);
    RegisterWindowClass(kTimerClass, TimerWindowProc);
}

LRESULT CALLBACK OwnWindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    if (aMessage == WM_NCCREATE)
    {
        // For the own classes the last argument of CreateWindowExA is the TControl pointer, and it
        // arrives here. Mapping it now lets the control see the messages sent during creation,
        // before its handle is returned.
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(aLParam);
        MapHandle(aWindow, static_cast<TControl*>(create->lpCreateParams));
    }
    TControl* control = FindControl(aWindow);
    if (!control)
        return DefWindowProcA(aWindow, aMessage, aWParam, aLParam);
    return Dispatch(control, aWindow, aMessage, aWParam, aLParam);
}

LRESULT CALLBACK SubclassWindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    TControl* control = FindControl(aWindow);
    if (!control)
        return DefWindowProcA(aWindow, aMessage, aWParam, aLParam);
    return Dispatch(control, aWindow, aMessage, aWParam, aLParam);
}

void MapHandle(HWND aWindow, TControl* aControl)
{
    if (aWindow && aControl)
        HandleMap()[aWindow] = aControl;
}

void UnmapHandle(HWND aWindow)
{
    HandleMap().erase(aWindow);
}

TControl* FindControl(HWND aWindow)
{
    std::map<HWND, TControl*>::const_iterator it = HandleMap().find(aWindow);
    return it == HandleMap().end() ? nullptr : it->second;
}

void RegisterControl(TControl* aControl)
{
    Controls().insert(aControl);
}

void UnregisterControl(TControl* aControl)
{
    Controls().erase(aControl);
}

const std::set<TControl*>& LiveControls()
{
    return Controls();
}

HWND TimerWindow()
{
    static HWND window = nullptr;
    if (!window)
    {
        Initialize();
        // HWND_MESSAGE makes a message-only window: it is not shown, but it receives timer and
        // posted messages on the thread that made the first call. If creation fails, the next call
        // tries again.
        window = CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    return window;
}

void RegisterTimer(TTimer* aTimer)
{
    Timers().insert(aTimer);
}

void UnregisterTimer(TTimer* aTimer)
{
    Timers().erase(aTimer);
}

bool PaintOnParentBackground(TControl& aControl, TMessage& aMessage,
                             const std::function<void(HDC aDC, const RECT& aClient)>& aDraw)
{
    if (aMessage.Msg == WM_ERASEBKGND)
    {
        // A result of 1 reports the background as erased. WM_PAINT covers the area anyway, so
        // erasing first would only flicker.
        aMessage.Result = 1;
        return true;
    }
    if (aMessage.Msg != WM_PAINT)
        return false;
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as up to date; without it the system would keep sending
    // WM_PAINT.
    HDC dc = BeginPaint(aControl.Handle(), &paint);
    RECT rect = {};
    GetClientRect(aControl.Handle(), &rect);
    if (aControl.Parent())
        FillRect(dc, &rect, aControl.Parent()->BackgroundBrush());
    aDraw(dc, rect);
    EndPaint(aControl.Handle(), &paint);
    aMessage.Result = 0;
    return true;
}

COLORREF ToRGB(TColor aColor)
{
    // The high bit marks a system colour whose index is in the low byte: 0x80000005 asks
    // GetSysColor for index 5. Without that bit the low 24 bits are the colour itself.
    if (aColor & 0x80000000u)
        return GetSysColor(static_cast<int>(aColor & 0xFF));
    return static_cast<COLORREF>(aColor & 0xFFFFFF);
}

std::string ProgramFolder()
{
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : MAX_PATH);
    std::string::size_type slash = folder.find_last_of("\\/");
    // Cuts after the last separator, so "C:\App\Run.exe" gives "C:\App\". A path without a
    // separator gives an empty string.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder;
}
} // namespace FormsPlatform
