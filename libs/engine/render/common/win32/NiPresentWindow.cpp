/*
 * Chooses the window that receives a device's frames, replacing a child window by its root only
 * when every condition holds.
 */
#include "libs/engine/render/common/win32/NiPresentWindow.h"

bool NiRunsUnderWine()
{
    // Wine's ntdll exports this function and Windows' own does not. The static runs the lookup
    // once and keeps the answer for the process.
    static const bool bWine = [] {
        const HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
        return hNtdll && GetProcAddress(hNtdll, "wine_get_version");
    }();
    return bWine;
}

HWND NiPresentWindow(HWND hWindow, bool bWindowed)
{
    if (!hWindow || !bWindowed || !(GetWindowLongA(hWindow, GWL_STYLE) & WS_CHILD) || !NiRunsUnderWine())
        return hWindow;
    const HWND hTop = GetAncestor(hWindow, GA_ROOT);
    // If no root is found, the device keeps its own window.
    return hTop ? hTop : hWindow;
}
