// How the framework's settings become a renderer: the Direct3D 8 and Direct3D 7 creation
// routines with their device dialogs. A failed or cancelled creation answers none.
#pragma once

#include "libs/engine/core/render/NiRenderer.h"

// Direct3D 8: with the dialog asked for and bits per pixel 0 the device dialog chooses;
// otherwise 16 or 32 bits give full screen at the render size, the "full" switch full screen
// at 640 x 480, anything else a windowed device in the render window. The multitexture and
// hardware-device arguments are not used.
NiPointer<NiRenderer> CreateDirect3D8Renderer(void* pvMainWindow, void* pvRenderWindow, bool bDialog,
                                              int iBitsPerPixel, int iWidth, int iHeight, bool bStencil,
                                              bool bMultitexture, bool& bHardwareDevice, bool& bFullscreen);

// The device dialog until a renderer is made or the dialog is cancelled; a failed creation moves
// the main window back and shows the dialog again without the stencil request.
NiPointer<NiRenderer> RunDirect3D8DeviceDialog(void* pvMainWindow, void* pvRenderWindow, bool bStencil,
                                               bool& bFullscreen);

// Direct3D 7: a z-buffer (deep formats first for 32 depth bits), stencil and multitexture as asked;
// the default full-screen, windowed or software device by the hardware and full-screen flags;
// 16 or 32 bits give full screen at the render size, the "full" switch full screen at 640 x 480 on
// the main window, anything else a windowed renderer in the render window. With the dialog asked
// for and bits per pixel 0 the device dialog chooses. A failure answers none, with the reason in
// the renderers' last-error text.
NiPointer<NiRenderer> CreateDirect3D7Renderer(void* pvMainWindow, void* pvRenderWindow, bool bDialog,
                                              int iBitsPerPixel, int iWidth, int iHeight, bool bStencil,
                                              bool bMultitexture, bool& bHardwareDevice, bool& bFullscreen,
                                              int iDepthBits);

// The Direct3D 7 device dialog until a renderer is made or the dialog is cancelled; a failed
// creation moves the main window back, shows the renderer's error in a box and the dialog again
// without the stencil request.
NiPointer<NiRenderer> RunDirect3D7DeviceDialog(void* pvMainWindow, void* pvRenderWindow, bool bStencil,
                                               bool& bFullscreen);
