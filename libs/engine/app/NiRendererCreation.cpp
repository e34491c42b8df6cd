/*
 * Turns window handles, display settings and dialog choices into a Direct3D 8 or Direct3D 7
 * renderer. The two direct routines hand over to their device dialog when it is wanted and no bit
 * depth is set; otherwise they test for a usable bit depth first, then for bFullscreen, and fall
 * back to a window. The dialog routines loop over showing the dialog, collecting flags and trying
 * to create, and start again with empty flags after a failure. The direct paths read bFullscreen,
 * while the dialog paths overwrite it with the user's choice.
 */
#include "libs/engine/app/NiRendererCreation.h"

#include "libs/engine/app/NiAppPlatform.h"
#include "libs/engine/app/NiDX7DeviceDialog.h"
#include "libs/engine/app/NiDX8DeviceDialog.h"
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8SystemDesc.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <cstdio>
#include <memory>

namespace
{
// The frame-buffer format index of a display format: R8G8B8 (20) .. X4R4G4B4 (30) give 1-11.
unsigned int FrameBufferIndex(unsigned int uiFormat)
{
    // Format 22 gives 22 - 20 + 1 = 3. Formats outside the range give 0, the value the windowed
    // paths pass as well.
    return (uiFormat >= NiD3D::FMT_R8G8B8 && uiFormat <= NiD3D::FMT_X4R4G4B4)
               ? uiFormat - NiD3D::FMT_R8G8B8 + 1
               : 0;
}

// A null device counts as a hardware one; only the reference device type selects DEVICE_REF.
unsigned int DeviceKindOf(const NiDX8DeviceDesc* pkDevice)
{
    return (pkDevice && pkDevice->GetDeviceType() == NiD3D::DEVTYPE_REF) ? NiDX8Renderer::DEVICE_REF
                                                                         : NiDX8Renderer::DEVICE_HAL_PURE;
}
} // namespace

NiPointer<NiRenderer> CreateDirect3D8Renderer(void* pvMainWindow, void* pvRenderWindow, bool bDialog,
                                              int iBitsPerPixel, int iWidth, int iHeight, bool bStencil, bool,
                                              bool&, bool& bFullscreen)
{
    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    if (!pkD3D)
        return nullptr;
    // The renderer builds its own description; this one only tells that Direct3D 8 is there.
    std::unique_ptr<NiDX8SystemDesc> spSystem(new NiDX8SystemDesc(pkD3D));

    // A nonzero bit depth wins over the dialog request.
    if (bDialog && iBitsPerPixel == 0)
        return RunDirect3D8DeviceDialog(pvMainWindow, pvRenderWindow, bStencil, bFullscreen);

    NiDX8Renderer::CreateParams kParams;
    kParams.m_uiFlags = bStencil ? NiDX8Renderer::CREATE_STENCIL : 0;
    kParams.m_uiAdapter = 0;
    kParams.m_uiDeviceKind = NiDX8Renderer::DEVICE_HAL_PURE;
    kParams.m_uiFrameBufferFormat = 0;
    kParams.m_uiDepthStencilFormat = 0;
    kParams.m_uiSwapKind = 0;
    kParams.m_uiMultiSample = 0;
    kParams.m_uiBackBufferCount = 1;
    kParams.m_iRefreshRate = 0;
    // Other nonzero depths, such as 24, fall through to the bFullscreen test and from there
    // possibly to a window.
    if (iBitsPerPixel == 16 || iBitsPerPixel == 32)
    {
        kParams.m_uiFlags |= NiDX8Renderer::CREATE_FULLSCREEN;
        if (iBitsPerPixel == 16)
            kParams.m_uiFlags |= NiDX8Renderer::CREATE_16BIT;
        // The sizes must not be negative: the cast would turn -1 into 4294967295.
        kParams.m_uiWidth = static_cast<unsigned int>(iWidth);
        kParams.m_uiHeight = static_cast<unsigned int>(iHeight);
        kParams.m_pvDeviceWindow = pvMainWindow;
        kParams.m_pvFocusWindow = pvMainWindow;
        kParams.m_uiPresentInterval = 1;
    }
    else if (bFullscreen)
    {
        // The caller's width and height play no part in this branch, and the 16-bit flag stays
        // clear.
        kParams.m_uiFlags |= NiDX8Renderer::CREATE_FULLSCREEN;
        kParams.m_uiWidth = 640;
        kParams.m_uiHeight = 480;
        kParams.m_pvDeviceWindow = pvMainWindow;
        kParams.m_pvFocusWindow = pvMainWindow;
        kParams.m_uiPresentInterval = 0;
    }
    else
    {
        kParams.m_uiWidth = 0;
        kParams.m_uiHeight = 0;
        kParams.m_pvDeviceWindow = pvRenderWindow;
        kParams.m_pvFocusWindow = pvRenderWindow;
        kParams.m_uiPresentInterval = 0;
    }
    return NiDX8Renderer::Create(kParams);
}

NiPointer<NiRenderer> RunDirect3D8DeviceDialog(void* pvMainWindow, void* pvRenderWindow, bool bStencil,
                                               bool& bFullscreen)
{
    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    if (!pkD3D)
        return nullptr;
    // Lives outside the loop because the dialog of each pass is given its address.
    NiDX8SystemDesc kSystem(pkD3D);

    int iLeft, iTop, iRight, iBottom;
    // Taken once before the loop, so each retry goes back to the rectangle from before the first
    // attempt.
    NiAppPlatform::GetWindowRectangle(pvMainWindow, iLeft, iTop, iRight, iBottom);
    unsigned int uiFlags = bStencil ? NiDX8Renderer::CREATE_STENCIL : 0;
    for (;;)
    {
        // Cleared on each pass, so a cancel after a failed full-screen attempt still reports
        // windowed mode to the caller.
        bFullscreen = false;
        NiDX8DeviceDialog kDialog(&kSystem);
        if (!NiDeviceDialog::Run(pvMainWindow, kDialog))
            return nullptr;
        bFullscreen = kDialog.IsFullscreen();
        // This is the same flag that the direct path sets for 16 bits per pixel.
        if (!kDialog.GetZBuffer())
            uiFlags |= NiDX8Renderer::CREATE_16BIT;

        const NiDX8AdapterDesc* pkAdapter = kDialog.GetAdapter();
        NiDX8Renderer::CreateParams kParams;
        kParams.m_uiBackBufferCount = 1;
        kParams.m_uiPresentInterval = 0;
        kParams.m_uiFrameBufferFormat = 0;
        kParams.m_uiAdapter = pkAdapter ? pkAdapter->GetAdapter() : 0;
        kParams.m_uiDeviceKind = DeviceKindOf(kDialog.GetDevice());
        if (bFullscreen)
        {
            uiFlags |= NiDX8Renderer::CREATE_FULLSCREEN;
            kParams.m_pvDeviceWindow = pvMainWindow;
            kParams.m_pvFocusWindow = pvMainWindow;
            const NiDX8DisplayMode* pkMode = kDialog.GetMode();
            // The chosen mode counts only together with an adapter and a device. If one of the
            // three is missing, the fallback also replaces the adapter and device kind set above,
            // so that 640 x 480 is not requested with a half-made choice.
            if (pkAdapter && kDialog.GetDevice() && pkMode)
            {
                kParams.m_uiWidth = pkMode->m_uiWidth;
                kParams.m_uiHeight = pkMode->m_uiHeight;
                kParams.m_uiFrameBufferFormat = FrameBufferIndex(pkMode->m_uiFormat);
            }
            else
            {
                kParams.m_uiWidth = 640;
                kParams.m_uiHeight = 480;
                kParams.m_uiAdapter = 0;
                kParams.m_uiDeviceKind = NiDX8Renderer::DEVICE_HAL_PURE;
                kParams.m_uiPresentInterval = 1;
            }
        }
        else
        {
            kParams.m_uiWidth = 0;
            kParams.m_uiHeight = 0;
            kParams.m_pvDeviceWindow = pvRenderWindow;
            // The direct windowed path gives the focus to the render window; here it goes to the
            // main window.
            kParams.m_pvFocusWindow = pvMainWindow;
        }
        // Copied only now, since the full-screen branch above still adds to uiFlags.
        kParams.m_uiFlags = uiFlags;
        NiPointer<NiRenderer> spRenderer = NiDX8Renderer::Create(kParams);
        if (spRenderer)
            return spRenderer;

        // The call takes a size, not edges: left 100 and right 740 give a width of 640.
        NiAppPlatform::MoveAppWindow(pvMainWindow, iLeft, iTop, iRight - iLeft, iBottom - iTop, true);
        // Drops what this pass collected, or a failed full-screen attempt would leave
        // CREATE_FULLSCREEN set for a windowed retry.
        uiFlags = 0;
    }
}

NiPointer<NiRenderer> CreateDirect3D7Renderer(void* pvMainWindow, void* pvRenderWindow, bool bDialog,
                                              int iBitsPerPixel, int iWidth, int iHeight, bool bStencil,
                                              bool bMultitexture, bool& bHardwareDevice, bool& bFullscreen,
                                              int iDepthBits)
{
    if (bDialog && iBitsPerPixel == 0)
        return RunDirect3D7DeviceDialog(pvMainWindow, pvRenderWindow, bStencil, bFullscreen);

    // Exactly one of the two depth flags is set: 32 asks for the deep formats, and other values,
    // such as 16 or 0, for the shallow ones.
    unsigned int uiFlags =
        iDepthBits == 32 ? NiDX7Renderer::CREATE_ZBUFFER_DEEP : NiDX7Renderer::CREATE_ZBUFFER_SHALLOW;
    if (bStencil)
        uiFlags |= NiDX7Renderer::CREATE_STENCIL;
    if (!bMultitexture)
        uiFlags |= NiDX7Renderer::CREATE_NO_MULTITEXTURE;
    const NiDX7DeviceDesc* pkDevice = nullptr;
    // bHardwareDevice comes in as a request. Without it the software device is taken, whatever
    // bFullscreen says.
    if (bHardwareDevice && bFullscreen)
        pkDevice = NiDX7Renderer::GetDefaultFullscreenDevice();
    else if (bHardwareDevice)
        pkDevice = NiDX7Renderer::GetDefaultWindowedDevice();
    else
        pkDevice = NiDX7Renderer::GetSoftwareDevice();

    NiPointer<NiRenderer> spRenderer;
    if (iBitsPerPixel == 16 || iBitsPerPixel == 32)
    {
        uiFlags |= iBitsPerPixel == 16 ? NiDX7Renderer::CREATE_FULLSCREEN_16 : NiDX7Renderer::CREATE_FULLSCREEN_32;
        spRenderer = NiDX7Renderer::Create(true, static_cast<unsigned int>(iWidth), static_cast<unsigned int>(iHeight),
                                           uiFlags, pvMainWindow, nullptr, pkDevice);
    }
    else if (bFullscreen)
    {
        spRenderer = NiDX7Renderer::Create(true, 640, 480, uiFlags, pvMainWindow, nullptr, pkDevice);
    }
    else
    {
        spRenderer = NiDX7Renderer::Create(false, 0, 0, uiFlags, pvRenderWindow, nullptr, pkDevice);
    }
    // On success the request is replaced by what was really made, so a renderer without the
    // hardware flag answers false. On failure the caller's value stays as it was.
    if (spRenderer)
        bHardwareDevice = (spRenderer->GetFlags() & NiDX7Renderer::FLAG_HARDWARE) != 0;
    return spRenderer;
}

NiPointer<NiRenderer> RunDirect3D7DeviceDialog(void* pvMainWindow, void* pvRenderWindow, bool bStencil,
                                               bool& bFullscreen)
{
    int iLeft, iTop, iRight, iBottom;
    // Saved before the first attempt, as the loop may need to restore it several times.
    NiAppPlatform::GetWindowRectangle(pvMainWindow, iLeft, iTop, iRight, iBottom);
    unsigned int uiFlags = bStencil ? NiDX7Renderer::CREATE_STENCIL : 0;
    for (;;)
    {
        bFullscreen = false;
        // The device list is requested afresh on each pass, along with a new dialog.
        NiDX7DeviceDialog kDialog(NiDX7Renderer::EnumerateDevices());
        if (!NiDeviceDialog::Run(pvMainWindow, kDialog))
            return nullptr;
        bFullscreen = kDialog.IsFullscreen();
        // The dialog's z-buffer choice picks between deep and shallow depth formats here; one of
        // the flags is set either way.
        uiFlags |= kDialog.GetZBuffer() ? NiDX7Renderer::CREATE_ZBUFFER_DEEP : NiDX7Renderer::CREATE_ZBUFFER_SHALLOW;

        NiPointer<NiRenderer> spRenderer;
        if (bFullscreen)
        {
            unsigned int uiWidth = 640;
            unsigned int uiHeight = 480;
            if (const NiDX7DisplayMode* pkMode = kDialog.GetMode())
            {
                // A 1024 x 768 mode with 32 bits adds CREATE_FULLSCREEN_32 and replaces the 640 x
                // 480 preset.
                const unsigned int uiBits = pkMode->m_kFormat.GetBitsPerPixel();
                if (uiBits == 16)
                    uiFlags |= NiDX7Renderer::CREATE_FULLSCREEN_16;
                else if (uiBits == 32)
                    uiFlags |= NiDX7Renderer::CREATE_FULLSCREEN_32;
                uiWidth = pkMode->m_uiWidth;
                uiHeight = pkMode->m_uiHeight;
            }
            else
            {
                // With no mode chosen the preset size stays and 16 bits are requested.
                uiFlags |= NiDX7Renderer::CREATE_FULLSCREEN_16;
            }
            // The dialog path passes the main window as the second window too, in both branches,
            // where the direct path passes null.
            spRenderer = NiDX7Renderer::Create(true, uiWidth, uiHeight, uiFlags, pvMainWindow, pvMainWindow,
                                               kDialog.GetDriver());
        }
        else
        {
            spRenderer =
                NiDX7Renderer::Create(false, 0, 0, uiFlags, pvRenderWindow, pvMainWindow, kDialog.GetDriver());
        }
        if (spRenderer)
            return spRenderer;

        NiAppPlatform::MoveAppWindow(pvMainWindow, iLeft, iTop, iRight - iLeft, iBottom - iTop, true);
        char acText[512];
        // snprintf cuts the text to 511 characters and a terminator, so a long error string still
        // fits. The string is read here, before the next attempt to create a renderer.
        std::snprintf(acText, sizeof(acText), "D3D Render Creation Error\nError string from renderer was:\n\"%s\"\n",
                      NiRenderer::GetLastErrorString());
        NiMessageBox(acText, "Renderer Creation Failure");
        // Without this the next pass would add to the old bits: a failed deep attempt followed by
        // a shallow choice would set both depth flags.
        uiFlags = 0;
    }
}
