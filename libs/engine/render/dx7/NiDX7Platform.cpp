/*
 * Keeps one borrowed pointer to the installed system, which must outlive its use here.
 */
#include "libs/engine/render/dx7/NiDX7Platform.h"

namespace
{
NiDX7System* g_pkInstalled = nullptr;
} // namespace

NiDX7System& NiDX7Platform::Get()
{
    return g_pkInstalled ? *g_pkInstalled : SystemDirectDraw();
}

void NiDX7Platform::Use(NiDX7System* pkSystem)
{
    g_pkInstalled = pkSystem;
}
