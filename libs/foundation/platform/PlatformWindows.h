// The platform face for windows outside the form layer: the desktop's display mode and the
// top-level windows of other programs. Windows side in win32/PlatformWindows.cpp; the POSIX
// side (host/PlatformWindows.cpp) has no desktop and answers false.
#pragma once

namespace KvPlatform
{
// The desktop's current width and height in pixels and its bits per pixel; false when the
// system cannot tell.
bool DesktopMode(int& aWidth, int& aHeight, int& aBitsPerPixel);

// Brings the first top-level window of the window class whose program file lies in
// aProgramFolder (a full path ending in a backslash) to the front, restoring it when
// minimised; false when no such window exists. A window of the class whose program runs
// from another folder (another install, a second copy kept apart) is passed over.
bool BringWindowForward(const char* aWindowClass, const char* aProgramFolder);
} // namespace KvPlatform
