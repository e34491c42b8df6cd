// Where DirectDraw comes from, and the two window queries the frame buffers need. On Windows
// "DDRAW.DLL" gives the driver enumeration and "DirectDrawCreateEx"; elsewhere there are no
// drivers. Tests install a stand-in system.
#pragma once

#include "libs/engine/render/dx7/NiDX7Api.h"

class NiDX7DDraw;

class NiDX7System
{
public:
    // One display driver: its id (none for the primary driver), description and name. Answers
    // true to go on enumerating.
    typedef bool (*DriverCallback)(const NiDD7::Guid* pkDriver, const char* pcDescription, const char* pcName,
                                   void* pvContext);

    virtual ~NiDX7System() = default;
    virtual void EnumerateDrivers(DriverCallback pfnCallback, void* pvContext) = 0;
    // A DirectDraw object on the driver (none = the primary driver).
    virtual NiDD7::Result CreateDirectDraw(const NiDD7::Guid* pkDriver, NiDX7DDraw*& pkDirectDraw) = 0;
    // The window's client size in pixels; false for no window.
    virtual bool GetClientSize(void* pvWindow, unsigned int& uiWidth, unsigned int& uiHeight) = 0;
    // A client-area point of the window to screen coordinates.
    virtual void ClientToScreen(void* pvWindow, int& iX, int& iY) = 0;
};

namespace NiDX7Platform
{
// The system in use: the installed one, else the operating system's.
NiDX7System& Get();
// Installs a system (none restores the operating system's).
void Use(NiDX7System* pkSystem);
// The operating system's (win32/ on Windows; host/ has no drivers).
NiDX7System& SystemDirectDraw();
} // namespace NiDX7Platform
