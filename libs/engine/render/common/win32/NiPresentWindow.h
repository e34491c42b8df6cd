// Where a windowed device's frames go. Wine shows nothing of what Direct3D or DirectDraw presents
// into a child window (it draws into an off-screen drawable of its own), so under Wine a device
// whose window is a child presents into the child's top-level window, at the child's place; on
// Windows every device presents into its own window.
#pragma once

#include <windows.h>

// True in a process that runs under Wine.
bool NiRunsUnderWine();

// The window a device of hWindow presents into: under Wine and windowed, the top-level window of
// a child window; else hWindow itself.
HWND NiPresentWindow(HWND hWindow, bool bWindowed);
