// Where the process-wide Direct3D object comes from. On Windows the library "D3D8.DLL" is loaded
// on first use and its "Direct3DCreate8" entry called; elsewhere there is none. Tests replace
// the opener with one that hands out a stand-in.
#pragma once

class NiDX8Direct3D;

namespace NiDX8Platform
{
typedef NiDX8Direct3D* (*Opener)();
typedef void (*Closer)();

// The Direct3D object, opened on first use (none when it cannot be had). One reference is
// held for the process until Close.
NiDX8Direct3D* GetDirect3D();
// Releases the object and lets the library go; the next GetDirect3D opens again.
void Close();
// Replaces how the object is opened and closed (none restores the system's way).
void UseOpener(Opener pfnOpen, Closer pfnClose);

// The system's way (win32/ on Windows; answers none elsewhere).
NiDX8Direct3D* OpenSystemDirect3D();
void CloseSystemDirect3D();
} // namespace NiDX8Platform
