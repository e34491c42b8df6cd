/*
 * Hands out one shared Direct3D object, opened on the first request and kept until Close; a failed
 * open is tried again at the next request.
 */
#include "libs/engine/render/dx8/NiDX8Platform.h"

#include "libs/engine/render/dx8/NiDX8Device.h"

namespace
{
NiDX8Direct3D* g_pkDirect3D = nullptr;
NiDX8Platform::Opener g_pfnOpen = nullptr;
NiDX8Platform::Closer g_pfnClose = nullptr;
} // namespace

NiDX8Direct3D* NiDX8Platform::GetDirect3D()
{
    if (!g_pkDirect3D)
        g_pkDirect3D = g_pfnOpen ? g_pfnOpen() : OpenSystemDirect3D();
    return g_pkDirect3D;
}

void NiDX8Platform::Close()
{
    if (g_pkDirect3D)
    {
        g_pkDirect3D->Release();
        g_pkDirect3D = nullptr;
    }
    // The opener in place now decides the way of closing, so swap openers only while closed.
    if (g_pfnOpen)
    {
        if (g_pfnClose)
            g_pfnClose();
    }
    else
    {
        CloseSystemDirect3D();
    }
}

void NiDX8Platform::UseOpener(Opener pfnOpen, Closer pfnClose)
{
    g_pfnOpen = pfnOpen;
    g_pfnClose = pfnClose;
}
