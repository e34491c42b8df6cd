/*
 * Puts a severity prefix on each message and hands the line to the one observer, if set.
 */
#include "libs/engine/render/dx7/NiDX7Messages.h"

#include "libs/engine/core/render/NiRenderer.h"

#include <cstdio>

namespace
{
NiDX7Messages::Observer g_pfnObserver = nullptr;

void Emit(const char* pcFormat, const char* pcText)
{
    char acLine[256];
    // Longer lines are cut to 254 characters and stay terminated.
    std::snprintf(acLine, 255, pcFormat, pcText ? pcText : "");
    if (g_pfnObserver)
        g_pfnObserver(acLine);
}
} // namespace

void NiDX7Messages::Info(const char* pcText)
{
    Emit("NI D3D Renderer: %s\n", pcText);
}

void NiDX7Messages::Warning(const char* pcText)
{
    Emit("NI D3D Renderer WARNING: %s\n", pcText);
}

void NiDX7Messages::Error(const char* pcText)
{
    Emit("NI D3D Renderer ERROR: %s\n", pcText);
    // The stored text is the caller's own, without prefix or cut.
    NiRenderer::SetLastErrorString(pcText);
}

void NiDX7Messages::SetObserver(Observer pfnObserver)
{
    g_pfnObserver = pfnObserver;
}
