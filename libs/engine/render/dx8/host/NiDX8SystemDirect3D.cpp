// Outside Windows there is no Direct3D: the renderer's creation reports that it cannot start.
#include "libs/engine/render/dx8/NiDX8Platform.h"

NiDX8Direct3D* NiDX8Platform::OpenSystemDirect3D()
{
    return nullptr;
}

void NiDX8Platform::CloseSystemDirect3D()
{
}
